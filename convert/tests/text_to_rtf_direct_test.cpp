// Text to RTF with the HTML of the text read straight from its pieces: on
// every test document and sample taken as text, and on texts that test the
// encoder's pieces, in every string mode and host code page, the RTF is
// byte for byte what HtmlToRtf makes of that HTML read as bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "convert/text_to_rtf_direct.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts;
  for (const char* dir : {"samples", "richtext/tests/data", "fuzz/seeds/html_to_text"}) {
    const fs::path folder = fs::path(VL_SOURCE_DIR) / dir;
    if (!fs::exists(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".png") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      texts.push_back(Utf16(bytes.str()));
    }
  }
  for (const char16_t* text : {
           u"a  b   c\r\n  d\re\nf\t\tg \u00a0 h",
           u"<markup> & \"quotes\" '\u00e9\u00e8\u00e0\u00e7\u20ac\u2122\u0439\u65e5\U0001F600",
           u"lone \xD800 high, lone \xDC00 low, end \xD800",
           u"\u00ff\u0080\u009f\x01\x7f control",
           u"", u" ", u"\r\n", u"x",
       })
    texts.emplace_back(text);
  return texts;
}

TEST(TextToRtfDirect, GivesWhatTheHtmlReadAsBytesGives) {
  struct Host {
    int32_t charset;
    uint32_t codePage;
  };
  const std::vector<std::u16string> texts = Texts();
  int compared = 0;
  for (const Host host : {Host{0, 1252}, Host{204, 1251}, Host{128, 932}}) {
    StringService().SetCharset(host.charset);
    StringService().SetCodePage(host.codePage);
    for (const std::u16string& text : texts) {
      for (int32_t stringMode : {0, 1, 2}) {
        ConversionCall composed;
        composed.SetStringMode(stringMode);
        CRefString html = TextToHtml(composed.Object(), -1, text);
        HtmlValue value = HtmlValue::Text(html.View());
        const CRefString expected = HtmlToRtf(composed.Object(), value.Record(), -1);

        ConversionCall direct;
        direct.SetStringMode(stringMode);
        CRefString rtf;
        CRefString held = html;  // the direct reading lets go of its HTML
        ASSERT_TRUE(HtmlToRtfDirect(direct.Object(), held, rtf)) << Utf8(text).substr(0, 80);
        EXPECT_EQ(rtf.ByteView(), expected.ByteView())
            << host.codePage << " mode " << stringMode << ": " << Utf8(text).substr(0, 80);
        EXPECT_EQ(direct.ErrorMessage(), composed.ErrorMessage());
        ++compared;
      }
    }
  }
  StringService().SetCharset(0);
  StringService().SetCodePage(1252);
  EXPECT_GT(compared, 100);
}

TEST(TextToRtfDirect, GivesBackHtmlWithPiecesItDoesNotTake) {
  // No text makes such HTML; any HTML that is not texts and simple tags is
  // left to be read as bytes, and handed back as it came.
  for (const char16_t* html : {u"a<p class=x>b</p>", u"a<!-- c -->b", u"x > y", u"a<br />b>c",
                               u"<b<br />", u"a<", u"a<br>b"}) {
    ConversionCall call;
    call.SetStringMode(0);
    CRefString held;
    ASSERT_EQ(held.Assign(html), 0u);
    CRefString rtf;
    EXPECT_FALSE(HtmlToRtfDirect(call.Object(), held, rtf)) << Utf8(std::u16string_view(html));
    EXPECT_EQ(held.View(), std::u16string_view(html));
    EXPECT_EQ(rtf.ByteLength(), 0u);
  }
}

}  // namespace
}  // namespace vl::test
