// The French text of a parse error, made from the grammar's message and the
// token the parser stopped at.
#include <string>

#include "convert/html_parser.h"
#include "platform/codepage.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// Descriptions of the tokens a message may expect, tried in order; the
// first whose name occurs in the expected part replaces all of it.
struct ExpectedToken {
  const char16_t* name;
  const char16_t* description;
};
constexpr ExpectedToken kParseErrorTokenTable[] = {
    {u"NRVVAR", u"une variable Vexalor"},
    {u"POINTPOINT", u".. (séparateur variable/propriété)"},
    {u"ENDTAG", u"le caractère '>' (marque de fin de balise HTML)"},
    {u"LITTERAL", u"une chaine de caractère aplhanumériques."},
    {u"CONDITION", u"== ou <>"},
};

// Null, empty or unconvertible text gives an empty string. The converter runs twice: once to
// measure, once to fill.
std::u16string Utf8ToUtf16(const char* text) {
  std::u16string out;
  if (text == nullptr || text[0] == 0) return out;
  const size_t length = std::char_traits<char>::length(text);
  // The converter takes a signed 32-bit count, so a longer text is cut to INT32_MAX bytes instead
  // of wrapping to a negative one.
  const int32_t count = length > static_cast<size_t>(INT32_MAX) ? INT32_MAX
                                                                  : static_cast<int32_t>(length);
  const int32_t needed = MultiByteToWideChar(65001, 0, text, count, nullptr, 0);
  if (needed <= 0) return out;
  out.resize(static_cast<size_t>(needed));
  const int32_t got = MultiByteToWideChar(65001, 0, text, count, out.data(), needed);
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

void EraseAll(std::u16string& text, std::u16string_view what) {
  // The search resumes at the erased position because the tail has moved there, so "TOK_TOK_A"
  // becomes "A".
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at)) {
    text.erase(at, what.size());
  }
}

}  // namespace

void CHTMLParser::ReportParseError(const char16_t* message) {
  const std::u16string token = Utf8ToUtf16(TokenText());
  // A null message reads as empty, so it ends in one of the two branches without an expected part.
  const std::u16string_view said(message ? message : u"");
  m_errorMessage.Set(u"ERR");
  m_errorLine = LineNumber();

  std::u16string text;
  const size_t expecting = said.find(u"expecting");
  if (expecting != std::u16string_view::npos) {
    // Skips the nine letters and the space after them; the clamp matters because substr throws
    // past the end. "expecting TOK_TEXT" leaves "TOK_TEXT", a bare "expecting" leaves nothing.
    const size_t from = expecting + 10 < said.size() ? expecting + 10 : said.size();
    std::u16string expected(said.substr(from));
    for (const ExpectedToken& row : kParseErrorTokenTable) {
      if (expected.find(row.name) != std::u16string::npos) {
        expected = row.description;
        break;
      }
    }
    // Matters only when no row matched, as the descriptions hold no such prefix.
    EraseAll(expected, u"TOK_");
    text = u"La séquence de caractères '" + token + u"' a été rencontrée, alors que l'on attendait " +
           expected + u".";
  } else if (token.empty()) {
    // Replaces the scanner's line set above; an empty token with an expected part keeps that line.
    m_errorLine = 0;
    text = u"la fin prématurée du fichier été rencontrée.";
  } else {
    text = u" " + std::u16string(said) + u" après la séquence de caractères '" + token + u"'.";
  }
  m_errorMessage.Set(text.c_str());
}

}  // namespace vl
