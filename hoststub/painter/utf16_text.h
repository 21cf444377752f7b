// UTF-16 text as the stand-in's fonts and file names need it: code points
// with their surrogate pairs, and UTF-8 for fontconfig and the file system.
#pragma once
#include <cstdint>
#include <string>

namespace vl::hoststub {

// The code point at text[i] (i < count) and the units it takes: 2 for a
// surrogate pair, else 1 (an unpaired surrogate stands for itself).
inline char32_t CodePointAt(const char16_t* text, int32_t count, int32_t i, int32_t* units) {
  const char32_t c = text[i];
  if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    *units = 2;
    return 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  *units = 1;
  return c;
}

// The UTF-8 of count units (-1: up to the terminator); unpaired surrogates
// become U+FFFD.
std::string Utf8Of(const char16_t* text, int32_t count = -1);

}  // namespace vl::hoststub
