#include <gtest/gtest.h>

#include <string>

#include "convert/html_convert_rtf.h"
#include "html_rtf_test_util.h"
#include "platform/codepage.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::HtmlToRtf;
using test::HtmlToRtfBody;
using test::RtfConversion;
using test::RtfTables;

// The header up to the font table.
std::string Header(const std::string& rtf) { return rtf.substr(0, rtf.find("{\\fonttbl")); }

TEST(HTMLToRtfDocument, TablesComeInFrontOfTheGenerator) {
  const std::string rtf = HtmlToRtf("<font face=Arial color=red>a</font><font face=Courier>b</font>");
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 "
            "Courier;}}{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Velnor 20.0.22.0;}"
            "{}{\\cf1\\f0 a}{\\f0 }{\\f1 b}{\\f0 }}");
}

TEST(HTMLToRtfDocument, AnEmptyDocumentHasTheDefaultFontAndNoColours) {
  EXPECT_EQ(HtmlToRtf(""),
            "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
            "Roman;}}{\\*\\generator Velnor 20.0.22.0;}{}}");
}

struct CharsetRow {
  int32_t codePage;
  int32_t charset;
};

TEST(HTMLToRtfDocument, CharsetsOfTheCodePages) {
  for (const CharsetRow row :
       {CharsetRow{0, 1}, {1, 255}, {874, 222}, {932, 128}, {936, 134}, {949, 129}, {950, 136},
        {1361, 130}, {65001, 65001}, {1250, 238}, {1251, 204}, {1252, 0}, {1253, 161},
        {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186}, {1258, 163}, {437, 0}, {28591, 0}}) {
    EXPECT_EQ(RtfCharsetOfCodePage(row.codePage), row.charset) << row.codePage;
  }
}

TEST(HTMLToRtfDocument, TheDeclaredPageIsTheHostsWindowsPage) {
  for (uint32_t page : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1258u}) {
    const RtfEncoding encoding = RtfEncodingForHost(page);
    EXPECT_EQ(encoding.codePage, page);
    EXPECT_TRUE(encoding.bytesBeyondAscii);
  }
  // Pages without a character set of their own: ASCII under 1252.
  for (uint32_t page : {65001u, 28591u, 437u, 4242u}) {
    const RtfEncoding encoding = RtfEncodingForHost(page);
    EXPECT_EQ(encoding.codePage, 1252u) << page;
    EXPECT_FALSE(encoding.bytesBeyondAscii) << page;
  }
}

// ---- characters and code pages ----

TEST(HTMLToRtfCodePages, WhatThePageHoldsIsBytesTheRestUnicode) {
  // e-acute and the euro are 1252 bytes; alpha and a character beyond the
  // BMP are not.
  EXPECT_EQ(HtmlToRtfBody("\xE9\x80&#945;&#x1D11E;."), "{\xE9\x80\\u945?\\u-10188?\\u-8930?.}");
  std::string bytes;
  const char16_t text[] = {u'a', 0x00E9, 0x20AC, 0x03B1, u'b', 0xD834};  // a lone surrogate last
  AppendRtfBytes(std::u16string_view(text, 6), RtfEncoding{}, bytes);
  EXPECT_EQ(bytes, "a\xE9\x80\\u945?b\\u-10188?");
}

// The body written as it arrives, in pieces cut anywhere (inside a run of
// characters beyond ASCII, between the halves of a surrogate pair), gives
// the bytes of the whole text.
TEST(HTMLToRtfCodePages, TheBodyWrittenInPiecesIsTheWholeTextsBytes) {
  const char16_t chars[] = {u'a', 0x00E9, 0x3042, 0x20AC, u'{', 0x03B1, 0xD834, 0xDD1E,
                            0x00E9, u'\\', 0x5341, 0xFF41, u'z', 0xD834};
  const std::u16string_view text(chars, sizeof(chars) / sizeof(chars[0]));
  for (const RtfEncoding encoding : {RtfEncoding{}, RtfEncoding{932, true}, RtfEncoding{1252, false}}) {
    std::string whole;
    AppendRtfBytes(text, encoding, whole);
    for (size_t cut = 0; cut <= text.size(); ++cut) {
      for (size_t second = cut; second <= text.size(); ++second) {
        CRtfBodyWriter writer(encoding);
        writer.Append(text.substr(0, cut));
        writer.Append(text.substr(cut, second - cut));
        writer.Append(text.substr(second));
        ASSERT_EQ(writer.Bytes(), whole) << encoding.codePage << " " << cut << " " << second;
      }
    }
    CRtfBodyWriter writer(encoding);
    writer.Append(text);
    CRefString document;
    writer.Finish("{\\rtf1", document);
    EXPECT_EQ(std::string(document.ByteView()), "{\\rtf1" + whole + "}");
    EXPECT_TRUE(writer.IsEmpty());
  }
}

TEST(HTMLToRtfCodePages, TheBodyLooksBackOnlyAtItsOwnAscii) {
  CRtfBodyWriter writer(RtfEncoding{});
  EXPECT_TRUE(writer.IsEmpty());
  EXPECT_FALSE(writer.EndsWith("{"));
  writer.Append(u"{x\\line \\tab ");
  EXPECT_TRUE(writer.EndsWith("\\tab "));
  EXPECT_TRUE(writer.EndsWith("\\line ", 5));
  EXPECT_FALSE(writer.EndsWith("\\par ", 5));
  EXPECT_FALSE(writer.EndsWith("{x\\line \\tab ", 1));  // longer than what is left
  writer.DropLast(5);
  EXPECT_EQ(writer.Bytes(), "{x\\line ");
  // A character beyond ASCII ends the text while it waits, and stands
  // between the ASCII before and after it once written.
  writer.Append(u"\\tab \u00E9");
  EXPECT_FALSE(writer.EndsWith(""));
  writer.DropLast(1);
  writer.Append(u"\\tab ");
  EXPECT_TRUE(writer.EndsWith("\\tab "));
  EXPECT_FALSE(writer.EndsWith("\\tab ", 5));
  EXPECT_FALSE(writer.EndsWith("\xE9\\tab "));  // its byte is no character of the text
  writer.DropLast(6);  // beyond the ASCII at the end: nothing goes
  EXPECT_EQ(writer.Bytes(), "{x\\line \\tab \xE9\\tab ");
  writer.DropLast(5);
  EXPECT_EQ(writer.Bytes(), "{x\\line \\tab \xE9");
  EXPECT_FALSE(writer.IsEmpty());
}

TEST(HTMLToRtfCodePages, ACyrillicHostWritesItsOwnBytes) {
  test::StringService().SetCodePage(1251);
  const std::string rtf = HtmlToRtf("<font face=\"\xC0\">\xE9&#1072;</font>");
  EXPECT_EQ(Header(rtf), "{\\rtf1\\ansi\\ansicpg1251\\deff0");
  // An attribute is read in the document's page, as its texts are: C0 is
  // A with grave, which 1251 lacks.
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset204 \\u192?;}}");
  // The document's page is 1252: E9 is e-acute, which 1251 lacks.
  EXPECT_EQ(test::RtfBody(rtf), "{}{\\f0 \\u233?\xE0}{\\f0 }");
}

TEST(HTMLToRtfCodePages, DoubleByteCharactersKeepTheGroups) {
  test::StringService().SetCodePage(932);
  RtfConversion how;
  how.documentCodePage = 932;
  // KATAKANA SO is 83 5C in 932: its second byte is a backslash.
  const std::string rtf = HtmlToRtf("&#x30BD;&#x3042;&eacute;{", how);
  EXPECT_EQ(Header(rtf), "{\\rtf1\\ansi\\ansicpg932\\deff0");
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\froman\\fcharset128 Times New Roman;}}");
  EXPECT_EQ(test::RtfBody(rtf), "{\\'83\\'5c\x82\xA0\\u233?\\{}");
}

TEST(HTMLToRtfCodePages, AUtf8HostGetsAsciiUnder1252) {
  test::StringService().SetCodePage(65001);
  RtfConversion how;
  how.documentCodePage = 65001;
  const std::string rtf = HtmlToRtf("<font face=\"Caf\xC3\xA9\">\xC3\xA9</font>", how);
  EXPECT_EQ(Header(rtf), "{\\rtf1\\ansi\\ansicpg1252\\deff0");
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 Caf\\u233?;}}");
  EXPECT_EQ(test::RtfBody(rtf), "{}{\\f0 \\u233?}{\\f0 }");
}

TEST(HTMLToRtfCodePages, TheUtf8PathDeclaresThePageOfItsBytes) {
  // UTF-8 bytes parsed and converted with 65001 in a 1252 host: the texts
  // are decoded as UTF-8, and the document is 1252.
  RtfConversion how;
  how.documentCodePage = 65001;
  how.outputCodePage = 65001;
  const std::string rtf = HtmlToRtf("caf\xC3\xA9 \xE2\x82\xAC \xCE\xB1", how);
  EXPECT_EQ(Header(rtf), "{\\rtf1\\ansi\\ansicpg1252\\deff0");
  EXPECT_EQ(rtf.find("65001"), std::string::npos);
  EXPECT_EQ(test::RtfBody(rtf), "{caf\xE9 \x80 \\u945?}");
}

TEST(HTMLToRtfCodePages, TheOutputPageDoesNotChangeTheDeclaredOne) {
  RtfConversion how;
  how.outputCodePage = 1251;
  const std::string rtf = HtmlToRtf("<font face=Arial>\xE9</font>", how);
  EXPECT_EQ(Header(rtf), "{\\rtf1\\ansi\\ansicpg1252\\deff0");
  EXPECT_EQ(RtfTables(rtf), "{\\fonttbl{\\f0\\fcharset0 Arial;}}");
  EXPECT_EQ(test::RtfBody(rtf), "{}{\\f0 \xE9}{\\f0 }");
}

TEST(HTMLToRtfCodePages, AMetaCharsetDecodesTheTexts) {
  RtfConversion how;
  how.owner = test::SomeOwner();
  const std::string rtf = HtmlToRtf(
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
      "\xC3\xA9",
      how);
  EXPECT_EQ(test::RtfBody(rtf), "{\xE9}");
}

TEST(HTMLToRtfCodePages, DoubleByteHostTextsAreDecodedFromTheirBytes) {
  // 85 cannot start a 932 character before a blank; the document's page
  // 1252 reads it as the ellipsis, which is 81 63 in 932.
  test::StringService().SetCodePage(932);
  EXPECT_EQ(HtmlToRtfBody("a\x85 b"), "{a\x81\x63 b}");
  // In 1253 E1 is alpha, which 932 has, and DC alpha with tonos, which it lacks.
  RtfConversion how;
  how.documentCodePage = 1253;
  EXPECT_EQ(HtmlToRtfBody("\xE1\xDC", how), "{\x83\xBF\\u940?}");
}

}  // namespace
}  // namespace vl
