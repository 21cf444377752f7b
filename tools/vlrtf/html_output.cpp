#include "tools/vlrtf/html_output.h"

#include <algorithm>
#include <cstdint>

#include "platform/ascii_block.h"

namespace vl::vlrtf {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Copies the ASCII units at the start of text, at most `room`, as bytes;
// answers how many, a block at a time where it can.
size_t CopyAscii(const char16_t* text, size_t size, char* out, size_t room) {
  const size_t limit = std::min(size, room);
  size_t n = 0;
  while (n + kAsciiBlock <= limit && PackAsciiBlock(text + n, out + n)) n += kAsciiBlock;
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
