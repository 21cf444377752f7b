#include "convert/text_rtf_chars.h"

#include <cstring>
#include <string>

#include "convert/html_entities.h"
#include "platform/codepage.h"

namespace vl {
namespace {

constexpr uint32_t kUtf8 = 65001;
// Room for the bytes and units of one character, whatever the page.
constexpr int32_t kRoom = 16;

// Single-byte Windows pages: a text widened in them gives its bytes back,
// so the parser keeps no bytes of its own for the texts.
bool GivesBytesBack(uint32_t codePage) { return codePage == 874 || (codePage >= 1250 && codePage <= 1258); }

}  // namespace

const TextRtfChar& CTextRtfChars::Of(const char16_t* units, int32_t n) {
  if (n != 1) {
    m_scratch = Find(units, n);
    return m_scratch;
  }
  if (!m_kept) m_kept = std::make_unique<TextRtfChar[]>(0x10000);
  TextRtfChar& kept = m_kept[units[0]];
  if (kept.kind == TextRtfChar::kUnknown) kept = Find(units, 1);
  return kept;
}

TextRtfChar CTextRtfChars::Find(const char16_t* units, int32_t n) const {
  TextRtfChar answer;
  answer.kind = TextRtfChar::kOther;
  std::u16string html;
  EncodeTextAsHtml(std::u16string_view(units, static_cast<size_t>(n)), m_pages.mode,
                   m_pages.encoderPage, html);
  if (html.empty()) return answer;
  if (html[0] == u'&') {
    // The reference is read by the writer's decoder, whole: it ends with
    // ";", so what follows it in a text does not change it.
    const size_t length = DecodeHTMLEntities(html.data(), html.size());
    if (length == 0 || length > sizeof answer.units / sizeof answer.units[0]) return answer;
    for (size_t i = 0; i < length; ++i) {
      // A character of ASCII would be one the writer treats on its own.
      if (html[i] < 0x80) return answer;
      answer.units[i] = html[i];
    }
    answer.count = static_cast<uint8_t>(length);
    answer.kind = TextRtfChar::kReference;
    return answer;
  }
  if (html != std::u16string_view(units, static_cast<size_t>(n)) || !Reread(units, n, answer))
    return answer;
  answer.kind = TextRtfChar::kItself;
  return answer;
}

// The character written as itself, read back as the parser and writer read
// it: its bytes in the read page, widened in the host's page; when the two
// pages differ, decoded again in the read page from those bytes (which the
// parser keeps, or which the host's single-byte page gives back).
bool CTextRtfChars::Reread(const char16_t* units, int32_t n, TextRtfChar& out) const {
  const uint32_t readPage = m_pages.readPage;
  const uint32_t hostPage = m_pages.hostPage;
  char bytes[kRoom];
  BOOL usedDefault = 0;
  const int32_t byteCount = WideCharToMultiByte(readPage, 0, units, n, bytes, kRoom, nullptr,
                                                readPage == kUtf8 ? nullptr : &usedDefault);
  if (byteCount <= 0 || usedDefault) return false;
  for (int32_t i = 0; i < byteCount; ++i) {
    // Markup or the end of a text for the scanner.
    if (bytes[i] == '<' || bytes[i] == '>' || bytes[i] == 0) return false;
  }
  // A byte-order mark, which the parser passes over at the very start.
  if (byteCount >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) return false;
  char16_t wide[kRoom];
  int32_t wideCount = 0;
  if (readPage == hostPage) {
    wideCount = MultiByteToWideChar(hostPage, 0, bytes, byteCount, wide, byteCount);
  } else {
    if (GivesBytesBack(hostPage)) {
      char16_t widened[kRoom];
      const int32_t widenedCount = MultiByteToWideChar(hostPage, 0, bytes, byteCount, widened, byteCount);
      if (widenedCount <= 0) return false;
      char back[4 * kRoom];
      const int32_t backCount =
          WideCharToMultiByte(hostPage, 0, widened, widenedCount, back, sizeof back, nullptr, nullptr);
      if (backCount != byteCount || std::memcmp(back, bytes, static_cast<size_t>(byteCount)) != 0)
        return false;
    }
    wideCount = MultiByteToWideChar(readPage, readPage == kUtf8 ? 0 : MB_PRECOMPOSED, bytes, byteCount,
                                    wide, kRoom);
  }
  if (wideCount <= 0 || wideCount > static_cast<int32_t>(sizeof out.units / sizeof out.units[0]))
    return false;
  for (int32_t i = 0; i < wideCount; ++i) {
    if (wide[i] < 0x80) return false;
    out.units[i] = wide[i];
  }
  out.count = static_cast<uint8_t>(wideCount);
  return true;
}

}  // namespace vl
