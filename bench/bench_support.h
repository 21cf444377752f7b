// What several benchmarks build their cases from: the pinned fonts, and RTF
// documents of a given size made of one paragraph over and over.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <string>

namespace vl::bench {

// From its making on, fontconfig reads the pinned fonts' configuration
// unless the environment names another. A benchmark's setting holds it
// before anything that may measure text.
struct PinnedFonts {
  PinnedFonts() {
#ifdef VL_FONTCONFIG_FILE
    setenv("FONTCONFIG_FILE", VL_FONTCONFIG_FILE, 0);
#endif
  }
};

// A document of at least `bytes` bytes: a header with two fonts and a red
// colour, then `paragraph` as often as it takes.
inline std::string RepeatedParagraphRtf(const std::string& paragraph, size_t bytes) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\froman Times New "
      "Roman;}}{\\colortbl;\\red255\\green0\\blue0;}\n";
  while (rtf.size() < bytes) rtf += paragraph;
  rtf += "}";
  return rtf;
}

}  // namespace vl::bench
