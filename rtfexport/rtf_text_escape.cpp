/*
 * Walks the text one UTF-16 unit at a time: RTF's own characters and breaks are rewritten first,
 * other ASCII passes straight through, and the rest is looked up in the code page. Units it lacks
 * become numeric escapes. Output is appended as it is made, so after a false answer `out` may hold
 * part of the text.
 */
#include "rtfexport/rtf_text_escape.h"

#include <new>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/format.h"

namespace vl {

namespace {

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void AppendUnicodeEscape(std::u16string& out, char16_t c) {
  char16_t word[16];
  const size_t n = FormatW(word, 16, u"\\u%d?", static_cast<int32_t>(static_cast<int16_t>(c)));
  out.append(word, n < 16 ? n : 0);
}

}  // namespace

bool CodePageHolds(uint32_t codePage, char16_t c) {
  if (c < 0x80) return true;
  const UINT page = ResolveCodePage(codePage);
  // A surrogate on its own has no bytes in any code page; written as
  // "\uN?" a pair still reaches an RTF reader whole.
  if (IsSurrogate(c)) return false;
  if (page == CP_UTF8) return true;
  char bytes[8];
  BOOL usedDefault = 0;
  // One unit is converted just to see whether the page had to fall back on its default character.
  // UTF-8 was answered above because Windows rejects the usedDefault argument for it.
  const int32_t n = WideCharToMultiByte(page, 0, &c, 1, bytes, sizeof(bytes), nullptr, &usedDefault);
  return n > 0 && !usedDefault;
}

bool EscapeText(std::u16string_view text, uint32_t options, uint32_t codePage, std::u16string& out) {
  try {
    out.reserve(out.size() + text.size() + text.size() / 8);
    // The last character that was looked up in the code page, and whether
    // it is held: texts repeat their accented letters.
    char16_t lastLookup = 0;
    // The start value 0 cannot match, since only units from 0x80 up get as far as the lookup.
    bool lastHeld = true;
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      switch (c) {
        case u'\\':
          out += u"\\\\";
          continue;
        case u'{':
          out += u"\\{";
          continue;
        case u'}':
          out += u"\\}";
          continue;
        case u'\t':
          out += u"\\tab ";
          continue;
        case u'\r':
          if (i + 1 < text.size() && text[i + 1] == u'\n') {
            out += (options & kEscapeTabAfterBreak) ? u"\\par \\tab " : u"\\par ";
            ++i;
          } else {
            out += c;
          }
          continue;
        default:
          break;
      }
      if (c < 0x80) {
        out += c;
        continue;
      }
      if (c != lastLookup) {
        lastLookup = c;
        lastHeld = CodePageHolds(codePage, c);
      }
      if (lastHeld)
        out += c;
      else
        AppendUnicodeEscape(out, c);
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

bool DoublePercent(std::u16string_view text, std::u16string& out) {
  try {
    // This may move the buffer of `out`, so `text` must not be a view into it.
    out.reserve(out.size() + text.size());
    for (char16_t c : text) {
      out += c;
      if (c == u'%') out += c;
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
}

}  // namespace vl
