// What one character of a plain text outside ASCII becomes in the text
// that the HTML-to-RTF writer reads, when the text goes through the
// composition TextToHtml, HTML read as UTF-16 host text, parser and writer.
//
// The encoder writes the character either as a character reference (which
// the writer decodes) or as itself; a character written as itself becomes
// the bytes of the page the HTML is read in, which the parser widens in the
// host's page and the writer may decode again in the document's page. Both
// answers are found by running those very steps on the character alone:
// the pages read here keep no state between characters, so the steps on a
// whole text give the characters' answers one after the other.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "convert/text_to_html.h"

namespace vl {

// The code pages of one conversion.
struct TextRtfPages {
  HtmlHighChars mode = HtmlHighChars::kNumeric;  // the encoder's
  uint32_t encoderPage = 1252;                   // the encoder's page for that mode
  uint32_t readPage = 65001;                     // the page the HTML's bytes are made in
  uint32_t hostPage = 1252;                      // the host's, in which tokens are widened
};

// What a character gives.
struct TextRtfChar {
  enum Kind : uint8_t {
    kUnknown,    // not asked yet
    kReference,  // a character reference: units are its decoded text
    kItself,     // written as itself: units are what the writer reads of it
    kOther,      // anything else (a byte the scanner reads as markup, a text
                 // that is not outside ASCII, ...): not reproduced
  };
  Kind kind = kUnknown;
  uint8_t count = 0;
  char16_t units[3] = {};
};

class CTextRtfChars {
 public:
  explicit CTextRtfChars(const TextRtfPages& pages) : m_pages(pages) {}

  // The answer for the character of the n (1 or 2) units at `units`, the
  // first of them at least 0x80; a lone surrogate is n == 1. Answers of
  // characters of one unit are kept.
  const TextRtfChar& Of(const char16_t* units, int32_t n);

 private:
  TextRtfChar Find(const char16_t* units, int32_t n) const;
  bool Reread(const char16_t* units, int32_t n, TextRtfChar& out) const;

  TextRtfPages m_pages;
  std::unique_ptr<TextRtfChar[]> m_kept;  // by unit, made at the first question
  TextRtfChar m_scratch;
};

}  // namespace vl
