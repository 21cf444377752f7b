#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "convert/html_charset.h"
#include "convert/html_node.h"
#include "convert/html_text_prep.h"
#include "convert/html_text_visitor.h"
#include "html_test_util.h"
#include "html_text_test_util.h"
#include "platform/codepage.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

// The prepared text of a text node holding `text`.
std::string Prepared(const char16_t* text, bool collapse, int32_t documentCodePage = 1252,
                     int32_t outputCodePage = 1252) {
  const CHTMLText node(text);
  CPlainString out;
  EXPECT_EQ(GetHTMLTextForOutput(&node, collapse ? 1 : 0, out, documentCodePage, outputCodePage), 1);
  return test::Utf8(out);
}

TEST(HTMLTextPreparation, CollapsesWhiteSpaceRunsIntoOneBlank) {
  EXPECT_EQ(Prepared(u"a \r\n\t b", true), "a b");
  EXPECT_EQ(Prepared(u"  a  b  ", true), " a b ");
  EXPECT_EQ(Prepared(u"\n", true), " ");
  // Only TAB, LF, CR and the blank are white space here.
  EXPECT_EQ(Prepared(u"a\u00A0 \u00A0b\fc", true), "a\u00A0 \u00A0b\fc");
  EXPECT_EQ(Prepared(u"a \r\n\t b", false), "a \r\n\t b");
}

TEST(HTMLTextPreparation, DecodesReferencesAfterCollapsing) {
  EXPECT_EQ(Prepared(u"a&nbsp; &nbsp;b", true), "a\u00A0 \u00A0b");
  EXPECT_EQ(Prepared(u"a&#32;&#32;b", true), "a  b");
  EXPECT_EQ(Prepared(u"&lt;p&gt;", false), "<p>");
}

TEST(HTMLTextPreparation, AnEmptyNodeGivesAnEmptyText) {
  const CHTMLText node(u"");
  CPlainString out(u"old");
  EXPECT_EQ(GetHTMLTextForOutput(&node, 1, out, 1252, 1252), 1);
  EXPECT_TRUE(out.IsEmpty());
}

// ---- decoding again in the document's code page ----

TEST(HTMLTextPreparation, DecodesAgainInTheDocumentsCodePage) {
  // The scanner widened the bytes C3 A9 in the host's page 1252.
  EXPECT_EQ(Prepared(u"\u00C3\u00A9", true, 65001, 1252), "\u00E9");
  EXPECT_EQ(Prepared(u"\u00C3\u00A9", true, 1252, 1252), "\u00C3\u00A9");
  // 1251: E0 is the Cyrillic a.
  EXPECT_EQ(Prepared(u"x\u00E0", true, 1251, 1252), "x\u0430");
  // Invalid UTF-8 gives U+FFFD, a page without a converter keeps the text.
  EXPECT_EQ(Prepared(u"\u00E9x", true, 65001, 1252), "\uFFFDx");
  EXPECT_EQ(Prepared(u"\u00E9x", true, 4242, 1252), "\u00E9x");
  // References are decoded after, so they are not read as bytes.
  EXPECT_EQ(Prepared(u"&eacute;\u00C3\u00A9", true, 65001, 1252), "\u00E9\u00E9");
}

TEST(HTMLTextPreparation, TheBytesComeBackInTheHostsCodePage) {
  test::StringService().SetCodePage(1251);
  // Widened in 1251, the bytes were E0 E1; read as 1252 they are a-grave, a-acute.
  EXPECT_EQ(Prepared(u"\u0430\u0431", true, 1252, 1251), "\u00E0\u00E1");
}

TEST(HTMLTextPreparation, ADoubleByteHostPageGivesItsBytesBack) {
  test::StringService().SetCodePage(932);
  // C3 A9 widened in 932 are two half-width katakana; read as UTF-8, e-acute.
  EXPECT_EQ(Prepared(u"\uFF83\uFF69", true, 65001, 932), "\u00E9");
}

// In a double-byte host page a byte that starts a character without a
// valid second byte widens to U+FFFD, which gives no byte back: the reader
// keeps the bytes of such texts, and they are decoded again from those.
TEST(HTMLTextPreparation, ADoubleByteHostPageKeepsBytesItCannotRead) {
  test::StringService().SetCodePage(932);
  // 85 starts a two-byte character in 932, the blank cannot end one; in
  // 1252 the byte is the ellipsis.
  test::TextConversion how;
  how.documentCodePage = 1252;
  how.outputCodePage = 932;
  EXPECT_EQ(test::HtmlToText("a\x85 b", how), "a\u2026 b");
  EXPECT_EQ(test::HtmlToText("<b>x\x85</b>\x85 y\x85", how), "x\u2026\u2026 y\u2026");
  // UTF-8 read in a 932 host: E2 80 94 is an invalid pair and a katakana.
  how.documentCodePage = 65001;
  EXPECT_EQ(test::HtmlToText("a\xE2\x80\x94" "b \xC3\xA9", how), "a\u2014b \u00E9");
  // In the host's own page nothing is decoded again.
  how.documentCodePage = 932;
  EXPECT_EQ(test::HtmlToText("\x82\xA0", how), "\u3042");
}

TEST(HTMLTextPreparation, MergedTextsKeepTheBytesOfEveryPart) {
  test::StringService().SetCodePage(932);
  test::TextConversion how;
  how.documentCodePage = 1252;
  how.outputCodePage = 932;
  // Loose texts of a table go in front of it and join the text there.
  EXPECT_EQ(test::HtmlToText("<table>a\x85<tr><td>c</td></tr>b\x85</table>", how),
            "a\u2026b\u2026\r\nc");
  // A merged part that is plain ASCII has its characters as its bytes.
  EXPECT_EQ(test::HtmlToText("<table>a<tr><td>c</td></tr>b\x85</table>", how), "ab\u2026\r\nc");
  EXPECT_EQ(test::HtmlToText("<table>a\x85<tr><td>c</td></tr>b</table>", how), "a\u2026b\r\nc");
}

TEST(HTMLTextPreparation, ATextWithoutBytesThatTakesOnANonAsciiPartHasNone) {
  CHTMLText text(u"a", std::string_view("a\x85", 2));
  ASSERT_TRUE(text.HasRawBytes());
  text.AppendText(u"b");
  EXPECT_EQ(text.RawBytes(), std::string_view("a\x85" "b", 3));
  text.AppendText(u"\u00E9");
  EXPECT_FALSE(text.HasRawBytes());
  EXPECT_EQ(test::Utf8(text.GetName()), "ab\u00E9");
  const CHTMLText ascii(u"x");
  EXPECT_FALSE(ascii.HasRawBytes());
}

// A record of the parser: the byte count (four bytes), then the bytes.
struct RawRecord {
  alignas(4) char bytes[4 + 16];
  explicit RawRecord(std::string_view raw) {
    const uint32_t length = static_cast<uint32_t>(raw.size());
    std::memcpy(bytes, &length, sizeof(length));
    std::memcpy(bytes + sizeof(length), raw.data(), raw.size());
  }
};

TEST(HTMLTextPreparation, ATextOnTheParsersRecordReadsItsBytesWhereTheyAre) {
  const RawRecord first("a\x85");
  CHTMLText text(u"a\u2026", HTMLRawRecord{first.bytes});
  ASSERT_TRUE(text.HasRawBytes());
  EXPECT_EQ(text.RawBytes(), std::string_view("a\x85", 2));
  EXPECT_EQ(text.RawBytes().data(), first.bytes + 4);  // not copied
  // Merged with another record's text, and with ASCII, and then with a text
  // whose bytes are unknown, as a text on a view of its bytes is.
  const RawRecord second("b\x85");
  const CHTMLText other(u"b\u2026", HTMLRawRecord{second.bytes});
  text.AppendText(other);
  EXPECT_EQ(text.RawBytes(), std::string_view("a\x85" "b\x85", 4));
  text.AppendText(u"c");
  EXPECT_EQ(text.RawBytes(), std::string_view("a\x85" "b\x85" "c", 5));
  EXPECT_EQ(test::Utf8(text.GetName()), "a\u2026b\u2026c");
  text.AppendText(u"\u00E9");
  EXPECT_FALSE(text.HasRawBytes());
  EXPECT_EQ(test::Utf8(text.GetName()), "a\u2026b\u2026c\u00E9");
  // No record: no bytes, until a part with bytes joins the ASCII text.
  CHTMLText plain(u"x", HTMLRawRecord{nullptr});
  EXPECT_FALSE(plain.HasRawBytes());
  plain.AppendText(other);
  EXPECT_EQ(plain.RawBytes(), std::string_view("xb\x85", 3));
  EXPECT_EQ(test::Utf8(plain.GetName()), "xb\u2026");
}

// The re-decoding reads back the bytes of single-byte host pages exactly:
// every byte widens to a character of its own that encodes to that byte.
class SingleBytePageRoundTrip : public testing::TestWithParam<uint32_t> {};

TEST_P(SingleBytePageRoundTrip, KeepsAll256Bytes) {
  const uint32_t page = GetParam();
  char bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
  char16_t wide[256];
  ASSERT_EQ(MultiByteToWideChar(page, 0, bytes, 256, wide, 256), 256) << page;
  char back[256];
  ASSERT_EQ(WideCharToMultiByte(page, 0, wide, 256, back, 256, nullptr, nullptr), 256) << page;
  EXPECT_EQ(std::string_view(back, 256), std::string_view(bytes, 256)) << page;
  if (page == 1252) {
    EXPECT_EQ(wide[0x81], 0x81);
    EXPECT_EQ(wide[0x8D], 0x8D);
    EXPECT_EQ(wide[0x8F], 0x8F);
    EXPECT_EQ(wide[0x90], 0x90);
    EXPECT_EQ(wide[0x9D], 0x9D);
  }
}

INSTANTIATE_TEST_SUITE_P(WindowsPages, SingleBytePageRoundTrip,
                         testing::Values(874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u,
                                         1258u));

// ---- charset names ----

struct CharsetCase {
  const char16_t* name;
  int32_t codePage;
};

class CharsetNames : public testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetNames, MapToTheirCodePage) {
  const CharsetCase& c = GetParam();
  EXPECT_EQ(CharsetNameToCodePage(c.name), c.codePage) << test::Utf8(c.name ? c.name : u"(null)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharsetNames,
    testing::Values(CharsetCase{u"utf-8", 65001}, CharsetCase{u"UTF8", 65001},
                    CharsetCase{u"Utf 8", 65001}, CharsetCase{u"iso-8859-1", 1252},
                    CharsetCase{u"ISO LATIN 1", 1252}, CharsetCase{u"ISO-LATIN-2", 1250},
                    CharsetCase{u"iso-latin 2", 1250}, CharsetCase{u"ISO-8859-6", 1256},
                    CharsetCase{u"ISO-8859-7", 1253}, CharsetCase{u"iso-8859-8", 1255},
                    CharsetCase{u"shift_jis", 932}, CharsetCase{u"Big5", 950},
                    CharsetCase{u"gb2312", 936}, CharsetCase{u"GB 2312", 936},
                    CharsetCase{u"VISCII", 1258},
                    // Each page of its own, not a Windows page of another script.
                    CharsetCase{u"ISO-8859-3", 28593}, CharsetCase{u"ISO-8859-4", 28594},
                    CharsetCase{u"ISO-8859-5", 28595}, CharsetCase{u"koi8-r", 20866},
                    CharsetCase{u"KOI8R", 20866}, CharsetCase{u"KOI8 R", 20866},
                    // Not in the table.
                    CharsetCase{u"windows-1252", -1}, CharsetCase{u"latin1", -1},
                    CharsetCase{u" utf-8", -1}, CharsetCase{u"", -1}, CharsetCase{nullptr, -1}));

TEST(CharsetNames, JapaneseSetsGetTheirOwnPageOrNone) {
  const int32_t euc = CharsetNameToCodePage(u"EUC-JP");
  EXPECT_TRUE(euc == 51932 || euc == 20932 || euc == -1) << euc;
  EXPECT_EQ(euc != -1, IsValidCodePage(51932) || IsValidCodePage(20932));
  const int32_t jis = CharsetNameToCodePage(u"ISO-2022-JP");
  EXPECT_EQ(jis, IsValidCodePage(50220) ? 50220 : -1);
}

TEST(CharsetNames, TheOwnPagesDecodeTheirScripts) {
  // KOI8-R C1 is the Cyrillic a; ISO-8859-4 A1 is A-ogonek; ISO-8859-5 B0 is A.
  EXPECT_EQ(Prepared(u"\u00C1", true, CharsetNameToCodePage(u"KOI8-R"), 1252), "\u0430");
  EXPECT_EQ(Prepared(u"\u00A1", true, CharsetNameToCodePage(u"ISO-8859-4"), 1252), "\u0104");
  EXPECT_EQ(Prepared(u"\u00B0", true, CharsetNameToCodePage(u"ISO-8859-5"), 1252), "\u0410");
  if (CharsetNameToCodePage(u"EUC-JP") != -1) {
    // A4 A2 is hiragana a.
    EXPECT_EQ(Prepared(u"\u00A4\u00A2", true, CharsetNameToCodePage(u"EUC-JP"), 1252), "\u3042");
  }
}

// ---- the META of the HEAD ----

struct MetaCase {
  const char* head;
  int32_t answer;
  int32_t codePage;
};

class MetaCharset : public testing::TestWithParam<MetaCase> {};

TEST_P(MetaCharset, SetsTheDocumentCodePage) {
  const MetaCase& c = GetParam();
  const std::string html = std::string("<head>") + c.head + "</head>";
  test::ParsedHTML parsed = test::ParseHTML(html);
  ASSERT_EQ(parsed.answer, 1);
  CHTMLContainer* head = parsed.parser->Root()->FirstChild()->AsContainer();
  ASSERT_NE(head, nullptr);
  CHTMLTextVisitor visitor(1252, 1252, u"\t", 0, test::SomeOwner());
  EXPECT_EQ(DetectHtmlCharset(head, &visitor), c.answer) << c.head;
  EXPECT_EQ(visitor.DocumentCodePage(), c.codePage) << c.head;
}

INSTANTIATE_TEST_SUITE_P(
    Table, MetaCharset,
    testing::Values(
        MetaCase{"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">", 1, 65001},
        MetaCase{"<meta content=\"text/html;charset=ISO-8859-7\" http-equiv=CONTENT-TYPE>", 1, 1253},
        // The part is trimmed; "charset=" itself is case-sensitive.
        MetaCase{"<meta http-equiv=content-type content=\"text/html;   charset=big5  \">", 1, 950},
        MetaCase{"<meta http-equiv=content-type content=\"text/html; Charset=big5\">", 0, 1252},
        // The last CONTENT attribute wins.
        MetaCase{"<meta http-equiv=content-type content=\"charset=big5\" content=\"charset=gb2312\">",
                 1, 936},
        // Not marked: no HTTP-EQUIV, another one, or one without a value.
        MetaCase{"<meta content=\"text/html; charset=utf-8\">", 0, 1252},
        MetaCase{"<meta http-equiv=refresh content=\"charset=utf-8\">", 0, 1252},
        MetaCase{"<meta http-equiv content=\"charset=utf-8\">", 0, 1252},
        // The first part that names a charset ends the search, known or not.
        MetaCase{"<meta http-equiv=content-type content=\"charset=nope\">"
                 "<meta http-equiv=content-type content=\"charset=utf-8\">",
                 0, 1252},
        // A META without a charset part lets the next one speak.
        MetaCase{"<meta http-equiv=content-type content=\"text/html\">"
                 "<meta http-equiv=content-type content=\"charset=utf-8\">",
                 1, 65001},
        MetaCase{"<title>x</title><link rel=x>", 0, 1252},
        // The HTML5 form, with the same names; blanks around the name go.
        MetaCase{"<meta charset=\"utf-8\">", 1, 65001},
        MetaCase{"<meta charset=\" ISO-8859-1 \">", 1, 1252},
        MetaCase{"<META CHARSET=koi8-r>", 1, 20866},
        // It is a declaration like the other form: the first one decides.
        MetaCase{"<meta charset=utf-8><meta http-equiv=content-type content=\"charset=big5\">", 1,
                 65001},
        MetaCase{"<meta http-equiv=content-type content=\"charset=big5\"><meta charset=utf-8>", 1,
                 950},
        MetaCase{"<meta charset=x-unknown><meta charset=utf-8>", 0, 1252},
        // A CHARSET without a value is no declaration.
        MetaCase{"<meta charset><meta charset=utf-8>", 1, 65001}));

TEST(MetaCharset, NothingIsReadByAVisitorThatReadsNoDeclaration) {
  test::ParsedHTML parsed = test::ParseHTML(
      "<head><meta http-equiv=content-type content=\"charset=utf-8\"></head>");
  CHTMLContainer* head = parsed.parser->Root()->FirstChild()->AsContainer();
  ASSERT_NE(head, nullptr);
  // Without an owner the declaration counts.
  CHTMLTextVisitor visitor(1252, 1252, u"\t", 0, nullptr);
  EXPECT_EQ(DetectHtmlCharset(head, &visitor), 1);
  EXPECT_EQ(visitor.DocumentCodePage(), 65001);
  // It was the first: the visitor reads no other.
  EXPECT_FALSE(visitor.ReadsDeclaredCharset());
  visitor.SetDocumentCodePage(1252);
  EXPECT_EQ(DetectHtmlCharset(head, &visitor), 0);
  EXPECT_EQ(visitor.DocumentCodePage(), 1252);
}

}  // namespace
}  // namespace vl
