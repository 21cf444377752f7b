// Text of real documents that the RTF-to-HTML writer keeps: table cells
// apart, line ends after a backslash, typographic quotes and bullets, Mac
// and undeclared character sets, and font names that stand beside groups of
// their own.
#include <gtest/gtest.h>

#include <string>

#include "rtf_html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::RtfToHtml;

// The eight blanks that a cell end leaves in the result, so that the texts of neighbouring cells
// do not run together.
constexpr const char* kTab = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

// The tag for a font without a size. Results are compared as whole strings, so the two blanks
// before the closing bracket count. The face must be given as the writer puts it out, in UTF-8.
std::string Font(const std::string& face) { return "<font face=\"" + face + "\" color=\"000000\"  >"; }
std::string Para(const std::string& face, const std::string& inner) {
  return "<div>" + Font(face) + inner + "</font></div>";
}

struct KeptCase {
  const char* what;
  std::string rtf;
  std::string html;
};

// One test body for all the tables below; a new case needs just a new row.
class RtfHtmlTextKept : public testing::TestWithParam<KeptCase> {};

TEST_P(RtfHtmlTextKept, IsTheExpectedFragment) {
  const KeptCase& c = GetParam();
  EXPECT_EQ(RtfToHtml(c.rtf), c.html) << c.what << "\n" << c.rtf;
}

// A macro and not a constant, so that the literal joins with its neighbours. The blank at its end
// closes \f0; without it the letters that follow would be read as part of the control word.
#define ARIAL "{\\fonttbl{\\f0 Arial;}}\\f0 "

// The row end closes the paragraph, so the text after it opens a new div. The last cell writes its
// blanks too, ahead of the line break.
INSTANTIATE_TEST_SUITE_P(
    Tables, RtfHtmlTextKept,
    testing::Values(
        KeptCase{"cells are apart and the row ends the line",
                 "{\\rtf1" ARIAL "alpha\\cell beta\\cell\\row gamma}",
                 "<div>" + Font("Arial") + "alpha" + kTab + "beta" + kTab + "<br /></font></div>" +
                     Para("Arial", "gamma")},
        KeptCase{"nested cells and rows read the same way",
                 "{\\rtf1" ARIAL "a\\nestcell b\\nestcell\\nestrow c}",
                 "<div>" + Font("Arial") + "a" + kTab + "b" + kTab + "<br /></font></div>" +
                     Para("Arial", "c")}));

// CR LF must count as one line end, or an empty paragraph would appear between the two words.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, RtfHtmlTextKept,
    testing::Values(
        KeptCase{"a backslash before LF ends the paragraph", "{\\rtf1" ARIAL "one\\\ntwo}",
                 "<div>" + Font("Arial") + "one<br /></font></div>" + Para("Arial", "two")},
        KeptCase{"a backslash before CR LF ends it once", "{\\rtf1" ARIAL "one\\\r\ntwo}",
                 "<div>" + Font("Arial") + "one<br /></font></div>" + Para("Arial", "two")},
        KeptCase{"inside the colour table it writes nothing",
                 "{\\rtf1" ARIAL "{\\colortbl ;\\\n\\red255;}x}", Para("Arial", "x")}));

// The closing single quote comes out as a plain apostrophe, 39, while the opening one keeps its
// typographic form, 8216.
INSTANTIATE_TEST_SUITE_P(
    Typography, RtfHtmlTextKept,
    testing::Values(KeptCase{"double quotes", "{\\rtf1" ARIAL "a\\ldblquote b\\rdblquote}",
                             Para("Arial", "a&#8220;b&#8221;")},
                    KeptCase{"single quotes and a bullet", "{\\rtf1" ARIAL "\\lquote x\\rquote\\bullet y}",
                             Para("Arial", "&#8216;x&#39;&#8226;y")}));

// The byte E9 shows which page was used: it is Cyrillic in 1251 and an e with acute in 1252. The
// Mac case uses 80 and 8E, which mean other characters in the Windows pages.
INSTANTIATE_TEST_SUITE_P(
    CharacterSets, RtfHtmlTextKept,
    testing::Values(
        KeptCase{"Mac Roman: byte 0x80 is A with diaeresis",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset77 Geneva;}}\\f0 \\'80\\'8e}", Para("Geneva", "\xC3\x84\xC3\xA9")},
        KeptCase{"a character set without a code page is read in the document's page",
                 "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'e9}", Para("Arial", "\xD0\xB9")},
        KeptCase{"also the font name", "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 \\'c0;}}\\f0 x}",
                 Para("\xD0\x90", "x")},
        KeptCase{"without \\ansicpg such a set is read as 1252",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'e9}", Para("Symbol", "\xC3\xA9")}));

// The name runs to the semicolon, and a group inside the entry adds nothing to it. The tables here
// start at \f3 and \f2, so a font is found by its number and not its position. In the second case
// four bytes make two characters, read in the page of character set 134.
INSTANTIATE_TEST_SUITE_P(
    FontNames, RtfHtmlTextKept,
    testing::Values(
        KeptCase{"an alternative name in the entry",
                 "{\\rtf1{\\fonttbl{\\f3\\froman Liberation Serif{\\*\\falt Times New Roman};}}\\f3 x}",
                 Para("Liberation Serif", "x")},
        KeptCase{"a CJK name in hexadecimal bytes, then its alternative",
                 "{\\rtf1{\\fonttbl{\\f2\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5{\\*\\falt SimSun};}}\\f2 x}",
                 Para("\xE5\xAE\x8B\xE4\xBD\x93", "x")},
        KeptCase{"an escaped brace stays in the face and out of the text",
                 "{\\rtf1{\\fonttbl{\\f0 A\\{B;}}\\f0 x}", Para("A{B", "x")}));

}  // namespace
}  // namespace vl
