// Zero bytes inside the texts the host hands to the conversions: the whole
// text is read (the host string's own length), binary picture data keeps
// the rest of the document, and a zero elsewhere writes nothing.
#include <gtest/gtest.h>

#include <string>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using namespace std::string_literals;

struct ZeroCase {
  const char* what;
  hostabi::LanguageEntryFn entry;
  std::string input;     // bytes: RTF in 1252, plain text as UTF-8
  std::string expected;  // a piece the result holds (UTF-8 for texts)
};

class ZeroBytes : public testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroBytes, DoNotCutTheText) {
  const ZeroCase& c = GetParam();
  {
    ConversionCall call;
    const bool rtf = c.entry == &LangRtfToHtml;
    call.Text(rtf ? Widened1252(c.input) : Utf16(c.input));
    const auto& r = call.Run(c.entry);
    const std::string result = c.entry == &LangTextToRtf ? r.bytes : Utf8(r.text);
    EXPECT_NE(result.find(c.expected), std::string::npos) << c.what << "\n" << result;
    EXPECT_EQ(result.find('\0'), std::string::npos) << c.what;
    EXPECT_EQ(call.ErrorLevel(), CXError::kLevelNoError);
  }
  EXPECT_EQ(LiveBuffers(), 0);
}

// A picture in binary form, as the export writes its metafiles: zeros, and
// a closing brace that is data.
const std::string kBinaryPicture = "{\\pict\\wmetafile8\\picw10\\pich10\\bin6 \x01\0\0}\0\x7f}"s;

INSTANTIATE_TEST_SUITE_P(
    Conversions, ZeroBytes,
    testing::Values(
        ZeroCase{"RTF to HTML after a binary picture", &LangRtfToHtml,
                 "{\\rtf1 before" + kBinaryPicture + "after\\par last}", "beforeafter<br />"},
        ZeroCase{"the paragraph after the picture too", &LangRtfToHtml,
                 "{\\rtf1 before" + kBinaryPicture + "after\\par last}", "last"},
        ZeroCase{"a zero outside picture data is ignored", &LangRtfToHtml, "{\\rtf1 a\0b}"s, "ab"},
        ZeroCase{"plain text to HTML reads past a zero", &LangTextToHtml, "a\0b<c"s, "ab&lt;c"},
        ZeroCase{"plain text to RTF reads past a zero", &LangTextToRtf, "a\0b c"s, "ab c"}));

// The text value of RTF to text, which the entry releases once handed over,
// read from the worker.
TEST(ZeroBytesTest, RtfToTextKeepsWhatFollowsABinaryPicture) {
  const std::u16string rtf = Widened1252("{\\rtf1 before" + kBinaryPicture + "after\\par last}");
  {
    HostValue value;
    RtfToText(nullptr, rtf, value);
    const char16_t* text = nullptr;
    value.GetWideText(&text);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Utf8(std::u16string_view(text)), "beforeafter\r\nlast");
  }
  EXPECT_EQ(LiveBuffers(), 0);
}

}  // namespace
}  // namespace vl::test
