#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "convert/html_text_visitor.h"
#include "html_text_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::HtmlToText;
using test::TextConversion;

struct TextCase {
  const char* html;
  const char* text;
  int32_t options = 0;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.html << " (options " << c.options << ")"; }

class HTMLToText : public testing::TestWithParam<TextCase> {};

TEST_P(HTMLToText, WritesTheExpectedText) {
  const TextCase& c = GetParam();
  TextConversion how;
  how.options = c.options;
  EXPECT_EQ(HtmlToText(c.html, how), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, HTMLToText,
    testing::Values(
        TextCase{"a<br>b", "a\r\nb"},
        TextCase{"a<br><br>b", "a\r\n\r\nb"},
        TextCase{"<p>a</p><p>b</p>", "a\r\n\r\nb"},
        TextCase{"<p>a</p><p>b</p>", "a\r\n\r\nb", 1},
        // A heading asks for two line ends, one in inline spacing mode.
        TextCase{"<h1>a</h1>b", "a\r\n\r\nb"},
        TextCase{"<h1>a</h1>b", "a\r\nb", 1},
        TextCase{"a<div>b</div>c", "a\r\nb\r\nc"},
        // Nested DIV starts give one line end, not one per level.
        TextCase{"a<div><div><div>b</div></div></div>c", "a\r\nb\r\nc"},
        // Nothing is written in front of the first text.
        TextCase{"<p><div>a</div></p>", "a"},
        TextCase{"<br>a", "a"}));

INSTANTIATE_TEST_SUITE_P(
    ListsAndTables, HTMLToText,
    testing::Values(
        TextCase{"x<ul><li>a</li><li>b</li></ul>", "x\r\n\r\n\ta\r\n\tb"},
        // At the very start the first TAB is trimmed away.
        TextCase{"<ul><li>a</li><li>b</li></ul>", "a\r\n\tb"},
        // When a list ends right after a line end, the line that follows
        // stands at the level of the list around it: c in the outer list,
        // y outside both.
        TextCase{"x<ul><li>a<ul><li>b</li></ul></li><li>c</li></ul>y",
                 "x\r\n\r\n\ta\r\n\r\n\t\tb\r\n\tc\r\ny"},
        // Only an LI directly in a UL start is spared its line end.
        TextCase{"x<ol><li>a</li></ol>y", "x\r\n\r\n\t\r\n\ta\r\ny"},
        // A DD indents its own line only.
        TextCase{"x<dl><dt>t<dd>d<br>e</dl>y", "x\r\nt\r\n\td\r\ney"},
        TextCase{"<table><tr><td>a</td><td>b</td></tr></table>", "a\tb"},
        // Header cells are cells, also when the row is left out.
        TextCase{"<table><tr><th>A</th><th>B</th></tr><tr><td>1</td><td>2</td></tr></table>",
                 "A\tB\r\n1\t2"},
        TextCase{"x<table><th>A<th>B</table>", "x\r\nA\tB"},
        TextCase{"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr></table>",
                 "a\tb\r\nc\td"},
        // White space in front of the first cell is a sibling: the row
        // starts with the separator.
        TextCase{"x<tr> <td>a</td><td>b</td></tr>", "x\r\n\ta\tb"},
        // In an open table the white space is put in front of the table.
        TextCase{"x<table><tr> <td>a</td><td>b</td></tr></table>", "x\r\na\tb"}));

INSTANTIATE_TEST_SUITE_P(
    WhiteSpace, HTMLToText,
    testing::Values(
        TextCase{"a   b", "a b"},
        TextCase{"a \r\n\t b", "a b"},
        TextCase{"a <b> b</b>", "a b"},
        TextCase{"a <b>b</b> c", "a b c"},
        TextCase{"a<b> </b> <i> </i>b", "a b"},
        // A blank owed at a line end is dropped, the one after it skipped.
        TextCase{"a <br> b", "a\r\nb"},
        TextCase{"a <br> b", "a\r\n b", 2},
        TextCase{"<pre>a\n  b</pre>", "a\n  b"},
        TextCase{"x<pre>a\r\n  b</pre>y", "x\r\na\r\n  b\r\ny"},
        TextCase{"<blockquote>a  b</blockquote>", "a  b"},
        TextCase{"  a  ", "a"},
        TextCase{"&nbsp;a&nbsp;", "\u00A0a\u00A0"},
        TextCase{"x <img> y", "x y"},
        TextCase{"x<img>y", "x   y", 1},
        TextCase{"<a href=u>x</a>y", "x y", 1},
        TextCase{"<a href=u>x</a>y", "xy"}));

INSTANTIATE_TEST_SUITE_P(
    LeftOut, HTMLToText,
    testing::Values(
        TextCase{"<head><script>x</script></head><textarea>t</textarea><pre>a\n  b</pre>",
                 "a\n  b"},
        TextCase{"<head><title>t</title></head>b", "b"},
        TextCase{"<style>p { x }</style>b", "b"},
        TextCase{"a<script>if (a<b) x</script>b", "ab"},
        TextCase{"a<select><option>o</option></select><button>n</button>b", "ab"},
        TextCase{"<!-- c -->a<!DOCTYPE html>b", "ab"},
        // A HEAD whose end tag is missing ends where the body starts.
        TextCase{"<html><head><title>t</title><body>b</body></html>", "b"},
        TextCase{"<head><meta name=x>\n<title>t</title> hello <b>w</b>", "hello w"},
        TextCase{"<head><style>s</style><script>x</script><link rel=a><base href=x>"
                 "<noscript>n</noscript><!-- c -->",
                 ""},
        // A closed HEAD is left out whole.
        TextCase{"<head><title>t</title><p>x</p></head>y", "y"}));

INSTANTIATE_TEST_SUITE_P(
    TextTransforms, HTMLToText,
    testing::Values(
        TextCase{"<span style=\"text-transform: capitalize\">ab cd</span>", "Ab Cd"},
        TextCase{"<span style=\"text-transform: capitalize\">ab cd ef</span>", "Ab Cd Ef"},
        TextCase{"<span style=\"text-transform: uppercase\">ab</span>", "AB"},
        TextCase{"<b style=\"text-transform: lowercase\">AB</b>", "ab"},
        // The outer transform applies after the inner one.
        TextCase{"<div style=\"text-transform: capitalize\"><span "
                 "style=\"text-transform:lowercase\">AB CD</span></div>",
                 "Ab Cd"},
        TextCase{"<div style=\"text-transform: lowercase\"><span "
                 "style=\"text-transform:uppercase\">AB CD</span></div>",
                 "ab cd"},
        TextCase{"<span style=\"color: red\">Ab</span>", "Ab"}));

INSTANTIATE_TEST_SUITE_P(
    References, HTMLToText,
    testing::Values(TextCase{"&amp;lt;", "&lt;"}, TextCase{"a&#65 x", "aAx"},
                    TextCase{"&eacute;t&eacute;", "\u00E9t\u00E9"},
                    TextCase{"&euro; &mdash; &foo;", "\u20AC - &foo;"}));

TEST(HTMLToTextCharset, AMetaCountsForTheDocumentsOwnBytesOnly) {
  const std::string html =
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
      "\xC3\xA9";
  TextConversion how;
  for (const bool owner : {true, false}) {
    how.withOwner = owner;
    EXPECT_EQ(HtmlToText(html, how), "\u00E9") << owner;
  }
  // Bytes made in 1252 from UTF-16 text are in 1252, whatever they declare.
  how.codePageFixed = true;
  EXPECT_EQ(HtmlToText(html, how), "\u00C3\u00A9");
  how.documentCodePage = 65001;
  EXPECT_EQ(HtmlToText("<head><meta charset=iso-8859-1></head>\xC3\xA9", how), "\u00E9");
}

TEST(HTMLToTextCharset, TheFirstDeclarationOfTheDocumentWins) {
  // Two HEADs: the second one's declaration changes nothing.
  EXPECT_EQ(HtmlToText("<head><meta charset=utf-8></head><head><meta charset=koi8-r></head>"
                       "\xC3\xA9"),
            "\u00E9");
  // A page without HEAD declares its charset at the top, or in HTML.
  EXPECT_EQ(HtmlToText("<!DOCTYPE html><meta charset=\"utf-8\"><p>\xC3\xA9</p>"), "\u00E9");
  EXPECT_EQ(HtmlToText("<html><meta charset=\"utf-8\"><p>\xC3\xA9</p></html>"), "\u00E9");
}

TEST(HTMLToTextCharset, AMetaDecodesTheTextsInItsCodePage) {
  // KOI8-R: D3 is U+0441 (es), D4 U+0442 (te).
  const std::string html =
      "<head><META HTTP-EQUIV=refresh CONTENT=\"charset=utf-8\">"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=KOI8-R\"></head>"
      "\xD3\xD4";
  EXPECT_EQ(HtmlToText(html), "\u0441\u0442");
}

TEST(HTMLToTextCharset, TheFirstCharsetNamedDecidesEvenWhenUnknown) {
  const std::string html =
      "<head><meta http-equiv=content-type content=\"text/html;charset=windows-1251\">"
      "<meta http-equiv=content-type content=\"text/html; charset=KOI8-R\"></head>"
      "\xD3\xD4";
  EXPECT_EQ(HtmlToText(html), "\u00D3\u00D4");
}

TEST(HTMLToTextCharset, AnUnknownCharsetLeavesTheDocumentCodePage) {
  const std::string html =
      "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-unknown\"></head>"
      "\xE9";
  EXPECT_EQ(HtmlToText(html), "\u00E9");
}

// The texts were widened in the host's code page: they are decoded again
// whenever the document's page is another, also when it is the output's
// (a host whose character set, 0, is not its code page, 932).
TEST(HTMLToTextCharset, TextsAreDecodedAgainWhenTheHostPageIsNotTheDocuments) {
  test::StringService().SetCodePage(932);
  TextConversion how;
  how.documentCodePage = 1252;
  how.outputCodePage = 1252;
  EXPECT_EQ(HtmlToText("<head><meta charset=iso-8859-1></head>Zo\xEB <b title=x>\xE9</b>", how),
            "Zo\u00EB \u00E9");
}

TEST(HTMLToTextCharset, TheParsersCodePageDecodesTheTexts) {
  TextConversion how;
  how.documentCodePage = 65001;
  EXPECT_EQ(HtmlToText("a\xC3\xA9", how), "a\u00E9");
  how.documentCodePage = 1251;
  EXPECT_EQ(HtmlToText("\xE0", how), "\u0430");
}

TEST(HTMLToTextSeparator, AnEmptyOrLongerSeparatorIsUsedAsGiven) {
  const char* html = "<table><tr><td>a</td><td>b</td><td>c</td></tr></table>";
  TextConversion how;
  how.separator = u"";
  EXPECT_EQ(HtmlToText(html, how), "abc");
  how.separator = nullptr;
  EXPECT_EQ(HtmlToText(html, how), "abc");
  how.separator = u" | ";
  EXPECT_EQ(HtmlToText(html, how), "a | b | c");
}

TEST(HTMLToTextFinish, KeepsALeadingNoBreakSpaceAndTrimsTheRest) {
  EXPECT_EQ(HtmlToText("\r\n <br>&nbsp;a<br> "), "\u00A0a");
  EXPECT_EQ(HtmlToText("<p> </p><br>"), "");
}

TEST(HTMLToTextFinish, OutSharesTheVisitorsBuffer) {
  CHTMLParser parser(nullptr, nullptr);
  ASSERT_EQ(parser.Parse(1252, "a", 1), 1);
  CRefString out = CRefString::FromUtf8("old");
  ASSERT_EQ(parser.ConvertToText(out, -1, u"\t", 0), 1);
  EXPECT_EQ(test::Utf8(out), "a");
  EXPECT_EQ(test::RefCountOf(out), 1u);
}

TEST(HTMLToTextFinish, NoTreeLeavesOutAsItWas) {
  CHTMLParser parser(nullptr, nullptr);
  CRefString out = CRefString::FromUtf8("old");
  EXPECT_EQ(ConvertHTMLToText(parser, out, -1, u"\t", 0), 1);
  EXPECT_EQ(test::Utf8(out), "old");
}

TEST(HTMLToTextFinish, HasOutputOnlyAfterText) {
  CHTMLParser parser(nullptr, nullptr);
  ASSERT_EQ(parser.Parse(1252, "<br><p></p>", 11), 1);
  CHTMLTextVisitor visitor(1252, 1252, u"\t", 0, nullptr);
  parser.Root()->Accept(&visitor);
  // The BR's line end was written, so HasOutput is 1, and Finish trims it.
  EXPECT_EQ(visitor.HasOutput(), 1);
  CRefString out;
  visitor.Finish(out);
  EXPECT_TRUE(out.IsNull());
}

TEST(HTMLToTextMemory, AFailedAllocationFailsTheConversion) {
  std::string html;
  for (int i = 0; i < 2000; ++i) html += "word<br>";
  CHTMLParser parser(nullptr, nullptr);
  ASSERT_EQ(parser.Parse(1252, html.data(), html.size()), 1);
  CRefString out = CRefString::FromUtf8("old");
  test::Allocator().FailNthCall(3, hoststub::StubAllocator::kOutOfMemory, true);
  EXPECT_EQ(ConvertHTMLToText(parser, out, -1, u"\t", 0), 0);
  test::Allocator().ClearFailure();
  EXPECT_EQ(test::Utf8(out), "old");
}

// ---- the slots a derived writer overrides ----

// Writes line ends as "|n" and indents texts with "@", counting the
// containers entered and left, as a writer of another format would.
class MarkingVisitor : public CHTMLTextVisitor {
 public:
  MarkingVisitor() : CHTMLTextVisitor(1252, 1252, u"\t", 0, nullptr) {}
  void IndentText(CPlainString& text) override { text.ReplaceAll(u"\r\n", u"@"); }
  void NewLines(int32_t count, int32_t divEndAhead) override {
    if (count == 0) return;
    const char16_t mark[] = {u'|', static_cast<char16_t>(u'0' + count),
                             static_cast<char16_t>(divEndAhead ? u'd' : u'-')};
    AppendDirect(mark, 3);
  }
  int32_t EnterContainer(CHTMLContainer* container) override {
    ++entered;
    return CHTMLTextVisitor::EnterContainer(container);
  }
  void LeaveContainer(CHTMLContainer*) override { ++left; }
  int entered = 0;
  int left = 0;
};

std::string Marked(const char* html, MarkingVisitor& visitor) {
  CHTMLParser parser(nullptr, nullptr);
  EXPECT_EQ(parser.Parse(1252, html, std::char_traits<char>::length(html)), 1);
  parser.Root()->Accept(&visitor);
  CRefString out;
  visitor.Finish(out);
  return test::Utf8(out);
}

TEST(HTMLTextVisitorSlots, TheWalkCallsTheOverrides) {
  MarkingVisitor visitor;
  EXPECT_EQ(Marked("a<p>b</p><pre>c\r\nd</pre><div>e<br></div>f", visitor),
            "a|2-b|2-c@d|1-e|1df");
  // The document, P, PRE and DIV, each entered and left once.
  EXPECT_EQ(visitor.entered, 4);
  EXPECT_EQ(visitor.left, 4);
}

TEST(HTMLTextVisitorSlots, AreInTheirOrder) {
  // Calls through the raw table: slots 0-5 are the visits, 6 IndentText,
  // 7 NewLines, 8 EnterContainer, 9 LeaveContainer.
  MarkingVisitor visitor;
  void** table = *reinterpret_cast<void***>(static_cast<IHTMLVisitor*>(&visitor));
  using Indent = void (*)(CHTMLTextVisitor*, CPlainString&);
  using Lines = void (*)(CHTMLTextVisitor*, int32_t, int32_t);
  using Enter = int32_t (*)(CHTMLTextVisitor*, CHTMLContainer*);
  using Leave = void (*)(CHTMLTextVisitor*, CHTMLContainer*);
  using Visit = int32_t (*)(CHTMLTextVisitor*, CHTMLNode*);
  CPlainString text(u"x\r\ny");
  reinterpret_cast<Indent>(table[6])(&visitor, text);
  EXPECT_EQ(test::Utf8(text), "x@y");
  reinterpret_cast<Lines>(table[7])(&visitor, 2, 1);
  EXPECT_EQ(test::Utf8(visitor.Text()), "|2d");
  CHTMLParser parser(nullptr, nullptr);
  ASSERT_EQ(parser.Parse(1252, "<b>t</b>", 8), 1);
  CHTMLContainer* bold = parser.Root()->FirstChild()->AsContainer();
  ASSERT_NE(bold, nullptr);
  EXPECT_EQ(reinterpret_cast<Enter>(table[8])(&visitor, bold), CHTMLTextVisitor::kVisitChildren);
  reinterpret_cast<Leave>(table[9])(&visitor, bold);
  EXPECT_EQ(visitor.entered, 1);
  EXPECT_EQ(visitor.left, 1);
  EXPECT_EQ(reinterpret_cast<Visit>(table[1])(&visitor, bold->FirstChild()), 1);
  EXPECT_EQ(test::Utf8(visitor.Text()), "|2dt");
}

TEST(HTMLTextVisitorSlots, AWalkOverPartOfATreeKeepsTheTransformsAroundIt) {
  CHTMLParser parser(nullptr, nullptr);
  const char html[] = "<div style=\"text-transform: uppercase\"><span>ab <i>cd</i></span></div>";
  ASSERT_EQ(parser.Parse(1252, html, sizeof html - 1), 1);
  CHTMLNode* span = parser.Root()->FirstChild()->AsContainer()->FirstChild();
  CHTMLTextVisitor visitor(1252, 1252, u"\t", 0, nullptr);
  span->Accept(&visitor);
  EXPECT_EQ(test::Utf8(visitor.Text()), "AB CD");
}

TEST(HTMLTextVisitorSlots, TextsVisitedOutsideTheWalkFindTheirTransforms) {
  CHTMLParser parser(nullptr, nullptr);
  const char html[] = "<div style=\"text-transform: uppercase\"><b>ab</b></div>";
  ASSERT_EQ(parser.Parse(1252, html, sizeof html - 1), 1);
  CHTMLNode* text = parser.Root()->FirstChild()->AsContainer()->FirstChild()->AsContainer()->FirstChild();
  CHTMLTextVisitor visitor(1252, 1252, u"\t", 0, nullptr);
  text->Accept(&visitor);
  EXPECT_EQ(test::Utf8(visitor.Text()), "AB");
}

TEST(HTMLToTextThreads, ConversionsOnSeveralThreadsShareNothing) {
  std::string html =
      "<head><meta http-equiv=content-type content=\"charset=utf-8\"></head>"
      "<ul><li style=\"text-transform:uppercase\">caf\xC3\xA9</li></ul><table><tr><td>a<td>b</table>";
  TextConversion how;
  how.withOwner = true;
  const std::string expected = HtmlToText(html, how);
  EXPECT_EQ(expected, "CAF\u00C9\r\na\tb");
  std::vector<std::thread> threads;
  std::atomic<int> mismatches{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        if (HtmlToText(html, how) != expected) ++mismatches;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches.load(), 0);
}

// ---- hostile documents ----

TEST(HTMLToTextHostile, ADeepDocumentConvertsWithoutRecursion) {
  constexpr int kDepth = 300000;
  std::string html;
  html.reserve(kDepth * 11 + 8);
  for (int i = 0; i < kDepth; ++i) html += "<div>";
  html += "x";
  for (int i = 0; i < kDepth; ++i) html += "</div>";
  EXPECT_EQ(HtmlToText(html), "x");
}

TEST(HTMLToTextHostile, DeepListsKeepTheIndentationBounded) {
  constexpr int kDepth = 100000;
  std::string html = "a";
  for (int i = 0; i < kDepth; ++i) html += "<ul>";
  for (int i = 0; i < 100; ++i) html += "x<br>";
  const std::string text = HtmlToText(html);
  // Each line end carries at most the bounded number of TABs.
  EXPECT_LT(text.size(), static_cast<size_t>(kDepth + 100 * (CHTMLTextVisitor::kMaxIndentTabs + 4)));
  EXPECT_NE(text.find("\r\n" + std::string(CHTMLTextVisitor::kMaxIndentTabs, '\t') + "x"),
            std::string::npos);
}

TEST(HTMLToTextHostile, ManyNestedTransformsApplyTheOutermost) {
  constexpr int kDepth = 50000;
  std::string html;
  for (int i = 0; i < kDepth; ++i) {
    html += i % 2 ? "<span style=\"text-transform:uppercase\">"
                  : "<span style=\"text-transform:lowercase\">";
  }
  for (int i = 0; i < 1000; ++i) html += "aB<b></b>";
  const std::string text = HtmlToText(html);
  // The outermost span lower-cases.
  EXPECT_EQ(text.size(), 2000u);
  EXPECT_EQ(text.substr(0, 4), "abab");
}

}  // namespace
}  // namespace vl
