#include "tools/vlrtf/html_output.h"

#include <algorithm>
#include <cstdint>

namespace vl::vlrtf {
namespace {

constexpr size_t kBlock = 8;

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Copies the ASCII units at the start of text, at most `room`, as bytes;
// answers how many. Blocks of units are tested at once, which leaves the
// copy of a block free to be done in one go.
size_t CopyAscii(const char16_t* text, size_t size, char* out, size_t room) {
  const size_t limit = std::min(size, room);
  size_t n = 0;
  for (; n + kBlock <= limit; n += kBlock) {
    char16_t any = 0;
    for (size_t k = 0; k < kBlock; ++k) any |= text[n + k];
    if (any >= 0x80) break;
    for (size_t k = 0; k < kBlock; ++k) out[n + k] = static_cast<char>(text[n + k]);
  }
  while (n < limit && text[n] < 0x80) {
    out[n] = static_cast<char>(text[n]);
    ++n;
  }
  return n;
}

// "&#N;" of a code point into out; answers its length.
size_t WriteReference(uint32_t codePoint, char* out) {
  char digits[8];
  size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + codePoint % 10);
    codePoint /= 10;
  } while (codePoint != 0);
  size_t n = 0;
  out[n++] = '&';
  out[n++] = '#';
  while (count > 0) out[n++] = digits[--count];
  out[n++] = ';';
  return n;
}

}  // namespace

size_t HtmlFilePiece(std::u16string_view html, size_t* at, char* out, size_t room) {
  size_t i = *at;
  size_t n = 0;
  while (i < html.size()) {
    const size_t ascii = CopyAscii(html.data() + i, html.size() - i, out + n, room - n);
    i += ascii;
    n += ascii;
    if (i == html.size() || room - n < kHtmlFileCharacterBytes) break;
    const char16_t c = html[i++];
    uint32_t codePoint = c;
    if (IsHighSurrogate(c) && i < html.size() && IsLowSurrogate(html[i])) {
      codePoint = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (html[i++] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      codePoint = 0xFFFD;
    }
    n += WriteReference(codePoint, out + n);
  }
  *at = i;
  return n;
}

}  // namespace vl::vlrtf
