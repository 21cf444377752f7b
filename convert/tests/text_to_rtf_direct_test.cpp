// Text to RTF written straight from the text, and with the HTML of the
// text read straight from its pieces: on every test document and sample
// taken as text, and on texts that test the encoder's and the writer's
// pieces, in every string mode and host code page, the RTF is byte for byte
// what HtmlToRtf makes of that HTML read as bytes. Pages and characters
// the straight writing does not read are left to the composition.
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
           // Blanks at the ends of lines, blanks written as such around
           // dropped characters, tabs at the ends, escapes.
           u" lead\ntrail \n\ttab\t\n  two\n   \n{\\}\\par{}\n\x01\x02\n\r\r\n\n\v&&&",
           u"a \x01 b\x7f  \x02  c \x03\r\n \x03 ",
           // U+00A0 and U+0097 written as themselves (hosts whose page
           // holds them), in lines with and without a reference, before
           // and after it.
           u"\u00a0a \u00a0\r\n\u00a0x&y\u00a0\n\u00a0z\u0097 \u00a0\n\u0097\u00a0 \u00a0  w",
           u"\u00a0\u00e9\u00a0\t\n\u00a0\U0001F600\u00a0\n\u00a0\u65e5\u00a0<",
           // Runs beyond ASCII across line ends and escapes.
           u"\u65e5\u672c\n\u8a9e\u00e9{\u0439}\u20ac\\\u00ff\t\u0153",
           u"\x01\x02", u"\uFFFD\uFFFE\uFEFF", u"\xDBFF\xDFFF\xDFFF\xDBFF",
       })
    texts.emplace_back(text);
  // Zeros inside: the encoder writes nothing for them.
  texts.emplace_back(u"a \0 b\0\0  c\0\r\0\n", 14);
  texts.emplace_back(u"\0 \0", 3);
  // A long text of many lines and pieces.
  std::u16string lines;
  for (int i = 0; lines.size() < 200000; ++i) {
    lines += u"Line \u65e5\u672c ";
    lines += static_cast<char16_t>(u'a' + i % 26);
    lines += i % 3 ? u"  & \u00a0\"x\"\t{}\r\n" : u"\u00e9\u20ac  \n";
  }
  texts.push_back(lines);
  return texts;
}

struct Host {
  int32_t charset;
  uint32_t codePage;
};

// The hosts compared: pages that agree, character sets of other pages,
// UTF-8 as the host's page or as its character set.
constexpr Host kHosts[] = {{0, 1252},   {204, 1251}, {128, 932},   {204, 1252},
                           {128, 1252}, {0, 65001},  {65001, 1252}, {0, 932}};

// HtmlToRtf of TextToHtml of the text, in that string mode.
CRefString Composed(const std::u16string& text, int32_t stringMode, std::string& error) {
  ConversionCall composed;
  composed.SetStringMode(stringMode);
  CRefString html = TextToHtml(composed.Object(), -1, text);
  HtmlValue value = HtmlValue::Text(html.View());
  CRefString rtf = HtmlToRtf(composed.Object(), value.Record(), -1);
  error = composed.ErrorMessage();
  return rtf;
}

void SetHost(const Host& host) {
  StringService().SetCharset(host.charset);
  StringService().SetCodePage(host.codePage);
}

TEST(TextToRtfDirect, WritesWhatTheCompositionWrites) {
  const std::vector<std::u16string> texts = Texts();
  int written = 0;
  for (const Host& host : kHosts) {
    SetHost(host);
    for (const std::u16string& text : texts) {
      for (int32_t stringMode : {0, 1, 2}) {
        std::string error;
        const CRefString expected = Composed(text, stringMode, error);
        ConversionCall direct;
        direct.SetStringMode(stringMode);
        CRefString rtf;
        const TextRtfFallback fallback = TextToRtfDirect(direct.Object(), text, rtf);
        // With UTF-8 as the character set, U+FEFF is written as itself:
        // the parser would pass over its bytes at the start.
        const bool mark = host.charset == 65001 && text.find(u'\uFEFF') != std::u16string::npos;
        ASSERT_EQ(fallback, mark ? TextRtfFallback::kCharacter : TextRtfFallback::kNone)
            << host.codePage << " mode " << stringMode << ": " << Utf8(text).substr(0, 80);
        if (mark) continue;
        EXPECT_EQ(rtf.ByteView(), expected.ByteView())
            << host.charset << "/" << host.codePage << " mode " << stringMode << ": " << Utf8(text).substr(0, 80);
        EXPECT_EQ(direct.ErrorMessage(), error);
        ++written;
      }
    }
  }
  SetHost({0, 1252});
  EXPECT_GT(written, 1000);
}

TEST(TextToRtfDirect, WritesEveryCharacterAsTheCompositionWrites) {
  // Every unit beyond ASCII (surrogates too, alone and in the pair that
  // U+DBFF and U+DC00 make; U+FEFF apart, see below), in runs of one to a
  // dozen characters between blanks and line ends: references and
  // characters written as themselves, and the bytes of the RTF's runs, in
  // pages of one and two bytes.
  std::u16string text;
  for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
    if (c != 0xFEFF) text += static_cast<char16_t>(c);
    if (c % 13 == 0 || c % 7 == 3) text += c % 5 == 0 ? u'\n' : u' ';
  }
  for (const Host host : {Host{128, 932}, Host{134, 936}, Host{129, 949}, Host{136, 950}, Host{204, 1251},
                          Host{222, 874}, Host{0, 1252}, Host{65001, 1252}, Host{0, 65001}}) {
    SetHost(host);
    for (int32_t stringMode : {0, 1}) {
      std::string error;
      const CRefString expected = Composed(text, stringMode, error);
      ConversionCall direct;
      direct.SetStringMode(stringMode);
      CRefString rtf;
      ASSERT_EQ(TextToRtfDirect(direct.Object(), text, rtf), TextRtfFallback::kNone) << host.codePage;
      EXPECT_EQ(rtf.ByteView(), expected.ByteView()) << host.charset << "/" << host.codePage << " mode " << stringMode;
    }
  }
  SetHost({0, 1252});
}

TEST(TextToRtfDirect, LeavesPagesAndCharactersItDoesNotRead) {
  struct Case {
    Host host;
    int32_t stringMode;
    const char16_t* text;
    TextRtfFallback fallback;
  };
  const Case cases[] = {
      // The host's page reads ASCII bytes on its own terms.
      {{0, 437}, 0, u"abc\u00e9", TextRtfFallback::kPages},
      // The character set's page (Mac Roman) read in string mode 1.
      {{77, 1252}, 1, u"abc\u00e9", TextRtfFallback::kPages},
      // A byte-order mark written as itself, at the start and further on.
      {{65001, 1252}, 0, u"\uFEFFabc", TextRtfFallback::kCharacter},
      {{65001, 65001}, 2, u"a\nb\uFEFF", TextRtfFallback::kCharacter},
  };
  for (const Case& c : cases) {
    SetHost(c.host);
    const std::u16string text = c.text;
    ConversionCall direct;
    direct.SetStringMode(c.stringMode);
    CRefString rtf;
    ASSERT_EQ(rtf.Assign(u"kept"), 0u);
    EXPECT_EQ(TextToRtfDirect(direct.Object(), text, rtf), c.fallback) << Utf8(text);
    EXPECT_EQ(rtf.View(), u"kept");
    // The conversion then goes through the HTML.
    std::string error;
    const CRefString expected = Composed(text, c.stringMode, error);
    EXPECT_EQ(TextToRtf(direct.Object(), text).ByteView(), expected.ByteView()) << Utf8(text);
  }
  SetHost({0, 1252});
}

TEST(TextToRtfDirect, GivesWhatTheHtmlReadAsBytesGives) {
  const std::vector<std::u16string> texts = Texts();
  int compared = 0;
  for (const Host host : {Host{0, 1252}, Host{204, 1251}, Host{128, 932}}) {
    SetHost(host);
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
  SetHost({0, 1252});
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
