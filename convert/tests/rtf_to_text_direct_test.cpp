// RTF to text without the HTML text in between: on every test document and
// on the texts that test the writing of the HTML's bytes, in UTF-8 and in
// other code pages, the direct reading gives what RtfToHtml read back by
// HtmlToText gives, error included.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/html_tag_tree_reader.h"
#include "convert/html_tag_tree_text.h"
#include "convert/rtf_to_text_direct.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Documents() {
  std::vector<std::string> texts;
  for (const char* dir : {"samples", "richtext/tests/data", "fuzz/seeds/rtf_to_html", "fuzz/seeds/rtf_copy"}) {
    const fs::path folder = fs::path(VL_SOURCE_DIR) / dir;
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".rtf") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      texts.push_back(bytes.str());
    }
  }
  // What the byte writing must give as the code-page conversion does:
  // characters of two, three and four bytes, lone surrogates (one at the
  // very end), a pair cut by a format change, and texts that are no RTF
  // or stop the parse.
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  for (const char* body : {
           "caf\\'e9 \\u1081? \\u26085? \\u-10179?\\u-8704? \\u8364? \\u1081? \\u12371? end\\par",
           "lone \\u-10179? high, lone \\u-8704? low, \\u-10179?{\\b\\u-8704?} cut\\par",
           "a  b   c\\tab d\\line e {\\field{\\*\\fldinst HYPERLINK \"http://x/?a=1&b=2\"}{\\fldrslt\\fs24 l}}\\par",
           "{\\pntext 1.}list item\\par\\pard\\qc centred\\par \\u-10179?",
       })
    texts.push_back(head + body + "}");
  texts.push_back("not RTF at all");
  texts.push_back(head + "\\" + std::string(40, 'x') + " stops}");
  texts.push_back("");
  return texts;
}

struct Outcome {
  std::string text;
  uint32_t errorLevel;
  std::string error;
};

Outcome Composition(ConversionCall& call, const std::u16string& rtf) {
  IComponentObject* context = call.Object();
  CRefString html = RtfToHtml(context, rtf);
  HtmlValue value = HtmlValue::Text(html.View());
  CRefString text = HtmlToText(context, value.Record(), -1, true);
  return {Utf8(text), call.ErrorLevel(), call.ErrorMessage()};
}

TEST(RtfToTextDirect, GivesWhatTheHtmlReadBackGives) {
  int compared = 0;
  int tagTreeText = 0;
  int fromTree = 0;
  int bytes = 0;
  int declined[5] = {};
  for (const std::string& rtf : Documents()) {
    const std::u16string wide = Widened1252(rtf);
    for (int32_t textMode : {0, 1}) {
      // String mode 0: UTF-16 HTML is read as UTF-8.
      ConversionCall composed;
      composed.SetStringMode(0);
      composed.SetTextMode(textMode);
      const Outcome expected = Composition(composed, wide);
      ConversionCall direct;
      direct.SetStringMode(0);
      direct.SetTextMode(textMode);
      CRefString text;
      RtfTextReading reading = RtfTextReading::kNone;
      TagTreeTextDecline why = TagTreeTextDecline::kNone;
      ASSERT_EQ(RtfToTextDirect(direct.Object(), wide, text, &reading, &why), RtfTextFallback::kNone)
          << rtf.substr(0, 120);
      ++declined[static_cast<int>(why)];
      tagTreeText += reading == RtfTextReading::kTagTreeText;
      fromTree += reading == RtfTextReading::kTree;
      bytes += reading == RtfTextReading::kBytes;
      EXPECT_EQ(Utf8(text), expected.text) << rtf.substr(0, 120);
      EXPECT_EQ(direct.ErrorLevel(), expected.errorLevel) << rtf.substr(0, 120);
      EXPECT_EQ(direct.ErrorMessage(), expected.error) << rtf.substr(0, 120);
      // The parser's tree built from the tag tree gives the same.
      ConversionCall fromParserTree;
      fromParserTree.SetStringMode(0);
      fromParserTree.SetTextMode(textMode);
      CRefString treeText;
      ASSERT_EQ(RtfToTextDirect(fromParserTree.Object(), wide, treeText, nullptr, nullptr, RtfTextStart::kParserTree),
                RtfTextFallback::kNone);
      EXPECT_EQ(Utf8(treeText), expected.text) << rtf.substr(0, 120);
      EXPECT_EQ(fromParserTree.ErrorMessage(), expected.error) << rtf.substr(0, 120);
      ++compared;
    }
  }
  EXPECT_GT(compared, 40);
  // Every document that has HTML is read from the tag tree, none as bytes;
  // most have their text written from it without the parser's tree.
  EXPECT_EQ(bytes, 0);
  EXPECT_GT(tagTreeText, compared / 2);
  std::printf("%d readings: %d text from the tag tree, %d parser's tree (declined: %d tag, %d tag syntax, "
              "%d text, %d case transform)\n",
              compared, tagTreeText, fromTree, declined[1], declined[2], declined[3], declined[4]);
}

TEST(RtfToTextDirect, PiecesTheTreeReaderDoesNotTakeAreReadAsBytes) {
  // A line end in a face name stands in an attribute value of the HTML,
  // where the scanner drops what came before it: the bytes are parsed, as
  // the composition parses them.
  for (const char* rtf : {"{\\rtf1{\\fonttbl{\\f0 A\\'0aB;}}\\f0 x\\par}",
                          "{\\rtf1{\\fonttbl{\\f0 A\\'0a\\'e9;}}\\f0 caf\\'e9 {\\b x}\\par}"}) {
    const std::u16string wide = Widened1252(rtf);
    ConversionCall composed;
    composed.SetStringMode(0);
    const Outcome expected = Composition(composed, wide);
    ConversionCall direct;
    direct.SetStringMode(0);
    CRefString text;
    RtfTextReading reading = RtfTextReading::kNone;
    ASSERT_EQ(RtfToTextDirect(direct.Object(), wide, text, &reading), RtfTextFallback::kNone);
    EXPECT_EQ(reading, RtfTextReading::kBytes) << rtf;
    EXPECT_EQ(Utf8(text), expected.text) << rtf;
    EXPECT_EQ(direct.ErrorMessage(), expected.error) << rtf;
  }
}

TEST(RtfToTextDirect, ACaseTransformInAStyleIsReadFromTheParsersTree) {
  // A face name that asks for a case transform, in the STYLE of a sized
  // font tag: the text writer of the tag tree does not apply transforms.
  const std::u16string rtf = Widened1252("{\\rtf1{\\fonttbl{\\f0 uppercase;}}\\f0\\fs24 small text\\par}");
  ConversionCall composed;
  composed.SetStringMode(0);
  const Outcome expected = Composition(composed, rtf);
  ConversionCall direct;
  direct.SetStringMode(0);
  CRefString text;
  RtfTextReading reading = RtfTextReading::kNone;
  TagTreeTextDecline why = TagTreeTextDecline::kNone;
  ASSERT_EQ(RtfToTextDirect(direct.Object(), rtf, text, &reading, &why), RtfTextFallback::kNone);
  EXPECT_EQ(why, TagTreeTextDecline::kCaseTransform);
  EXPECT_EQ(reading, RtfTextReading::kTree);
  EXPECT_EQ(Utf8(text), expected.text);
  EXPECT_EQ(Utf8(text), "SMALL TEXT");
}

// The text of a tag tree made of these pieces, tidied as the writer tidies
// it, as the text writer of the parser's tree built from it writes it.
std::string TextFromParserTree(const CHtmlTagTree& tree, uint32_t codePage) {
  CHTMLParser parser(nullptr, nullptr);
  parser.SetCodePageFixed(true);
  parser.BeginTree(static_cast<int32_t>(codePage));
  CHtmlTagTreeReader reader(tree, parser, codePage);
  EXPECT_TRUE(reader.Read());
  CRefString text;
  EXPECT_TRUE(parser.ConvertToText(text, -1, u"\t", 2));
  return Utf8(text);
}

struct TreeCase {
  std::vector<std::u16string> pieces;
  TagTreeTextDecline declined;  // in every page
  bool declinedInUtf8 = false;  // declined in UTF-8 only (a byte-order mark)
};

TEST(RtfToTextDirect, TheTagTreeTextIsWhatTheParsersTreeGives) {
  const std::u16string zero(u"a\0b", 3);
  const TreeCase cases[] = {
      // Line breaks of DIV and BR, and their conditions on the neighbours.
      {{u"<div>", u"a", u"</div>", u"<div>", u"b", u"</div>", u"c"}, TagTreeTextDecline::kNone},
      {{u"<div>", u"<div>", u"x", u"</div>", u"</div>", u"y", u"<div>", u"<div>", u"z"}, TagTreeTextDecline::kNone},
      {{u"a", u"<br />", u"<div>", u"b", u"</div>", u"<br />", u"<br />", u"c"}, TagTreeTextDecline::kNone},
      {{u"<div>", u"a", u"<br />", u"</div>", u"<div>", u"<br />", u"</div>", u"<div>", u"b<br />", u"</div>"},
       TagTreeTextDecline::kNone},
      {{u"<div>", u"<font face=\"Arial\" >", u"</font>", u"<div>", u"x", u"</div>", u"</div>"},
       TagTreeTextDecline::kNone},
      // List items, inline elements, links.
      {{u"<li>", u"<div>", u"item", u"</div>", u"</li>", u"<li>", u"x", u"<br />", u"</li>", u"y"},
       TagTreeTextDecline::kNone},
      {{u"<div>", u"<font face=\"Arial\" color=\"000000\"  >", u"<b>", u"bold ", u"</b>", u"<i>", u" it",
        u"</i>", u"<u>", u"u", u"</u>", u"<s>", u"s", u"</s>", u"<sup>", u"2", u"</sup>", u"<sub>", u"3", u"</sub>",
        u"</font>", u"<A HREF=\"http://x/?a=1&amp;b\"  Style=\"Font: 16px Arial; color:#000000;\">", u"link",
        u"</A>", u"</div>"},
       TagTreeTextDecline::kNone},
      // White space, blanks owed from one text to the next, references.
      {{u"<div>", u"  a  ", u"<b>", u" b ", u"</b>", u"c&nbsp; d\t\r\n", u"</div>", u" e ", u"<br />", u" f"},
       TagTreeTextDecline::kNone},
      {{u"&nbsp;x&nbsp;&lt;&#233;&eacute;&#x1F600;&#151;&amp;&#; &#0;&#55296;"}, TagTreeTextDecline::kNone},
      // WBR, which the parser keeps open.
      {{u"<div>", u"ab", u"<wbr />", u"cd", u"<div>", u"x", u"</div>", u"<wbr />", u"</div>", u"<div>", u"y",
        u"</div>"},
       TagTreeTextDecline::kNone},
      {{u"<div>", u"a", u"<wbr />", u"<div>", u"b", u"<wbr />", u"</div>", u"</div>", u"<wbr />", u"<div>", u"c",
        u"</div>", u"<br />", u"<div>", u"d"},
       TagTreeTextDecline::kNone},
      // Characters beyond ASCII, a pair cut by a tag, a pair joined where an
      // empty element was taken out, lone surrogates.
      {{u"<div>", u"caf\u00e9 \u65e5\u672c \U0001F600 \u0439 \u20ac", u"</div>"}, TagTreeTextDecline::kNone},
      {{u"a\xD83D", u"<b>", u"\xDE00", u"</b>", u"c\xD83D", u"<i>", u"</i>", u"\xDE00" u"d \xDC00"},
       TagTreeTextDecline::kNone},
      {{u"<font face=\"\u65e5\u672c\" color=\"000000\"  >", u"\u00e9", u"</font>"}, TagTreeTextDecline::kNone},
      // What the text writer of the tag tree is not made for.
      {{u"<p>", u"x", u"</p>"}, TagTreeTextDecline::kTag},
      {{u"a", u"<hr />", u"b"}, TagTreeTextDecline::kTag},
      {{u"<div />", u"b"}, TagTreeTextDecline::kTag},
      {{u"<div align=right>", u"x", u"</div>"}, TagTreeTextDecline::kTagSyntax},
      {{u"<font face=\"a\nb\">", u"x", u"</font>"}, TagTreeTextDecline::kTagSyntax},
      {{u"<div>", u"a>b", u"</div>"}, TagTreeTextDecline::kText},
      {{u"<div>", zero, u"</div>"}, TagTreeTextDecline::kText},
      {{u"\uFEFFx", u"<br />"}, TagTreeTextDecline::kNone, true},
      {{u"<font Style=\"Font: 16px uppercase; color:#000000;\">", u"x", u"</font>"},
       TagTreeTextDecline::kCaseTransform},
  };
  int index = 0;
  for (const TreeCase& c : cases) {
    CHtmlTagTree tree;
    for (const std::u16string& piece : c.pieces)
      ASSERT_TRUE(tree.AppendMarkup(piece.data(), static_cast<int32_t>(piece.size())));
    tree.RemoveEmptyElements(tree.Root());
    tree.MergeSiblings(tree.Root());
    // The HTML's bytes in UTF-8 or in a page of their own, widened in the
    // host's page (the same one, or another).
    for (const auto& [hostPage, codePage] : {std::pair{1252u, 65001u}, std::pair{1252u, 1252u}, std::pair{1252u, 932u},
                                            std::pair{932u, 65001u}, std::pair{932u, 932u}, std::pair{1251u, 1251u}}) {
      StringService().SetCodePage(hostPage);
      CHtmlTagTreeText writer(tree, codePage);
      CRefString text;
      const bool written = writer.Write(text);
      const TagTreeTextDecline expected =
          c.declinedInUtf8 && codePage == 65001 ? TagTreeTextDecline::kText : c.declined;
      EXPECT_EQ(writer.Declined(), expected) << index << " " << hostPage << " " << codePage;
      EXPECT_EQ(written, expected == TagTreeTextDecline::kNone) << index << " " << hostPage << " " << codePage;
      if (written) {
        EXPECT_EQ(Utf8(text), TextFromParserTree(tree, codePage)) << index << " " << hostPage << " " << codePage;
      }
    }
    ++index;
  }
  StringService().SetCodePage(1252);
}

TEST(RtfToTextDirect, ReadsOtherCodePagesAsTheCompositionDoes) {
  // In string modes 1 and 2 the HTML text is read in the page of the
  // host's character set, with what that page cannot hold as "&#N;".
  struct Host {
    int32_t charset;
    uint32_t codePage;
  };
  const std::vector<std::string> documents = Documents();
  for (const Host host : {Host{0, 1252}, Host{204, 1251}, Host{128, 932}}) {
    StringService().SetCharset(host.charset);
    StringService().SetCodePage(host.codePage);
    for (const std::string& rtf : documents) {
      const std::u16string wide = Widened1252(rtf);
      for (int32_t stringMode : {1, 2}) {
        ConversionCall composed;
        composed.SetStringMode(stringMode);
        const Outcome expected = Composition(composed, wide);
        ConversionCall direct;
        direct.SetStringMode(stringMode);
        CRefString text;
        ASSERT_EQ(RtfToTextDirect(direct.Object(), wide, text), RtfTextFallback::kNone);
        EXPECT_EQ(Utf8(text), expected.text) << host.codePage << " " << rtf.substr(0, 120);
        EXPECT_EQ(direct.ErrorMessage(), expected.error) << host.codePage << " " << rtf.substr(0, 120);
      }
      // Without a host to ask, the same.
      CRefString html = RtfToHtml(nullptr, wide);
      HtmlValue value = HtmlValue::Text(html.View());
      const std::string expected = Utf8(HtmlToText(nullptr, value.Record(), -1, true));
      CRefString text;
      ASSERT_EQ(RtfToTextDirect(nullptr, wide, text), RtfTextFallback::kNone);
      EXPECT_EQ(Utf8(text), expected) << host.codePage << " " << rtf.substr(0, 120);
    }
  }
  StringService().SetCharset(0);
  StringService().SetCodePage(1252);
}

TEST(RtfToTextDirect, TheWorkerGivesTheCompositionsTextInEveryStringMode) {
  const std::u16string rtf = Widened1252("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 caf\\'e9 \\u26085? x\\par}");
  for (int32_t stringMode : {0, 1, 2}) {
    ConversionCall composed;
    composed.SetStringMode(stringMode);
    const Outcome expected = Composition(composed, rtf);
    ConversionCall call;
    call.SetStringMode(stringMode);
    HostValue value;
    RtfToText(call.Object(), rtf, value);
    const char16_t* text = nullptr;
    value.GetWideText(&text);
    EXPECT_EQ(Utf8(std::u16string_view(text ? text : u"")), expected.text) << stringMode;
  }
}

}  // namespace
}  // namespace vl::test
