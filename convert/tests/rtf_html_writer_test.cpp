/*
 * Converts short RTF texts to HTML fragments and compares nearly all results in full with an
 * expected string. Most cases are table rows fed to two parameterized tests, one for structure,
 * characters, styles and links, the other for code pages, whose rows can also switch on the
 * writer's text mode. Each conversion makes its own writer and tokenizer, so the cases share no
 * state and need no order. The single tests at the end deal with unclosed text, deep nesting,
 * empty input and conversions on several threads.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "rtf_html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::RtfTextToHtml;
using test::RtfToHtml;

// The font table of most cases and the tags it leads to.
#define ARIAL "{\\fonttbl{\\f0 Arial;}}"
// The form without a size: \f alone leads to face and color attributes, and a size turns the tag
// into the styled form below.
constexpr const char* kPlainArial = "<font face=\"Arial\" color=\"000000\"  >";
// \fs20 is 10 points, and 10 * 96 / 72 = 13.3 is cut to 13 pixels. \fs24 gives exactly 16.
constexpr const char* kArial13 = "<font Style=\"Font: 13px Arial; color:#000000;\">";
constexpr const char* kTab = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

// Fits a paragraph written in one font and without a size; inner has to be escaped HTML already.
std::string Para(const std::string& inner) { return "<div>" + std::string(kPlainArial) + inner + "</font></div>"; }

// The text in what serves the failure message and plays no part in the conversion.
struct HtmlCase {
  const char* what;
  std::string rtf;
  std::string html;
};

class RtfToHtmlOutput : public testing::TestWithParam<HtmlCase> {};

TEST_P(RtfToHtmlOutput, IsTheExpectedFragment) {
  const HtmlCase& c = GetParam();
  EXPECT_EQ(RtfToHtml(c.rtf), c.html) << c.what << "\n" << c.rtf;
}

// A div needs a font table with an entry, or \page. Indents are twips / 15: 720 gives 48, -360
// gives -24 and 1440 gives 96. A font tag that encloses no text is dropped, so \f0\fs20 leaves
// just the styled one. The text of \pntext is replaced by the list item around its paragraph, and
// the next \pard ends that item.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, RtfToHtmlOutput,
    testing::Values(
        HtmlCase{"a size gives a styled font tag; the font-table tag goes as empty",
                 "{\\rtf1\\ansi" ARIAL "\\f0\\fs20 Hello\\par}",
                 "<div><font Style=\"Font: 13px Arial; color:#000000;\">Hello<br /></font></div>"},
        HtmlCase{"without a size the font tag is a plain one", "{\\rtf1\\ansi" ARIAL "\\f0 Hi\\par}",
                 Para("Hi<br />")},
        HtmlCase{"no font table, no div", "{\\rtf1 Hello}", "Hello"},
        HtmlCase{"an empty font table writes no div either", "{\\rtf1{\\fonttbl}\\fs20 x}",
                 "<font Style=\"Font: 13px ; color:#000000;\">x</font>"},
        HtmlCase{"indents in pixels at 96 dpi", "{\\rtf1" ARIAL "\\pard\\li720\\fi-360 x\\par}",
                 "<div  style=\"margin-left:48px;text-indent:-24px;\" >" + std::string(kPlainArial) +
                     "x<br /></font></div>"},
        HtmlCase{"alignment and right indent", "{\\rtf1" ARIAL "\\pard\\qc\\ri1440 x}",
                 "<div align=\"center\"  style=\"margin-right:96px;\" >" + std::string(kPlainArial) + "x</font></div>"},
        HtmlCase{"\\pard without a format opens a bare div", "{\\rtf1" ARIAL "\\f0 a\\par\\pard b}",
                 Para("a<br />") + Para("b")},
        HtmlCase{"\\line ends the paragraph too", "{\\rtf1" ARIAL "\\f0 a\\line b}", Para("a<br />") + Para("b")},
        HtmlCase{"the \\pntext paragraph becomes a list item and its text goes",
                 "{\\rtf1" ARIAL "\\pard{\\pntext 1.\\tab}x\\par\\pard y\\par}",
                 "<li>" + Para("x<br />") + "</li>" + Para("y<br />")},
        HtmlCase{"\\page opens a div", "{\\rtf1 a\\page b}", "a<div>b</div>"}));

INSTANTIATE_TEST_SUITE_P(
    Characters, RtfToHtmlOutput,
    testing::Values(
        HtmlCase{"blanks alternate with &nbsp;", "{\\rtf1 a   b}", "a &nbsp; b"},
        HtmlCase{"markup characters are escaped", "{\\rtf1 \"&<>}", "&quot;&amp;&lt;&gt;"},
        HtmlCase{"bytes above 127 of a charset-0 font", "{\\rtf1 \\'e9\\'80\\'81\\'99\\'b0\\'e0}",
                 "&eacute;&#128;&trade;&trade;&deg;&agrave;"},
        HtmlCase{"a Unicode character drops its fallback", "{\\rtf1 \\u8364?x}", "\xE2\x82\xAC" "x"},
        HtmlCase{"a Unicode character ends a run of blanks", "{\\rtf1 a \\u8364? b}", "a \xE2\x82\xAC b"},
        HtmlCase{"negative Unicode parameters are 16-bit", "{\\rtf1 \\u-3?}", "\xEF\xBF\xBD"},
        HtmlCase{"\\uc0: no fallback to drop", "{\\rtf1\\uc0\\u1055 x}", "\xD0\x9F" "x"},
        HtmlCase{"\\uc2: two fallback bytes", "{\\rtf1\\uc2\\u1055 ab c}", "\xD0\x9F c"},
        HtmlCase{"the \\uc count ends with its group", "{\\rtf1{\\uc0\\u1055}\\u1056 ab}", "\xD0\x9F\xD0\xA0" "b"},
        HtmlCase{"a Unicode character in the font table is no body text",
                 "{\\rtf1{\\fonttbl{\\f0 \\u1055?A;}}\\f0 x}",
                 "<div><font face=\"?A\" color=\"000000\"  >x</font></div>"},
        HtmlCase{"a line end is no fallback", "{\\rtf1\\u1055\r\n?x}", "\xD0\x9F" "x"},
        HtmlCase{"two tabs before one character", "{\\rtf1 a\\tab\\tab b}", "a" + std::string(kTab) + kTab + "b"},
        HtmlCase{"dashes and quote", "{\\rtf1 a\\emdash b\\endash c\\rquote d}", "a&#151;b&#150;c&#39;d"},
        HtmlCase{"control symbols", "{\\rtf1 a\\~b\\-c\\_d\\\\e\\{f\\}g\\|h}", "a&nbsp;b<wbr />c-d\\e{f}gh"},
        HtmlCase{"a zero byte writes nothing", "{\\rtf1 a\\'00b\\u0?c}", "abc"},
        HtmlCase{"CR and LF are no text", "{\\rtf1 a\r\nb}", "ab"}));

// Tags are nested as bold, underline, italic, strike, then position, whatever the order in the
// RTF. To end an outer style the inner ones must close first: \i0 with strike on closes both and
// opens strike again for the y. All the underline kinds lead to the same tag. \plain goes back to
// the first font of the table, here Arial, not to the font used before.
INSTANTIATE_TEST_SUITE_P(
    Styles, RtfToHtmlOutput,
    testing::Values(
        HtmlCase{"a bold group", "{\\rtf1\\ansi" ARIAL "\\f0 {\\b x}y\\par}", Para("<b>x</b>y<br />")},
        HtmlCase{"\\b0 switches off, \\b1 on", "{\\rtf1 \\b x\\b0 y\\b1 z}", "<b>x</b>y<b>z</b>"},
        HtmlCase{"\\i0 and \\strike0", "{\\rtf1 \\i\\strike x\\i0 y\\strike0 z}", "<i><s>x</s></i><s>y</s>z"},
        HtmlCase{"\\ul0 switches underline off", "{\\rtf1 \\ul x\\ul0 y\\ul1 z}", "<u>x</u>y<u>z</u>"},
        HtmlCase{"the underline kinds with 0", "{\\rtf1 \\uldb x\\uldb0 y\\ulwave z\\ulwave0 w}", "<u>x</u>y<u>z</u>w"},
        HtmlCase{"\\ulnone switches underline off, dotted and word underline switch it on",
                 "{\\rtf1 \\ul a\\ulnone b\\uld c\\ulnone d\\ulw e\\ulw0 f}", "<u>a</u>b<u>c</u>d<u>e</u>f"},
        HtmlCase{"vertical position", "{\\rtf1 \\super a\\nosupersub b\\sub c\\sub0 d}", "<sup>a</sup>b<sub>c</sub>d"},
        HtmlCase{"style tags nest in a fixed order", "{\\rtf1 \\i\\b\\strike\\ul\\super x}",
                 "<b><u><i><s><sup>x</sup></s></i></u></b>"},
        HtmlCase{"\\plain returns to the default face",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f1 x\\plain y}",
                 "<div><font face=\"Courier\" color=\"000000\"  >x</font>" + std::string(kPlainArial) +
                     "y</font></div>"},
        HtmlCase{"an unknown font number keeps the face", "{\\rtf1" ARIAL "\\f0 x\\f7 y}", Para("xy")},
        HtmlCase{"a Unicode character takes the pending format", "{\\rtf1 \\b\\u8364?}", "<b>\xE2\x82\xAC</b>"},
        HtmlCase{"a dash in a new paragraph belongs to it", "{\\rtf1" ARIAL "\\f0 a\\par\\emdash b}",
                 Para("a<br />") + Para("&#151;b")}));

// An index outside the colour table leaves the current colour alone, while \cf0 goes back to black
// and \highlight0 takes the background away. At the end of a group size and bold return to their
// outer values but the face does not: y is again 13 pixels and not bold, yet still in Courier. The
// face is escaped in both forms of the tag, since a quote in a font name would otherwise end the
// attribute.
INSTANTIATE_TEST_SUITE_P(
    Tables, RtfToHtmlOutput,
    testing::Values(
        HtmlCase{"text colours", "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x\\cf0 y}",
                 "<font face=\"\" color=\"FF0000\"  >x</font><font face=\"\" color=\"000000\"  >y</font>"},
        HtmlCase{"colour indexes outside the table are ignored",
                 "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x\\cf2 y\\cf-1 z\\cf99999999 w}",
                 "<font face=\"\" color=\"FF0000\"  >xyzw</font>"},
        HtmlCase{"\\cf without a colour table", "{\\rtf1 \\cf3 x}", "x"},
        HtmlCase{"highlight", "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\fs20\\highlight1 x\\highlight0 y\\highlight7 z}",
                 "<font Style=\"Font: 13px ; color:#000000; background-color :#0000FF;\">x</font>"
                 "<font Style=\"Font: 13px ; color:#000000;\">yz</font>"},
        HtmlCase{"the font stays after a group, the rest is restored",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f0\\fs20 a{\\f1\\b\\fs24 x}y}",
                 "<div>" + std::string(kArial13) + "a</font>" +
                     "<font Style=\"Font: 16px Courier; color:#000000;\"><b>x</b></font>"
                     "<font Style=\"Font: 13px Courier; color:#000000;\">y</font></div>"},
        HtmlCase{"an empty font entry has an empty name", "{\\rtf1{\\fonttbl{\\f0;}{\\f1 B;}}\\f1 x}",
                 "<div><font face=\"B\" color=\"000000\"  >x</font></div>"},
        HtmlCase{"a long font name is cut at 33 characters",
                 "{\\rtf1{\\fonttbl{\\f0 Abcdefghijklmnopqrstuvwxyz0123456789XYZ;}}\\f0 x}",
                 "<div><font face=\"Abcdefghijklmnopqrstuvwxyz0123456\" color=\"000000\"  >x</font></div>"},
        HtmlCase{"a face cannot break out of its attribute",
                 "{\\rtf1{\\fonttbl{\\f0 A\"><script>B&;}}\\f0\\fs20 x\\par\\pard\\fs0 y}",
                 "<div><font Style=\"Font: 13px A&quot;&gt;&lt;script&gt;B&amp;; color:#000000;\">x<br /></font></div>"
                 "<div><font face=\"A&quot;&gt;&lt;script&gt;B&amp;\" color=\"000000\"  >y</font></div>"},
        HtmlCase{"unknown and skipped destinations write nothing",
                 "{\\rtf1 a{\\*\\foo x}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}{\\pict\\wmetafile8 0102}"
                 "{\\STYLESHEET y}\\zzz b}",
                 "ab"}));

// The link tag carries the font style itself, so the font tag closes before it and a new one opens
// after it. That tag needs a size; without one the target is dropped and the result text shares a
// plain font tag with what follows. \plain clears the size, which ends the link in the middle of
// its text: nk gets the plain tag, and the size is back after the group.
INSTANTIATE_TEST_SUITE_P(
    Links, RtfToHtmlOutput,
    testing::Values(
        HtmlCase{"a link with a size gets its link tag",
                 "{\\rtf1" ARIAL "\\f0\\fs20 {\\field{\\*\\fldinst{HYPERLINK \"http://x/?a=1&b=2\"}}"
                 "{\\fldrslt{\\ul link}}} after\\par}",
                 "<div><A HREF=\"http://x/?a=1&amp;b=2\"  Style=\"Font: 13px Arial; color:#000000;\"><u>link</u></A>" +
                     std::string(kArial13) + " after<br /></font></div>"},
        HtmlCase{"without a size the result stands in a plain font tag",
                 "{\\rtf1" ARIAL "\\f0 {\\field{\\*\\fldinst{HYPERLINK \"http://x\"}}{\\fldrslt{link}}} after}",
                 "<div><font face=\"Arial\" color=\"000000\">link after</font></div>"},
        HtmlCase{"a target cannot break out of its attribute",
                 "{\\rtf1\\fs20 {\\field{\\*\\fldinst{HYPERLINK \"a'><b>&\"}}{\\fldrslt{x}}}}",
                 "<A HREF=\"a'&gt;&lt;b&gt;&amp;\"  Style=\"Font: 13px ; color:#000000;\">x</A>"},
        HtmlCase{"the link ends with a result group that holds its text directly",
                 "{\\rtf1" ARIAL "\\f0\\fs20 {\\field{\\*\\fldinst{HYPERLINK \"h\"}}{\\fldrslt link}} after}",
                 "<div><A HREF=\"h\"  Style=\"Font: 13px Arial; color:#000000;\">link</A>" + std::string(kArial13) +
                     " after</font></div>"},
        HtmlCase{"\\plain inside a link closes the link element",
                 "{\\rtf1" ARIAL "\\f0\\fs20 {\\field{\\*\\fldinst{HYPERLINK \"h\"}}{\\fldrslt{li\\plain nk}}} x}",
                 "<div><A HREF=\"h\"  Style=\"Font: 13px Arial; color:#000000;\">li</A>" + std::string(kPlainArial) +
                     "nk</font>" + std::string(kArial13) + " x</font></div>"}));

// Like the case above, with a switch for the writer's text mode, in which bytes are read as 1252
// whatever the font's character set.
struct CodePageCase {
  const char* what;
  std::string rtf;
  bool ansiText;
  std::string html;
};

class RtfToHtmlCodePages : public testing::TestWithParam<CodePageCase> {};

TEST_P(RtfToHtmlCodePages, DecodeBytesInTheirFontsCodePage) {
  const CodePageCase& c = GetParam();
  EXPECT_EQ(RtfToHtml(c.rtf, c.ansiText), c.html) << c.what;
}

// Character set 204 is read as code page 1251, where C0 is the Cyrillic capital A, and 128 as 932,
// where 82 A0 together make one character. Bytes belong to the font in force when they were read,
// so they must be converted before a font change or a Unicode character is handled. A font's own
// \fcharset goes before \ansicpg, even when it is 0; the document's page serves fonts without one
// and text before any font.
INSTANTIATE_TEST_SUITE_P(
    Table, RtfToHtmlCodePages,
    testing::Values(
        CodePageCase{"a Cyrillic font", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'e9}", false,
                     "<div><font face=\"Arial\" color=\"000000\"  >\xD0\xB9</font></div>"},
        CodePageCase{"the text mode converts in 1252", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'e9}", true,
                     "<div><font face=\"Arial\" color=\"000000\"  >\xC3\xA9</font></div>"},
        CodePageCase{"converted characters are escaped and blanks alternate",
                     "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}}\\f0 <\\'e9   \\'e9>}", false,
                     "<div><font face=\"A\" color=\"000000\"  >&lt;\xD0\xB9 &nbsp; \xD0\xB9&gt;</font></div>"},
        CodePageCase{"a double-byte font", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS;}}\\f0 \\'82\\'a0}", false,
                     "<div><font face=\"MS\" color=\"000000\"  >\xE3\x81\x82</font></div>"},
        CodePageCase{"bytes before a Unicode character keep their code page",
                     "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}}\\f0 \\'c0\\u1071?}", false,
                     "<div><font face=\"A\" color=\"000000\"  >\xD0\x90\xD0\xAF</font></div>"},
        CodePageCase{"bytes of the old font are converted before the font changes",
                     "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1 B;}}\\f0 \\'c0\\f1\\'e9}", false,
                     "<div><font face=\"A\" color=\"000000\"  >\xD0\x90</font>"
                     "<font face=\"B\" color=\"000000\"  >&eacute;</font></div>"},
        CodePageCase{"a font name in its font's code page",
                     "{\\rtf1{\\fonttbl{\\f0\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb;}}\\f0 x}", false,
                     "<div><font face=\"\xD0\x90\xD1\x80\xD0\xB8\xD0\xB0\xD0\xBB\" color=\"000000\"  >x</font></div>"},
        CodePageCase{"a font without \\fcharset takes the document's code page",
                     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 \\'c0;}}\\f0 \\'c0}", false,
                     "<div><font face=\"\xD0\x90\" color=\"000000\"  >\xD0\x90</font></div>"},
        CodePageCase{"so does text before any font", "{\\rtf1\\ansi\\ansicpg1251 \\'c0}", false, "\xD0\x90"},
        CodePageCase{"\\fcharset0 stays Western in a Cyrillic document",
                     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}}\\f0 \\'c0}", false,
                     "<div><font face=\"A\" color=\"000000\"  >&#192;</font></div>"},
        CodePageCase{"\\ansicpg1252 changes nothing", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 A;}}\\f0 \\'e9}", false,
                     "<div><font face=\"A\" color=\"000000\"  >&eacute;</font></div>"},
        CodePageCase{"an unknown code page changes nothing", "{\\rtf1\\ansi\\ansicpg77777 \\'e9}", false,
                     "&eacute;"}));

TEST(RtfToHtml, TheTerminatorOfAnUnclosedTextWritesNothing) {
  // Without its final brace the text's terminating zero reaches the writer
  // as a text byte; written, it would cut the result before the closing tags.
  EXPECT_EQ(RtfTextToHtml("{\\rtf1 \\b ab"), "<b>ab</b>");
  // No group end comes to close the font and the div, so their closing tags have to come from the
  // end of the conversion.
  EXPECT_EQ(RtfTextToHtml("{\\rtf1" ARIAL "\\f0 ab"), Para("ab"));
}

// A call per nested group or open style could exhaust the stack at this depth.
TEST(RtfToHtml, DeepGroupsAndStylesConvertWithoutRecursion) {
  constexpr int kDepth = 50000;
  std::string rtf = "{\\rtf1 ";
  // Even levels add bold and odd ones italic, so the first two styles to open are bold, then
  // italic.
  for (int i = 0; i < kDepth; ++i) rtf += i % 2 ? "{\\i " : "{\\b ";
  rtf += "x";
  // Both styles go off before the y and come back from the outer group at the brace, so the tags
  // change at level after level on the way out.
  for (int i = 0; i < kDepth; ++i) rtf += "\\i0\\b0 y}";
  rtf += "}";
  std::string html = RtfToHtml(rtf);
  EXPECT_EQ(html.substr(0, 6), "<b><i>");
  EXPECT_NE(html.find('x'), std::string::npos);
  // The last y stands in the outermost of these groups after \i0\b0, so no closing tag follows it.
  EXPECT_EQ(html.back(), 'y');
}

TEST(RtfToHtml, EmptyInputGivesAnEmptyResult) {
  EXPECT_EQ(RtfToHtml(""), "");
  EXPECT_EQ(RtfToHtml("{\\rtf1}"), "");
  CRtfHtmlWriter writer;
  // An unused writer hands out a readable empty string and not a null pointer.
  EXPECT_EQ(writer.GetResultText()[0], 0);
}

// Two documents whose first fonts differ: each writer keeps its own default face.
TEST(RtfToHtml, ThreadConversionsShareNothing) {
  // Font 1 is in neither table. After \plain the face comes from the first font, so a default face
  // shared between writers would show up as a wrong name in the y.
  const std::string docs[2] = {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\f1 x\\plain y}}",
                               "{\\rtf1{\\fonttbl{\\f0 Courier;}}{\\f1 x\\plain y}}"};
  const std::string expected[2] = {RtfToHtml(docs[0]), RtfToHtml(docs[1])};
  // With equal results a mix-up between the threads could not be noticed.
  ASSERT_NE(expected[0], expected[1]);
  std::vector<std::thread> threads;
  // One counter per thread, so no lock is needed; the main thread reads them after the join.
  std::vector<int> failures(8, 0);
  for (int t = 0; t < 8; ++t) {
    // t is taken by value because the loop goes on changing it. The rest is taken by reference and
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      // Thread and round together pick the document, so neighbouring threads start with different
      // ones and each thread alternates between the two.
      for (int i = 0; i < 50; ++i)
        if (RtfToHtml(docs[(t + i) % 2]) != expected[(t + i) % 2]) ++failures[t];
    });
  }
  for (std::thread& th : threads) th.join();
  for (int f : failures) EXPECT_EQ(f, 0);
}

}  // namespace
}  // namespace vl
