/*
 * Converts small HTML texts to RTF and compares the result byte for byte, mostly through
 * HtmlToRtf, which parses the bytes with CHTMLParser and calls ConvertToRtf; the body and the
 * tables are then cut out of that document. Some tests drive CHTMLRtfVisitor directly instead. In
 * the expected bodies a format change closes the open group and starts a new one, which is why
 * many begin with an empty group and end with {\f0 }. The last tests cover very deep input,
 * failing allocations and threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "convert/html_attribute.h"
#include "convert/html_convert_rtf.h"
#include "convert/html_node.h"
#include "convert/html_parser.h"
#include "convert/html_rtf_visitor.h"
#include "html_rtf_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::HtmlToRtf;
using test::HtmlToRtfBody;
using test::RtfConversion;
using test::RtfTables;

// The tables when no face and no colour were registered: one default font and no colour table at
// all.
constexpr const char* kDefaultTables = "{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}";

TEST(HTMLToRtf, WritesTheWholeDocument) {
  // The body opens with a plain group. B closes it, still empty, and opens one with its whole
  // format; the end of B closes that and restates the format from before. Hence {}, then {\b\f0
  // x}, then {\f0 }.
  EXPECT_EQ(HtmlToRtf("<b>x</b>"),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}}"
            "{\\*\\generator Velnor 20.0.22.0;}{}{\\b\\f0 x}{\\f0 }}");
}

struct BodyCase {
  const char* html;
  const char* body;
};

// gtest finds this by argument-dependent lookup; without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.html; }

class HTMLToRtfBody : public testing::TestWithParam<BodyCase> {};

TEST_P(HTMLToRtfBody, WritesTheExpectedBody) {
  const BodyCase& c = GetParam();
  EXPECT_EQ(HtmlToRtfBody(c.html), c.body);
}

// A new group states the whole format, not just the change: for the EM inside STRONG it is \b\i,
// and the end of EM writes \b again from the saved format. Headings are bold and sized by level,
// H1 with 48 half-points and H3 with 27, so a B inside an H1 writes the same format once more.
INSTANTIATE_TEST_SUITE_P(
    CharacterFormat, HTMLToRtfBody,
    testing::Values(
        BodyCase{"b<b>old</b>", "{b}{\\b\\f0 old}{\\f0 }"},
        BodyCase{"<i>a</i><u>b</u><s>c</s>",
                 "{}{\\i\\f0 a}{\\f0 }{\\ul\\f0 b}{\\f0 }{\\strike\\f0 c}{\\f0 }"},
        BodyCase{"<strong>a<em>b</em></strong>", "{}{\\b\\f0 a}{\\b\\i\\f0 b}{\\b\\f0 }{\\f0 }"},
        // The end of a B that is not bold writes nothing; the end of an I
        // always restates the format.
        BodyCase{"a</b>b</i>c", "{ab}{\\f0 c}"},
        // A blank owed by the text before is written in front of the next
        // text, inside the new group.
        BodyCase{"a <b>b</b>", "{a}{\\b\\f0  b}{\\f0 }"},
        BodyCase{"<h3>t</h3>x", "{}{\\b\\fs27\\f0 t}{\\f0 \\line \\line x}"},
        BodyCase{"<h1>a<b>b</b></h1>", "{}{\\b\\fs48\\f0 a}{\\b\\fs48\\f0 b}{\\b\\fs48\\f0 }{\\f0 \\line \\line }"},
        // A SPAN without STYLE restores its format at its end without
        // writing it; one with STYLE writes it.
        BodyCase{"<span>a</span>b", "{}{\\f0 ab}"},
        BodyCase{"<span style=\"color: red\">a</span>b", "{}{\\cf1\\f0 a}{\\f0 b}"},
        BodyCase{"<span style=\"font-weight: bold\">a</span>",
                 "{}{}{\\b\\f0 \\b\\f0 a}{\\f0 }"},
        BodyCase{"<span style=\"font-style: italic\">a</span>", "{}{}{\\i\\f0 \\i\\f0 a}{\\f0 }"},
        // A FACE element changes the font of the formats written later.
        BodyCase{"<face face=\"Courier\">x<b>y</b></face>", "{x}{\\b\\f0 y}{\\f0 }"},
        // A TABLE without STYLE restores its format without writing it.
        BodyCase{"<table><tr><td>a</td></tr></table>b", "{}{\\f0 a\\line b}"}));

// A P ends with two \line and a DIV with one \par, which takes the place of a BR's \line just
// before it instead of adding to it. ALIGN outlives its P: the paragraph after align=left still
// writes \ql. In a list \tab goes in front of an item's text.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, HTMLToRtfBody,
    testing::Values(
        BodyCase{"<p>a</p><p>b</p>", "{}{\\f0 a\\line \\line }{\\f0 b\\line \\line }"},
        BodyCase{"<p align=justify>j</p>", "{}{\\qj\\f0 j\\line \\line }"},
        // Alignment values are compared as written.
        BodyCase{"<p align=Center>c</p>", "{}{\\f0 c\\line \\line }"},
        BodyCase{"<p align=left>l</p><p>r</p>", "{}{\\ql\\f0 l\\line \\line }{\\ql\\f0 r\\line \\line }"},
        BodyCase{"<div align=right>r</div>", "{}{\\qr\\f0 r\\par }"},
        BodyCase{"<div align=center>c</div>", "{}{\\qc\\f0 c\\par }"},
        BodyCase{"<p align=other>o</p>", "{}{\\f0 o\\line \\line }"},
        BodyCase{"a<br></div>", "{a\\par }"},
        BodyCase{"a<br>b", "{a\\line b}"},
        // The line end before the list's end is not indented for the list.
        BodyCase{"x<ul><li>a</li><li>b</li></ul>",
                 "{x\\line \\line }{\\tab\\f0 a\\line \\tab b\\line }"},
        BodyCase{"<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>y",
                 "{}{\\tab\\f0 a\\line \\line \\tab }{\\tab\\f0 b\\line \\tab c\\line y}"},
        // A DD writes a TAB character and indents its own line only.
        BodyCase{"<dl><dt>t<dd>d<br>e</dl>", "{t\\line \td\\line e}"},
        BodyCase{"<table><tr><td>a</td><td>b</td></tr></table>", "{}{\\f0 a\\tab b\\line }"}));

// CR LF is one line end in preformatted text, and PRE adds one of its own at its end. Inside a
// list item such a line end is followed by the list's \tab, so the second line stays indented. The
// texts of TITLE, SCRIPT and TEXTAREA do not get into the body.
INSTANTIATE_TEST_SUITE_P(
    Texts, HTMLToRtfBody,
    testing::Values(
        // Braces and backslashes of texts are escaped.
        BodyCase{"a{b}c\\d", "{a\\{b\\}c\\\\d}"},
        BodyCase{"&#123;&#125;&#92;", "{\\{\\}\\\\}"},
        BodyCase{"<b>}{</b>", "{}{\\b\\f0 \\}\\{}{\\f0 }"},
        // Preformatted line ends become \line, a CR or LF alone included.
        BodyCase{"<pre>a\r\nb\nc\rd</pre>", "{a\\line b\\line c\\line d\\line }"},
        BodyCase{"<pre>a   b</pre>", "{a   b\\line }"},
        BodyCase{"a   \r\n  b", "{a b}"},
        BodyCase{"<ul><li><pre>a\nb</pre></li></ul>",
                 "{}{\\tab\\f0 a\\line \\tab b\\line }"},
        // Tabs of a text (preformatted, or a reference) are RTF tabs.
        BodyCase{"<pre>a\tb</pre>c&#9;d", "{a\\tab b\\line c\\tab d}"},
        BodyCase{"<head><title>t</title></head><script>s</script><textarea>x</textarea>y",
                 "{y}"}));

// ---- links ----

TEST(HTMLToRtfLinks, ALinkIsAHyperlinkFieldInTheLinkColour) {
  const std::string rtf = HtmlToRtf("<a href=x>y</a>");
  EXPECT_EQ(test::RtfBody(rtf), "{{\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt{\\cf1\\ul\\f0 y}}}}");
  EXPECT_EQ(RtfTables(rtf), std::string(kDefaultTables) + "{\\colortbl;\\red0\\green0\\blue255;}");
}

TEST(HTMLToRtfLinks, FormatChangesStayInsideTheFieldResult) {
  EXPECT_EQ(HtmlToRtfBody("<a href=x><b>y</b></a>z"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt{\\cf1\\ul\\f0 }{\\b\\f0 y}{\\f0 }}}z}");
  EXPECT_EQ(HtmlToRtfBody("<font color=red><a href=x>y</a></font>"),
            "{}{\\cf1\\f0 {\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt{\\cf2\\ul\\cf1\\f0 y}}}}{\\f0 }");
}

TEST(HTMLToRtfLinks, ASingleQuotedTargetIsReadWhole) {
  EXPECT_EQ(HtmlToRtfBody("<a href='http://e/page'>t</a>"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"http://e/page\"}}{\\fldrslt{\\cf1\\ul\\f0 t}}}}");
  // A single-quoted value may hold double quotes. In the field they would end the target, so they
  // become %22; a backslash is doubled.
  EXPECT_EQ(HtmlToRtfBody("<a href='a\\b \"c\"'>t</a>"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"a\\\\b %22c%22\"}}{\\fldrslt{\\cf1\\ul\\f0 t}}}}");
}

TEST(HTMLToRtfLinks, TheTargetIsEscaped) {
  EXPECT_EQ(HtmlToRtfBody("<a href=\"a\\b{c}\">t</a>"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"a\\\\b\\{c\\}\"}}{\\fldrslt{\\cf1\\ul\\f0 t}}}}");
  // The reader gives no value with a double quote; a tree made otherwise
  // can hold one, which must not end the quoted target.
  CHTMLDocument root;
  char16_t tag[] = u"A";
  char16_t name[] = u"HREF";
  char16_t value[] = u"x\" \\} y";
  HTMLAttributeListRef list(CHTMLAttributeList::Create());
  list->Append({name, value});
  auto* link = new CHTMLContainer(tag, list.release());
  root.LinkChild(link, nullptr);
  link->LinkChild(new CHTMLText(u"t"), nullptr);
  CHTMLRtfVisitor visitor(1252, 1252, u"\t", nullptr);
  root.Accept(&visitor);
  // The quote gives %22, the backslash two backslashes and the brace an escaped brace, so nothing
  // in the value can end the target or its group.
  EXPECT_EQ(visitor.Body(),
            "{{\\field{\\*\\fldinst{HYPERLINK \"x%22 \\\\\\} y\"}}{\\fldrslt{\\cf1\\ul\\f0 t}}}}");
}

TEST(HTMLToRtfLinks, ReferencesInTheTargetAreDecoded) {
  EXPECT_EQ(HtmlToRtfBody("<a href=\"x?a=1&amp;b=2\">l</a>"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"x?a=1&b=2\"}}{\\fldrslt{\\cf1\\ul\\f0 l}}}}");
  // Decoded once: a written "&amp;amp;" is the text "&amp;".
  EXPECT_EQ(HtmlToRtfBody("<a href=\"?q=&#34;&amp;amp;\">l</a>"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"?q=%22&amp;\"}}{\\fldrslt{\\cf1\\ul\\f0 l}}}}");
}

TEST(HTMLToRtfAttributes, AreReadAsTheTextsAre) {
  // References in faces, colours, sizes and styles.
  std::string rtf = HtmlToRtf("<font face=\"Caf&eacute; &amp; Co\" color=\"&#35;00FF00\" "
                              "size=\"&#43;2\" style=\"background-color:&#35;0000FF\">z</font>");
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 Caf\xE9 & Co;}}"
                            "{\\colortbl;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}");
  // The size reads as +2, from level 3 to level 5, so \fs36. The text colour and the background
  // are entries 1 and 2 of the colour table.
  EXPECT_EQ(test::RtfBody(rtf), "{}{\\fs36\\cf1\\highlight2\\f0 z}{\\f0 }");
  // In the document's code page: a UTF-8 face of a UTF-8 page.
  rtf = HtmlToRtf("<meta charset=utf-8><font face=\"Zo\xC3\xAB\">z</font>");
  // C3 AB is read as one character and written as its 1252 byte EB, since the META changes how the
  // page is read and not the page of the RTF.
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 Zo\xEB;}}");
}

TEST(HTMLToRtfLinks, ALinkInsideALinkAddsNoField) {
  // The target z is dropped, and the end of the inner A must not close the outer field: c still
  // belongs to it and d is the first text outside.
  EXPECT_EQ(HtmlToRtfBody("<a href=x>a<a href=z>b</a>c</a>d"),
            "{{\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt{\\cf1\\ul\\f0 abc}}}d}");
  EXPECT_EQ(HtmlToRtfBody("<a name=n>x</a>"), "{x}");
}

// ---- fonts and colours ----

TEST(HTMLToRtfFonts, AFontTakesItsFaceColourAndSize) {
  const std::string rtf = HtmlToRtf("<font color=red face=Arial>z</font>");
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}");
  EXPECT_EQ(test::RtfBody(rtf), "{}{\\cf1\\f0 z}{\\f0 }");
}

TEST(HTMLToRtfFonts, RelativeSizesChangeTheDocumentsBaseLevel) {
  // The first +1 moves the base from level 3 to 4 and its end tag does not take that back, so the
  // second starts at 4 and gives 5: \fs28, then \fs36.
  EXPECT_EQ(HtmlToRtfBody("<font size=\"+1\">a</font><font size=\"+1\">b</font>"),
            "{}{\\fs28\\f0 a}{\\f0 }{\\fs36\\f0 b}{\\f0 }");
  // Unquoted, as older pages write it.
  EXPECT_EQ(HtmlToRtfBody("<font size=+1>a</font><font size=+1>b</font>"),
            "{}{\\fs28\\f0 a}{\\f0 }{\\fs36\\f0 b}{\\f0 }");
}

struct SizeCase {
  const char* size;
  int32_t halfPoints;
};

class HTMLToRtfSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(HTMLToRtfSizes, GiveALevelFromOneToSeven) {
  const std::string html = std::string("<font size=\"") + GetParam().size + "\">x</font>";
  EXPECT_EQ(HtmlToRtfBody(html),
            "{}{\\fs" + std::to_string(GetParam().halfPoints) + "\\f0 x}{\\f0 }")
      << GetParam().size;
}

// A plain number is the level, a leading + adds to the base of 3, and the result is held within 1
// to 7: +-5 gives 3 - 5 = -2, so level 1 and \fs18. Text that is no number leaves level 3. The
// long numbers must be limited before the base is added, or the sum could overflow.
INSTANTIATE_TEST_SUITE_P(
    Levels, HTMLToRtfSizes,
    testing::Values(SizeCase{"1", 18}, SizeCase{"2", 20}, SizeCase{"3", 24}, SizeCase{"4", 28},
                    SizeCase{"5", 36}, SizeCase{"6", 48}, SizeCase{"7", 72}, SizeCase{"8", 72},
                    // "-1" is the level -1, not a step down.
                    SizeCase{"-1", 18}, SizeCase{"0", 18}, SizeCase{"-0", 24},
                    SizeCase{"abc", 24}, SizeCase{"+0", 24}, SizeCase{"+2", 36},
                    SizeCase{"+-5", 18}, SizeCase{"99999999999999", 72},
                    SizeCase{"-99999999999999", 18}, SizeCase{"+99999999999999", 72}));

TEST(HTMLToRtfFonts, FacesAreCleanedAndCut) {
  // A face cannot close the font table's entry or bring in control words.
  std::string rtf = HtmlToRtf("<font face=\"A;}{\\object x\">t</font>");
  // Semicolon, braces and backslash are dropped, so object stays as plain letters of the name.
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 Aobject x;}}");
  rtf = HtmlToRtf("<font face=\"abcdefghijklmnopqrstuvwxyz0123456789\">t</font>");
  // The name is cut to 31 characters: 26 letters and five digits.
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 abcdefghijklmnopqrstuvwxyz01234;}}");
  // Nothing left of a face: the font does not change.
  rtf = HtmlToRtf("<font face=\"{;}\">t</font>");
  EXPECT_EQ(RtfTables(rtf), kDefaultTables);
  EXPECT_EQ(CHTMLRtfVisitor::CleanFaceName(u"a\tb\u0085c\u007Fd"), u"abcd");
  // A cut never splits a surrogate pair.
  const std::u16string face = std::u16string(30, u'a') + u"\U0001D11E";
  // The face has 32 units; a cut at 31 would keep half of the pair, so the whole pair goes.
  EXPECT_EQ(CHTMLRtfVisitor::CleanFaceName(face), std::u16string(30, u'a'));
}

TEST(HTMLToRtfFonts, LookupsKeepTheirOrderAndIgnoreCase) {
  CHTMLRtfVisitor visitor(1252, 1252, u"\t", nullptr);
  EXPECT_EQ(visitor.FontIndex(u"Arial"), 0);
  EXPECT_EQ(visitor.FontIndex(u"Courier"), 1);
  EXPECT_EQ(visitor.FontIndex(u"ARIAL"), 0);
  EXPECT_EQ(visitor.FontIndex(u"{}"), -1);
  ASSERT_EQ(visitor.Fonts().size(), 2u);
  EXPECT_EQ(visitor.Fonts()[0], u"Arial");
  // A COLORREF has red in its low byte, so 0x0000FF is red. Colours count from 1, because entry 0
  // of the RTF table is the automatic colour, written as the lone semicolon after \colortbl.
  EXPECT_EQ(visitor.ColorIndex(0x0000FF), 1);
  EXPECT_EQ(visitor.ColorIndex(0x00FF00), 2);
  EXPECT_EQ(visitor.ColorIndex(0x0000FF), 1);
  EXPECT_EQ(visitor.Colors(), (std::vector<COLORREF>{0x0000FF, 0x00FF00}));
}

TEST(HTMLToRtfFonts, ManyDistinctFacesAndColoursAreAllKept) {
  CHTMLRtfVisitor visitor(1252, 1252, u"\t", nullptr);
  for (int i = 0; i < 20000; ++i) {
    const std::u16string face = u"Face" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                std::u16string(test::Utf16(std::to_string(i)));
    // Faces count from 0 and colours from 1, hence i and i + 1. Two names or colours taken for the
    // same one would shift the indexes from there on.
    ASSERT_EQ(visitor.FontIndex(face), i);
    ASSERT_EQ(visitor.ColorIndex(static_cast<COLORREF>(i * 7)), i + 1);
  }
  EXPECT_EQ(visitor.FontIndex(u"facea0"), 0);
  EXPECT_EQ(visitor.ColorIndex(7 * 19999), 20000);
}

struct ColorCase {
  const char* style;
  const char* table;  // the colour table, empty when none
};

class HTMLToRtfColors : public testing::TestWithParam<ColorCase> {};

TEST_P(HTMLToRtfColors, ReadTheColourValue) {
  const std::string html = std::string("<span style=\"") + GetParam().style + "\">x</span>";
  const std::string rtf = HtmlToRtf(html);
  EXPECT_EQ(RtfTables(rtf), std::string(kDefaultTables) + GetParam().table) << GetParam().style;
}

// rgb(256, 257, -1) keeps the low 8 bits 0, 1 and 255; 99999999999 first becomes the largest
// int32_t, whose low 8 bits are 255. Six hexadecimal digits count without their #. In the last
// case lime comes before blue although the style names the background first: the text colour is
// registered before the background.
INSTANTIATE_TEST_SUITE_P(
    Values, HTMLToRtfColors,
    testing::Values(
        ColorCase{"color: rgb(255, 0, 0)", "{\\colortbl;\\red255\\green0\\blue0;}"},
        ColorCase{"color: #FF0000", "{\\colortbl;\\red255\\green0\\blue0;}"},
        ColorCase{"color: red", "{\\colortbl;\\red255\\green0\\blue0;}"},
        ColorCase{"color: 00ff7f", "{\\colortbl;\\red0\\green255\\blue127;}"},
        ColorCase{"color: yellow", "{\\colortbl;\\red255\\green255\\blue0;}"},
        ColorCase{"color:rgb(1,2,3)", "{\\colortbl;\\red1\\green2\\blue3;}"},
        // Numbers keep their low 8 bits; huge ones saturate first.
        ColorCase{"color: rgb(256, 257, -1)", "{\\colortbl;\\red0\\green1\\blue255;}"},
        ColorCase{"color: rgb(99999999999, 0, 0)", "{\\colortbl;\\red255\\green0\\blue0;}"},
        // A missing comma, a partly hexadecimal value, an unknown name and
        // an empty value change nothing.
        ColorCase{"color: rgb(1, 2)", ""}, ColorCase{"color: 12zz56", ""},
        ColorCase{"color: grey", ""}, ColorCase{"color:", ""},
        ColorCase{"background-color: blue", "{\\colortbl;\\red0\\green0\\blue255;}"},
        // "color" inside "background-color" is not the colour.
        ColorCase{"background-color: blue; color: lime",
                  "{\\colortbl;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}"}));

TEST(HTMLToRtfColors, TheThreeSpellingsOfRedShareOneEntry) {
  const std::string rtf = HtmlToRtf(
      "<span style=\"color: rgb(255, 0, 0)\">a</span><span style=\"color: #FF0000\">b</span>"
      "<font color=red>c</font>");
  EXPECT_EQ(RtfTables(rtf), std::string(kDefaultTables) + "{\\colortbl;\\red255\\green0\\blue0;}");
  EXPECT_EQ(test::RtfBody(rtf), "{}{\\cf1\\f0 a}{\\f0 }{\\cf1\\f0 b}{\\f0 }{\\cf1\\f0 c}{\\f0 }");
}

TEST(HTMLToRtfColors, ABackgroundLeavesTheOwedBlankOutside) {
  const std::string rtf = HtmlToRtf("a <font style=\"background-color: yellow\">b</font>");
  // In front of a B the owed blank goes into the new group; here it is written before the group,
  // so the highlight does not cover it.
  EXPECT_EQ(test::RtfBody(rtf), "{a }{\\highlight1\\f0 b}{\\f0 }");
}

// ---- CSS ----

struct CssCase {
  const char16_t* style;
  const char16_t* name;
  const char16_t* value;  // null: no value
};

class CssProperties : public testing::TestWithParam<CssCase> {};

TEST_P(CssProperties, AreFoundAtTheStartOfADeclaration) {
  const CssCase& c = GetParam();
  std::u16string value;
  const bool found = CHTMLRtfVisitor::GetCssProperty(c.style, c.name, value);
  // A property with nothing after its colon is found, with an empty value; null in the table
  // stands for not found.
  EXPECT_EQ(found, c.value != nullptr) << test::Utf8(c.style);
  if (c.value != nullptr) {
    EXPECT_EQ(value, c.value) << test::Utf8(c.style);
  }
}

// Names are compared without case and as whole names, so neither xcolor nor background-color
// counts as color, nor font-family as Font. Blanks around the value are cut, and a semicolon ends
// it.
INSTANTIATE_TEST_SUITE_P(
    Lookup, CssProperties,
    testing::Values(CssCase{u"color: red", u"color", u"red"},
                    CssCase{u"COLOR:red", u"color", u"red"},
                    CssCase{u"a: b;color :  blue  ; x: y", u"color", u"blue"},
                    CssCase{u"background-color: red", u"color", nullptr},
                    CssCase{u"xcolor: red", u"color", nullptr},
                    // The first name that counts decides, with or without its colon.
                    CssCase{u"color red; color: blue", u"color", nullptr},
                    CssCase{u"font-family: Arial", u"Font", nullptr},
                    CssCase{u"font: 12px Arial", u"Font", u"12px Arial"},
                    CssCase{u"color:", u"color", u""}, CssCase{u"", u"color", nullptr}));

struct FontStyleCase {
  const char* style;
  const char* body;
  const char* fonts;
};

class HTMLToRtfFontStyles : public testing::TestWithParam<FontStyleCase> {};

TEST_P(HTMLToRtfFontStyles, SetSizeAndFamily) {
  const FontStyleCase& c = GetParam();
  const std::string rtf = HtmlToRtf(std::string("<span style=\"") + c.style + "\">x</span>");
  EXPECT_EQ(test::RtfBody(rtf), c.body) << c.style;
  EXPECT_EQ(RtfTables(rtf), c.fonts) << c.style;
}

// One px is 1.5 half-points: 16px gives \fs24 and 12px \fs18, while a huge size stops at 3276.
// Without a size no \fs is written. Of several families the first is taken, without its quotes.
// The word bold in the shorthand writes no \b.
INSTANTIATE_TEST_SUITE_P(
    Shorthand, HTMLToRtfFontStyles,
    testing::Values(
        FontStyleCase{"font: 16px Arial", "{}{\\fs24\\f0 x}{\\f0 }",
                      "{\\fonttbl{\\f0\\fcharset0 Arial;}}"},
        FontStyleCase{"font: bold 12px 'Times New Roman', serif", "{}{\\fs18\\f0 x}{\\f0 }",
                      "{\\fonttbl{\\f0\\fcharset0 Times New Roman;}}"},
        FontStyleCase{"font: 99999999999px Arial", "{}{\\fs3276\\f0 x}{\\f0 }",
                      "{\\fonttbl{\\f0\\fcharset0 Arial;}}"},
        FontStyleCase{"font: Verdana", "{}{\\f0 x}{\\f0 }", "{\\fonttbl{\\f0\\fcharset0 Verdana;}}"},
        FontStyleCase{"font-family: 'Courier New', monospace", "{}{\\f0 x}{\\f0 }",
                      "{\\fonttbl{\\f0\\fcharset0 Courier New;}}"},
        FontStyleCase{"font-family: Georgia ", "{}{\\f0 x}{\\f0 }",
                      "{\\fonttbl{\\f0\\fcharset0 Georgia;}}"}));

// ---- separators ----

TEST(HTMLToRtfSeparators, TabAndLineEndBecomeControlWords) {
  // The separator stands between cells, and the row still ends with \line whatever it is. A tab
  // becomes \tab and CR LF becomes \par; other text is escaped as the document's texts are, and an
  // empty separator joins the cells.
  const char* table = "<table><tr><td>a</td><td>b</td></tr></table>";
  RtfConversion how;
  EXPECT_EQ(HtmlToRtfBody(table, how), "{}{\\f0 a\\tab b\\line }");
  // Header cells are cells.
  EXPECT_EQ(HtmlToRtfBody("<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table>",
                          how),
            "{}{\\f0 A\\tab B\\line 1\\tab 2\\line }");
  how.separator = u"\r\n";
  EXPECT_EQ(HtmlToRtfBody(table, how), "{}{\\f0 a\\par b\\line }");
  how.separator = u" {|} ";
  EXPECT_EQ(HtmlToRtfBody(table, how), "{}{\\f0 a \\{|\\} b\\line }");
  how.separator = u"";
  EXPECT_EQ(HtmlToRtfBody(table, how), "{}{\\f0 ab\\line }");
}

// ---- the walk ----

TEST(HTMLToRtfVisitorSlots, TheWalkUsesTheRtfOverrides) {
  CHTMLParser parser(nullptr, nullptr);
  const std::string html = "<p>a<br>b</p>";
  ASSERT_EQ(parser.Parse(1252, html.data(), html.size()), 1);
  CHTMLRtfVisitor visitor(1252, 1252, u"\t", nullptr);
  // The walk gets the base interface, as a real conversion may hand it over, so the RTF methods
  // must be reached by virtual calls; one that missed its override would show in the body.
  IHTMLVisitor* base = &visitor;
  parser.Root()->Accept(base);
  EXPECT_EQ(visitor.Body(), "{}{\\f0 a\\line b\\line \\line }");
  EXPECT_EQ(visitor.SavedFormatCount(), 0);
}

TEST(HTMLToRtfVisitorSlots, EndTagsWithoutTheirStartRestoreNothing) {
  // With nothing saved, two of the three end tags restate the plain format and one writes nothing.
  // The end of a heading that was never open adds no line ends either.
  EXPECT_EQ(HtmlToRtfBody("</font></span></h2>x"), "{}{\\f0 }{\\f0 x}");
}

// Counts the groups of RTF bytes, skipping escaped braces: false when a
// group closes that was not open or groups are left open.
bool Balanced(const std::string& rtf) {
  int64_t open = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    // The character after a backslash is skipped, so an escaped brace does not count, and the
    // second of two backslashes does not hide a brace that follows it.
    if (rtf[i] == '\\') {
      ++i;
    } else if (rtf[i] == '{') {
      ++open;
    } else if (rtf[i] == '}' && --open < 0) {
      return false;
    }
  }
  return open == 0;
}

TEST(HTMLToRtfHostile, ADeepDocumentConvertsWithoutRecursion) {
  // 300 000 open elements of the kinds that open groups, save formats or
  // indent.
  constexpr const char* kLevel = "<div><a href=x><font size=\"+1\" color=red><ul><b>";
  std::string html;
  // Five elements, 60000 times, and none is closed in the HTML, so the conversion has to close the
  // groups itself. A walk that called itself for each level could run out of stack here.
  for (int i = 0; i < 60000; ++i) html += kLevel;
  html += "x";
  const std::string rtf = HtmlToRtf(html);
  ASSERT_NE(rtf, "<failed>");
  EXPECT_TRUE(Balanced(rtf));
  // The link colour came first.
  EXPECT_NE(rtf.find("}{\\b\\fs72\\cf2\\f0 x}"), std::string::npos);
  // One link field, however deep the links.
  EXPECT_EQ(rtf.find("HYPERLINK"), rtf.rfind("HYPERLINK"));
}

TEST(HTMLToRtfHostile, ABalancedBodyForBracesEverywhere) {
  // Braces come in by a face, a colour, a link target, a style, a PRE and plain text. A single one
  // let through unescaped would upset the count.
  const std::string html =
      "<font face=\"}}}\" color=\"}\">{{<a href=\"}{\">}}</a></font><pre>}\r\n{</pre>"
      "<span style=\"font-family: }{; font: 1px }\">}</span>";
  const std::string rtf = HtmlToRtf(html);
  EXPECT_TRUE(Balanced(rtf)) << rtf;
}

TEST(HTMLToRtfMemory, AFailedAllocationFailsTheConversion) {
  std::string html;
  for (int i = 0; i < 2000; ++i) html += "<b>word</b><br>";
  CHTMLParser parser(nullptr, nullptr);
  ASSERT_EQ(parser.Parse(1252, html.data(), html.size()), 1);
  CRefString out = CRefString::FromUtf8("old");
  // Set after the parse, so that the failure hits the conversion. The 2000 words make a body long
  // enough to reach the third allocation.
  test::Allocator().FailNthCall(3, hoststub::StubAllocator::kOutOfMemory, true);
  EXPECT_EQ(parser.ConvertToRtf(out, -1, u"\t"), 0);
  test::Allocator().ClearFailure();
  // The caller's text must stay as it was when the conversion fails, with no half-written RTF in
  // its place.
  EXPECT_EQ(test::Utf8(out), "old");
}

TEST(HTMLToRtfMemory, NoTreeLeavesOutAsItWas) {
  CHTMLParser parser(nullptr, nullptr);
  CRefString out = CRefString::FromUtf8("old");
  // Without a parse there is no tree, which still counts as success and leaves out alone. An empty
  // document is different: it has a tree and gives a whole RTF document.
  EXPECT_EQ(parser.ConvertToRtf(out, -1, u"\t"), 1);
  EXPECT_EQ(test::Utf8(out), "old");
}

TEST(HTMLToRtfThreads, ConversionsOnSeveralThreadsShareNothing) {
  std::string html;
  for (int i = 0; i < 200; ++i) {
    html += "<p><font face=\"F" + std::to_string(i % 7) + "\" color=\"#" +
            std::to_string(100000 + i) + "\">t" + std::to_string(i) + "</font> <a href=u>l</a></p>";
  }
  const std::string expected = HtmlToRtf(html);
  std::vector<std::string> results(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < results.size(); ++t) {
    // t is copied because the loop goes on changing it. Each thread writes its own element of a
    // vector whose size is fixed beforehand, so no lock is needed; the text of the fifth round is
    // the one compared.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round) results[t] = HtmlToRtf(html);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, expected);
}

}  // namespace
}  // namespace vl
