// Whole documents through the writer: the texts it joins, the tags it makes
// once and uses again, and long texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rtf_html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

namespace fs = std::filesystem;
using test::Convert;
using test::RtfToHtml;

// The writer with every piece as a node of its own, the way the tree was
// first filled: texts are neither collected into runs nor joined.
class PiecewiseWriter : public CRtfHtmlWriter {
 public:
  // Pending bytes came earlier in the document, so they must reach the tree before this text or
  // the two would change places. Null or empty text adds no node and still counts as success; 0 is
  // returned only when the tree refuses the text.
  int32_t WriteText(const char16_t* text) override {
    FlushPendingBytes();
    if (text != nullptr && text[0] != 0 && !tree.AddMarkup(text)) return 0;
    return 1;
  }
};

// Opened as binary so that line ends and zero bytes arrive unchanged. A file that can't be opened
// gives an empty string, not an error.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A folder that does not exist is skipped, so the list can be empty and a caller that depends on
// it has to check. Subfolders are not entered, and the order of the files is not fixed.
std::vector<fs::path> Documents() {
  std::vector<fs::path> files;
  for (const char* dir : {"richtext/tests/data", "fuzz/seeds/rtf_to_html"}) {
    const fs::path folder = fs::path(VL_SOURCE_DIR) / dir;
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

TEST(RtfHtmlDocuments, JoinedTextsGiveTheHtmlOfPiecesOfTheirOwn) {
  const std::vector<fs::path> files = Documents();
  // Without this check the loop would pass without comparing anything when neither folder is
  // found.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string rtf = ReadFile(file);
    for (int ansi = 0; ansi < 2; ++ansi) {
      // Both writers are made anew for each file and text mode, so no open tag or collected text
      // carries over from one conversion to the next.
      CRtfHtmlWriter joined;
      PiecewiseWriter piecewise;
      joined.SetAnsiText(ansi);
      piecewise.SetAnsiText(ansi);
      EXPECT_EQ(Convert(rtf, joined).html, Convert(rtf, piecewise).html) << file << " text mode " << ansi;
    }
  }
}

// The writer without its runs: a derived class gets the text byte by byte.
class PerCharWriter : public CRtfHtmlWriter {};

TEST(RtfHtmlDocuments, TextRunsGiveTheHtmlOfTextByteByByte) {
  // The document files are an extra here: the texts added below are compared even if no folder is
  // found.
  std::vector<std::string> texts;
  for (const fs::path& file : Documents()) texts.push_back(ReadFile(file));
  // What changes the written form within a run of text: blanks in a row,
  // line ends, zero bytes, entities, bytes above 127, \u fallbacks, tabs,
  // fonts whose bytes are collected, paragraph ends and format changes.
  const char* const kHead = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Cyr;}}";
  for (const char* body : {
           "a   b    c\r\n  d \r\n\r\n e",
           "x\x00y&z<w>\"q\x81\x99\xb0\xe0\xe9\xff end",
           "\\u8364?abc\\uc2\\u8364??def{\\uc0\\u20320 gh}",
           "\\tab\\tab text\\par more\\line  after\\pard\\qc centred",
           "\\f1 \xc0\xc1 latin \\f0 back   to\\'e9 arial",
           "{\\b bold  run}{\\i\\fs30 big   italic}plain {\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt\\fs20 link   text}} after",
       })
    texts.push_back(std::string(kHead) + body + "}");
  // A blank at index 0, 7, 14 and so on, with six letters between them. The head ends in a brace,
  // so the first blank is text and not the delimiter of a control word.
  std::string longText(20000, 'a');
  for (size_t i = 0; i < longText.size(); i += 7) longText[i] = ' ';
  texts.push_back(std::string(kHead) + longText + "}");
  // Every byte that stands for itself in RTF text, zeros and line ends
  // among them, in runs longer than the writer's blocks.
  std::string everyByte;
  // Backslash and braces are left out because they would be read as RTF syntax. That leaves 253
  // values; the middle round writes each three times, so blanks, line ends and zeros also occur in
  // a row, 1265 bytes in all.
  for (int round = 0; round < 3; ++round)
    for (int b = 0; b < 256; ++b)
      if (b != '\\' && b != '{' && b != '}') everyByte.append(round == 1 ? 3 : 1, static_cast<char>(b));
  // Joined as std::string, whose length is kept apart from its contents, so the zeros do not cut
  // the text.
  texts.push_back(std::string(kHead) + everyByte + std::string(700, 'p') + "}");
  for (const std::string& rtf : texts) {
    for (int ansi = 0; ansi < 2; ++ansi) {
      CRtfHtmlWriter runs;
      PerCharWriter chars;
      runs.SetAnsiText(ansi);
      chars.SetAnsiText(ansi);
      const test::Conversion a = Convert(rtf, runs);
      const test::Conversion b = Convert(rtf, chars);
      // The result of the run is compared as well as the HTML, so a conversion that fails in one
      // way of writing and not in the other is noticed. The text is cut to 200 bytes to keep the
      // message short.
      EXPECT_EQ(a.run, b.run) << rtf.substr(0, 200);
      EXPECT_EQ(a.html, b.html) << rtf.substr(0, 200) << " text mode " << ansi;
    }
  }
}

// One RTF document and the exact HTML it must give, doubled blanks in the tags included; what
// appears only in the failure message.
struct DocumentCase {
  const char* what;
  std::string rtf;
  std::string html;
};

class RtfHtmlFormatsMetAgain : public testing::TestWithParam<DocumentCase> {};

// Going back to an earlier format must write the same tag as the first time, but a new tag is due
// only if its written form differs. Two fonts both named Arial leave "xyzw" in one element, while
// the colour 000001 must not be taken for black. A link's target counts too: u1, u2 and u1 again
// each get their own HREF under the same style.
TEST_P(RtfHtmlFormatsMetAgain, WriteTheirTagsAsBefore) {
  const DocumentCase& c = GetParam();
  EXPECT_EQ(RtfToHtml(c.rtf), c.html) << c.what;
}

// Sizes are half-points turned into pixels at 96 per inch, times 2/3 and cut towards zero: 20
// gives 13, 24 gives 16, -20 gives -13. Indents are twips, 15 to a pixel: -1440 gives -96 and -360
// gives -24. The huge values, 2147483647 to 1431655764 px and to 143165576 px, fail if a step in
// between overflows 32 bits. After \plain there is no size, so the tag has face and color
// attributes in place of a style.
INSTANTIATE_TEST_SUITE_P(
    Table, RtfHtmlFormatsMetAgain,
    testing::Values(
        DocumentCase{
            "faces, sizes, colours and backgrounds left and met again",
            "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue1;}"
            "\\f0\\fs20 a\\f1 b\\f0 c\\cf1 d\\cf0 e\\fs24 f\\fs20 g\\highlight1 h\\highlight0 i"
            "\\cf2 j\\plain k\\fs20 l}",
            "<div><font Style=\"Font: 13px Arial; color:#000000;\">a</font>"
            "<font Style=\"Font: 13px Courier; color:#000000;\">b</font>"
            "<font Style=\"Font: 13px Arial; color:#000000;\">c</font>"
            "<font Style=\"Font: 13px Arial; color:#FF0000;\">d</font>"
            "<font Style=\"Font: 13px Arial; color:#000000;\">e</font>"
            "<font Style=\"Font: 16px Arial; color:#000000;\">f</font>"
            "<font Style=\"Font: 13px Arial; color:#000000;\">g</font>"
            "<font Style=\"Font: 13px Arial; color:#000000; background-color :#FF0000;\">h</font>"
            "<font Style=\"Font: 13px Arial; color:#000000;\">i</font>"
            "<font Style=\"Font: 13px Arial; color:#000001;\">j</font>"
            "<font face=\"Arial\" color=\"000000\"  >k</font>"
            "<font Style=\"Font: 13px Arial; color:#000000;\">l</font></div>"},
        DocumentCase{"two fonts of one name and the default face are one face",
                     "{\\rtf1\\plain{\\fonttbl{\\f0 Arial;}{\\f1 Arial;}}x\\f1 y\\f0 z\\plain w}",
                     "<div><font face=\"Arial\" color=\"000000\"  >xyzw</font></div>"},
        DocumentCase{"negative and huge indents",
                     "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0\\pard\\li-1440\\fi-360\\ri2147483647 x\\par"
                     "\\pard\\li2147483647 y\\par\\pard\\qj\\fi0 z}",
                     "<div  style=\"margin-left:-96px;margin-right:143165576px;text-indent:-24px;\" >"
                     "<font face=\"A\" color=\"000000\"  >x<br /></font></div>"
                     "<div  style=\"margin-left:143165576px;\" >"
                     "<font face=\"A\" color=\"000000\"  >y<br /></font></div>"
                     "<div align=\"justify\"  style=\"text-indent:0px;\" >"
                     "<font face=\"A\" color=\"000000\"  >z</font></div>"},
        DocumentCase{"links are made for their own target each time",
                     "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0\\fs20 {\\field{\\*\\fldinst{HYPERLINK \"u1\"}}{\\fldrslt x}} y "
                     "{\\field{\\*\\fldinst{HYPERLINK \"u2\"}}{\\fldrslt z}} {\\field{\\*\\fldinst{HYPERLINK \"u1\"}}"
                     "{\\fldrslt w}}}",
                     "<div><A HREF=\"u1\"  Style=\"Font: 13px A; color:#000000;\">x</A>"
                     "<font Style=\"Font: 13px A; color:#000000;\"> y </font>"
                     "<A HREF=\"u2\"  Style=\"Font: 13px A; color:#000000;\">z</A>"
                     "<font Style=\"Font: 13px A; color:#000000;\"> </font>"
                     "<A HREF=\"u1\"  Style=\"Font: 13px A; color:#000000;\">w</A></div>"},
        DocumentCase{"negative and huge sizes",
                     "{\\rtf1\\fs20 \\ansi\\ansicpg1251{\\fonttbl{\\f0 A;}}\\f0 a\\fs-20 b\\fs2147483647 c\\cf0 d}",
                     "<div><font Style=\"Font: 13px A; color:#000000;\">a</font>"
                     "<font Style=\"Font: -13px A; color:#000000;\">b</font>"
                     "<font Style=\"Font: 1431655764px A; color:#000000;\">cd</font></div>"},
        DocumentCase{"the default face written before the font table named it",
                     "{\\rtf1\\plain\\fs20 a{\\fonttbl{\\f0 B;}}\\plain\\fs20 c\\f0 d}",
                     "<font Style=\"Font: 13px ; color:#000000;\">a<div>"
                     "<font Style=\"Font: 13px B; color:#000000;\">cd</font></div></font>"}));

// Three stretches of 150000 letters, the middle one bold, so a long text is also met right after a
// tag opens and closes. The letters run through the alphabet, so a block that is lost, doubled or
// out of place shows up where a single repeated letter might hide it. The blank after \f0 and \b
// ends the control word and is not part of the text.
TEST(RtfHtmlDocuments, LongTextsStayWhole) {
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 ";
  std::string text;
  for (int i = 0; i < 150000; ++i) text += static_cast<char>('a' + i % 26);
  rtf += text + "{\\b " + text + "}" + text + "}";
  EXPECT_EQ(RtfToHtml(rtf), "<div><font face=\"A\" color=\"000000\"  >" + text + "<b>" + text + "</b>" + text +
                                "</font></div>");
}

// The first blank is written plain, the second as an entity, and so on, so the last of the 9001,
// at index 9000, is plain again. Whether the previous blank was plain has to be remembered when a
// run is written in several blocks. With no font table or format in the document, the text comes
// out without tags around it.
TEST(RtfHtmlDocuments, BlanksAlternateAcrossLongRuns) {
  const std::string blanks(9001, ' ');
  std::string expected;
  for (size_t i = 0; i < blanks.size(); ++i) expected += i % 2 ? "&nbsp;" : " ";
  EXPECT_EQ(RtfToHtml("{\\rtf1 a" + blanks + "b}"), "a" + expected + "b");
}

}  // namespace
}  // namespace vl
