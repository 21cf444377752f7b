// HTML pages in the encodings real files come in, through the two HTML
// conversions as the host calls them: each page gives its own characters
// as plain text and, read back, as RTF (by our own reader and, when it is
// installed, by LibreOffice).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// "Zoë – 日本語" in UTF-8.
constexpr const char* kZoe = "Zo\xC3\xAB \xE2\x80\x93 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";

std::string Utf16Bytes(std::string_view utf8, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : Utf16(utf8)) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
  }
  return bytes;
}

std::string Page(std::string_view head, std::string_view body) {
  return "<!DOCTYPE html>\n<html><head>" + std::string(head) + "<title>t</title></head>\n<body><p>" +
         std::string(body) + "</p></body></html>\n";
}

struct EncodedPage {
  const char* name;
  std::string bytes;
  std::string text;  // what the page says, in UTF-8
};

std::vector<EncodedPage> Pages() {
  const std::string plain = Page("", kZoe);
  return {
      {"meta_charset", Page("<meta charset=\"utf-8\">", kZoe), kZoe},
      {"http_equiv",
       Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", kZoe), kZoe},
      {"latin1",
       Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=ISO-8859-1\">",
            "Zo\xEB"),
       "Zo\xC3\xAB"},
      {"utf16le", Utf16Bytes(plain, false), kZoe},
      {"utf16be", Utf16Bytes(plain, true), kZoe},
      // A byte-order mark wins over the declaration and the host's page.
      {"utf8_mark", "\xEF\xBB\xBF" + Page("<meta charset=\"iso-8859-1\">", kZoe), kZoe},
  };
}

std::string TextOf(const hoststub::CapturedResult& r) { return Utf8(r.text); }

// The plain text our own RTF reader makes of an RTF document.
std::string ReadBack(const std::string& rtf) {
  HostValue value;
  RtfToText(nullptr, Widened1252(rtf).c_str(), value);
  const char16_t* text = nullptr;
  value.GetWideText(&text);
  return text ? Utf8(std::u16string_view(text)) : std::string();
}

class HtmlDocumentEncodings : public testing::TestWithParam<int32_t> {};

// Bytes are the document's own whatever the host's text mode answers.
TEST_P(HtmlDocumentEncodings, EveryPageGivesItsOwnCharacters) {
  const int32_t textMode = GetParam();
  for (const EncodedPage& page : Pages()) {
    for (const uint32_t type : {hostabi::kTypeRefAnsiString, hostabi::kTypeRefBuffer}) {
      SCOPED_TRACE(std::string(page.name) + " type " + std::to_string(type));
      HtmlValue forText = HtmlValue::Bytes(type, page.bytes);
      ConversionCall text;
      text.SetTextMode(textMode);
      text.Value(forText.Record());
      EXPECT_EQ(TextOf(text.Run(&LangHtmlToText)), page.text);

      HtmlValue forRtf = HtmlValue::Bytes(type, page.bytes);
      ConversionCall rtf;
      rtf.SetTextMode(textMode);
      rtf.Value(forRtf.Record());
      const std::string document = rtf.Run(&LangHtmlToRtf).bytes;
      EXPECT_EQ(document.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u) << document;
      EXPECT_EQ(ReadBack(document), page.text) << document;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TextModes, HtmlDocumentEncodings, testing::Values(0, 1));

TEST(HtmlDocumentEncodings, TheHostPageHoldsWhatItCanTheRestIsUnicode) {
  HtmlValue value = HtmlValue::Bytes(hostabi::kTypeRefAnsiString, Pages()[0].bytes);
  ConversionCall call;
  call.Value(value.Record());
  const std::string rtf = call.Run(&LangHtmlToRtf).bytes;
  EXPECT_NE(rtf.find("Zo\xEB \x96 \\u26085?\\u26412?\\u-30050?"), std::string::npos) << rtf;
}

// Text the host hands over is turned into bytes here, in a page its own
// declaration does not name: the declaration changes nothing.
TEST(HtmlDocumentEncodings, AHostTextKeepsItsCharactersWhateverItDeclares) {
  const std::string page =
      Page("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">", kZoe);
  for (const int32_t stringMode : {0, 1}) {
    SCOPED_TRACE(stringMode);
    HtmlValue forText = HtmlValue::Text(Utf16(page));
    ConversionCall text;
    text.SetStringMode(stringMode);
    text.Value(forText.Record());
    EXPECT_EQ(TextOf(text.Run(&LangHtmlToText)), kZoe);
    HtmlValue forRtf = HtmlValue::Text(Utf16(page));
    ConversionCall rtf;
    rtf.SetStringMode(stringMode);
    rtf.Value(forRtf.Record());
    EXPECT_EQ(ReadBack(rtf.Run(&LangHtmlToRtf).bytes), kZoe);
  }
}

bool HaveProgram(const char* name) {
  return std::system((std::string("command -v ") + name + " > /dev/null 2>&1").c_str()) == 0;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HtmlDocumentEncodings, LibreOfficeReadsTheRtfOfEveryPage) {
  if (!HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  char pattern[] = "/tmp/vl_html_encodings_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  std::string files;
  for (const EncodedPage& page : Pages()) {
    HtmlValue value = HtmlValue::Bytes(hostabi::kTypeRefAnsiString, page.bytes);
    ConversionCall call;
    call.Value(value.Record());
    std::ofstream(dir / (std::string(page.name) + ".rtf"), std::ios::binary)
        << call.Run(&LangHtmlToRtf).bytes;
    files += std::string(" ") + page.name + ".rtf";
  }
  // One run for all the files: LibreOffice takes seconds to start.
  std::system(("cd '" + dir.string() + "' && HOME='" + dir.string() +
               "' timeout 120 soffice --headless --convert-to 'txt:Text (encoded):UTF8'" + files +
               " > soffice.log 2>&1")
                  .c_str());
  for (const EncodedPage& page : Pages()) {
    const std::string text = ReadFile(dir / (std::string(page.name) + ".txt"));
    ASSERT_FALSE(text.empty()) << page.name << ": " << ReadFile(dir / "soffice.log");
    EXPECT_NE(text.find(page.text), std::string::npos) << page.name << ": " << text;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

}  // namespace
}  // namespace vl::test
