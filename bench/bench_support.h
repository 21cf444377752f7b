// What several benchmarks build their cases from: the pinned fonts, the
// stand-in allocator and string service, and texts and documents made of
// one piece over and over.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <string>

#include "foundation/host_services.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_string_service.h"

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

// Whether the stand-in allocator fills the buffers it hands out. The front
// end's host does not: results are written whole.
enum class FreshBuffers { kFilled, kUnfilled };

// Installs the stand-in allocator and string service, made on the first
// call and kept for the process's life, and answers the string service.
inline hoststub::StubStringService& InstallServices(FreshBuffers fresh = FreshBuffers::kFilled) {
  static hoststub::StubAllocator allocator;
  static hoststub::StubStringService service;
  if (fresh == FreshBuffers::kUnfilled) allocator.SetFillFresh(false);
  gHostAllocator.store(&allocator);
  gHostStringManager.store(&service);
  return service;
}

// `piece` `times` times over.
inline std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// The first `n` characters of `sentence` over and over.
inline std::u16string RepeatedText(const std::u16string& sentence, size_t n) {
  std::u16string text;
  text.reserve(n + sentence.size());
  while (text.size() < n) text += sentence;
  text.resize(n);
  return text;
}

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
