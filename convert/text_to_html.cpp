#include "convert/text_to_html.h"

#include <cstring>

#include "foundation/code_pages.h"
#include "platform/codepage.h"
#include "platform/format.h"

namespace vl {
namespace {

constexpr uint32_t kUtf8 = 65001;
constexpr char32_t kReplacementChar = 0xFFFD;

HtmlByteText TextOf(const char* s) {
  HtmlByteText t;
  t.length = static_cast<uint8_t>(std::strlen(s));
  std::memcpy(t.text, s, t.length);
  return t;
}

// The byte of code page 1252 that holds c, or -1.
int32_t Cp1252ByteOf(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int32_t>(c);
  for (int32_t b = 0x80; b < 0xA0; ++b)
    if (Cp1252HighToUnicode(static_cast<uint8_t>(b)) == c) return b;
  return -1;
}

// Whether code page cp holds the character of the n units at `units`.
bool Holds(uint32_t codePage, const char16_t* units, int32_t n) {
  if (codePage == kUtf8) return true;  // lone surrogates never get here
  char bytes[16];
  BOOL usedDefault = 0;
  int32_t written = WideCharToMultiByte(codePage, 0, units, n, bytes, sizeof bytes, nullptr,
                                        &usedDefault);
  return written > 0 && !usedDefault;
}

template <class Out>
void AppendAscii(std::string_view s, Out& out) {
  out.append(s.begin(), s.end());
}

template <class Out>
void AppendReference(uint32_t codePoint, Out& out) {
  char buffer[16];
  size_t n = FormatA(buffer, sizeof buffer, "&#%u;", codePoint);
  AppendAscii({buffer, n}, out);
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// ASCII that HtmlEntityOfByte gives back as it is: printable characters
// other than the four it escapes, and the blank.
bool IsPlain(char16_t c) { return c >= 0x20 && c < 0x7F && c != u'"' && c != u'&' && c != u'<' && c != u'>'; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// One character outside ASCII: `units` are its n UTF-16 units.
template <class Out>
void AppendHighChar(char32_t c, const char16_t* units, int32_t n, HtmlHighChars mode,
                    uint32_t codePage, Out& out) {
  if (c == kReplacementChar && n == 1 && units[0] != kReplacementChar) {
    AppendReference(c, out);  // a lone surrogate
    return;
  }
  switch (mode) {
    case HtmlHighChars::kCp1252Entities: {
      int32_t b = Cp1252ByteOf(c);
      if (b >= 0) {
        AppendAscii(HtmlEntityOfByte(static_cast<uint8_t>(b), true).View(), out);
        return;
      }
      break;
    }
    case HtmlHighChars::kKeepHoldable:
      if (Holds(codePage, units, n)) {
        out.append(units, static_cast<size_t>(n));
        return;
      }
      break;
    case HtmlHighChars::kNumeric:
      break;
  }
  AppendReference(c, out);
}

}  // namespace

HtmlByteText HtmlEntityOfByte(uint8_t byte, bool lineBreaks) {
  switch (byte) {
    case 9:
      // A reference, which readers decode after collapsing white space: a
      // browser shows it as the tab, and a reader that keeps tabs (HTML to
      // RTF) keeps it.
      if (lineBreaks) return TextOf("&#9;");
      break;
    case 10:
    case 11:
    case 13:
      if (lineBreaks) return TextOf("<br />");
      break;
    case 34: return TextOf("&quot;");
    case 38: return TextOf("&amp;");
    case 60: return TextOf("&lt;");
    case 62: return TextOf("&gt;");
    case 127: return HtmlByteText{};  // DEL, a control character, shows nothing
    case 128: return TextOf("&euro;");
    case 176: return TextOf("&deg;");
    case 224: return TextOf("&agrave;");
    case 231: return TextOf("&ccedil;");
    case 232: return TextOf("&egrave;");
    case 233: return TextOf("&eacute;");
    case 234: return TextOf("&ecirc;");
    case 249: return TextOf("&ugrave;");
    default:
      break;
  }
  HtmlByteText t;
  // Control characters other than tab and line ends have no place in HTML.
  if (byte < 32 && byte != 9 && byte != 10 && byte != 13) return t;
  if (byte > 127) {
    t.length = static_cast<uint8_t>(FormatA(t.text, sizeof t.text, "&#%u;", byte));
  } else {
    t.text[0] = static_cast<char>(byte);
    t.length = 1;
  }
  return t;
}

void AppendCharacterReference(uint32_t codePoint, std::u16string& out) { AppendReference(codePoint, out); }


namespace {

template <class Out>
void EncodeInto(std::u16string_view text, HtmlHighChars mode, uint32_t codePage, Out& out) {
  uint32_t blanks = 0;  // blanks of the current run so far
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = text[i];
    if (c == 0) continue;  // a control character: nothing to show
    const char16_t next = i + 1 < size ? text[i + 1] : u'\0';
    if (c == u' ' && (blanks > 0 || next == u' ')) {
      ++blanks;
      AppendAscii(blanks % 2 ? "&nbsp;" : " ", out);
      continue;
    }
    if (c == u'\r' && next == u'\n') continue;  // the LF writes the line end
    blanks = 0;
    if (IsPlain(c)) {
      // A run of characters that stand for themselves is copied whole; a
      // blank is one of them when no blank follows it.
      size_t end = i + 1;
      while (end < size && IsPlain(text[end]) &&
             !(text[end] == u' ' && end + 1 < size && text[end + 1] == u' '))
        ++end;
      out.append(text.data() + i, end - i);
      i = end - 1;
      continue;
    }
    if (c < 0x80) {
      AppendAscii(HtmlEntityOfByte(static_cast<uint8_t>(c), true).View(), out);
      continue;
    }
    char32_t codePoint = c;
    int32_t units = 1;
    if (IsHighSurrogate(c) && IsLowSurrogate(next)) {
      codePoint = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (next - 0xDC00);
      units = 2;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      codePoint = kReplacementChar;
    }
    AppendHighChar(codePoint, text.data() + i, units, mode, codePage, out);
    i += static_cast<size_t>(units - 1);
  }
}

}  // namespace

void EncodeTextAsHtml(std::u16string_view text, HtmlHighChars mode, uint32_t codePage,
                      std::u16string& out) {
  EncodeInto(text, mode, codePage, out);
}

void EncodeTextAsHtml(std::u16string_view text, HtmlHighChars mode, uint32_t codePage,
                      CRefStringAppender& out) {
  EncodeInto(text, mode, codePage, out);
}

}  // namespace vl
