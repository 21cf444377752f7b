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
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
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
