/*
 * Decides whether an HTML file is handed over as UTF-8 text or as bytes, looking only at the
 * file's own content. ReadsHtmlAsText rules out marked, ASCII and charset-declaring files first,
 * and only what remains is checked in full as UTF-8.
 */
#include "tools/vlrtf/html_input.h"

#include <algorithm>
#include <cstdint>

#include "platform/codepage.h"

namespace vl::vlrtf {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first place of needle (lower case) in text from `from` on, ASCII case
// ignored; npos when none.
size_t FindNoCase(std::string_view text, std::string_view needle, size_t from) {
  if (needle.size() > text.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && LowerAscii(text[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

bool HasByteOrderMark(std::string_view bytes) {
  // substr clamps to the end, so a file shorter than a mark simply does not match it.
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  return starts("\xEF\xBB\xBF") || starts("\xFF\xFE") || starts("\xFE\xFF");
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsValidUtf8(std::string_view bytes) {
  // Checked in pieces that end on a character's first byte, so that no
  // count goes beyond what the converter takes at once.
  constexpr size_t kPiece = size_t{1} << 24;
  while (!bytes.empty()) {
    size_t n = std::min(bytes.size(), kPiece);
    while (n < bytes.size() && n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    // Stepping back to 0 means a run of continuation bytes far longer than a character can have,
    // so the input is invalid; it would also leave the loop without progress.
    if (n == 0) return false;
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int32_t>(n),
                            nullptr, 0) <= 0) {
      return false;
    }
    bytes.remove_prefix(n);
  }
  return true;
}

}  // namespace

bool DeclaresCharset(std::string_view bytes, size_t window) {
  const std::string_view head = bytes.substr(0, window);
  for (size_t meta = FindNoCase(head, "<meta", 0); meta != std::string_view::npos;
       meta = FindNoCase(head, "<meta", meta + 5)) {
    // A tag cut off by the window, or never closed, is searched up to the window's end.
    const size_t end = head.find('>', meta);
    const std::string_view tag =
        head.substr(meta, end == std::string_view::npos ? std::string_view::npos : end - meta);
    if (FindNoCase(tag, "charset", 0) != std::string_view::npos) return true;
  }
  return false;
}

bool ReadsHtmlAsText(std::string_view bytes) {
  // An empty file counts as ASCII and so goes as bytes.
  if (HasByteOrderMark(bytes) || IsAscii(bytes) || DeclaresCharset(bytes)) return false;
  return IsValidUtf8(bytes);
}

}  // namespace vl::vlrtf
