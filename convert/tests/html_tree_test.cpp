/*
 * Feeds short byte strings to the HTML parser and compares the tree it builds, printed as one line
 * of text, with the text expected. The table of cases goes through ParseHTML, which hands back the
 * answer, the parser and the printed tree; tests that need several parses, single tokens or a flag
 * set first drive a CHTMLParser themselves. A parser keeps its tree, open-table stack, code page
 * and error line after Parse, so the tests read them afterwards. Where the host's code page or
 * character set matters, a test sets it on the string service before the parse that depends on it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "convert/html_parser.h"
#include "html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::ParseHTML;

struct TreeCase {
  const char* input;
  // Written as NAME[ATTR="value"]{children}, with names in capitals whatever the input's case;
  // quoted strings are texts and C"..." is a comment. The end tag of a div stays in the tree as a
  // node of its own, /DIV, inside the element it closes. BR, HR and IMG print without braces
  // because they never become the open element, while an empty P or DIV prints {}.
  const char* tree;
};

class HTMLTreeShape : public testing::TestWithParam<TreeCase> {};

// Badly nested markup is no error: a stray end tag or an element left open must still give answer
// 1, error line -1 and an empty message. The input is printed on failure because the cases have no
// names.
TEST_P(HTMLTreeShape, IsBuiltAsTheTagsSay) {
  const TreeCase& c = GetParam();
  auto parsed = ParseHTML(c.input);
  EXPECT_EQ(parsed.answer, 1) << c.input;
  EXPECT_EQ(parsed.Tree(), c.tree) << c.input;
  EXPECT_EQ(parsed.parser->ErrorLine(), -1);
  EXPECT_TRUE(parsed.parser->ErrorMessage().IsEmpty());
}

// An end tag that matches no open element changes nothing but leaves its node: in the b case, /I
// is a child of B and "y" still lands in B. An end tag goes into the element open at that moment,
// so when a cell is closed but its row is not, /TABLE sits in TR. Content that stands in a table
// or row but outside a cell moves in front of TABLE; a form or b opened there becomes the table's
// parent.
INSTANTIATE_TEST_SUITE_P(
    Table, HTMLTreeShape,
    testing::Values(
        // Elements stay open until their end tag.
        TreeCase{"<p>a<p>b</p></p>", R"~(DOC{P{"a",P{"b",/P},/P}})~"},
        TreeCase{"<div><div>", "DOC{DIV{DIV{}}}"},
        TreeCase{"<div>a</DIV>", R"~(DOC{DIV{"a",/DIV}})~"},
        TreeCase{"<b>x</i>y", R"~(DOC{B{"x",/I,"y"}})~"},
        TreeCase{"</p>x", R"~(DOC{/P,"x"})~"},
        // Empty elements, declarations, comments.
        TreeCase{"</br><br/>", "DOC{BR,BR}"},
        TreeCase{"</dd><hr><img src=a.png>", R"~(DOC{DD,HR,IMG[SRC="a.png"]})~"},
        TreeCase{"<!DOCTYPE html>", "DOC{!DOCTYPE[HTML]}"},
        TreeCase{"<!-- c -->x", R"~(DOC{C"<!-- c -->","x"})~"},
        TreeCase{"<!>", "DOC{}"},
        // A tag text met again makes the element it made the first time.
        TreeCase{"<Br><br><BR><br>", "DOC{BR,BR,BR,BR}"},
        TreeCase{"<//b>x<//b><b//>", R"~(DOC{/B,"x",/B,B{}})~"},
        TreeCase{"<i>a<i>b</i>c</i>d</i>", R"~(DOC{I{"a",I{"b",/I},"c",/I},"d",/I})~"},
        TreeCase{"<input><input></input>", "DOC{INPUT{INPUT{/INPUT}}}"},
        TreeCase{"<!x><!x>", "DOC{!X,!X}"},
        TreeCase{"<>", R"~(DOC{"<",">"})~"},
        // Texts from the scanner are never merged.
        TreeCase{"a < b", R"~(DOC{"a ","<"," b"})~"},
        // Script code.
        TreeCase{"<script>if(a<b)</SCRIPT >y", R"~(DOC{SCRIPT{"if(a","<b",")",/SCRIPT},"y"})~"},
        // Attributes.
        TreeCase{"<x a= b>", R"~(DOC{X[A="",B]{}})~"},
        TreeCase{"<x a='x' >", R"~(DOC{X[A="x"]{}})~"},
        TreeCase{"<x a='x'>", R"~(DOC{X[A="x"]{}})~"},
        TreeCase{"<a href='http://e/page'>t</a>", R"~(DOC{A[HREF="http://e/page"]{"t",/A}})~"},
        TreeCase{"<a title='a\\b = c/>' href=x>", R"~(DOC{A[TITLE="a\\b = c/>",HREF="x"]{}})~"},
        TreeCase{"<a href=x:y/z>", R"~(DOC{A[HREF="x:y/z"]{}})~"},
        TreeCase{"<font size=+1>a", R"~(DOC{FONT[SIZE="+1"]{"a"}})~"},
        TreeCase{"<a href=x:y/z >", R"~(DOC{A[HREF="x:y/z"]{}})~"},
        TreeCase{"<x a=\"p\nq\">", R"~(DOC{X[A="q"]{}})~"},
        TreeCase{"<x a=>", R"~(DOC{X[A]{}})~"},
        TreeCase{"<x \"Quoted\">", R"~(DOC{X[QUOTED]{}})~"},
        TreeCase{"<p CLASS=x Class=y>", R"~(DOC{P[CLASS="x",CLASS="y"]{}})~"},
        // Tables.
        TreeCase{"<table><td>x</td></table>", R"~(DOC{TABLE{TR{TD{"x",/TD},/TABLE}}})~"},
        TreeCase{"<table><tr class=a><td>1</td></tr><td>2</td></table>",
                 R"~(DOC{TABLE{TR[CLASS="a"]{TD{"1",/TD},/TR},TR[CLASS="a"]{TD{"2",/TD},/TABLE}}})~"},
        TreeCase{"<table>text<tr><td>x</td></tr></table>",
                 R"~(DOC{"text",TABLE{TR{TD{"x",/TD},/TR},/TABLE}})~"},
        TreeCase{"<table><form><tr><td>x</td></tr></table></form>",
                 R"~(DOC{FORM{TABLE{TR{TD{"x",/TD},/TR},/TABLE},/FORM}})~"},
        TreeCase{"<table><tr><b>x</b><td>y</td></tr></table>",
                 R"~(DOC{B{"x",/B,TABLE{TR{TD{"y",/TD},/TR},/TABLE}}})~"},
        TreeCase{"<table><tr><td>x<table><td>y</table>z</td></table>",
                 R"~(DOC{TABLE{TR{TD{"x",TABLE{TR{TD{"y",/TABLE}}},"z",/TD},/TABLE}}})~"},
        TreeCase{"<table><td>a<td>b", R"~(DOC{TABLE{TR{TD{"a"},TD{"b"}}}})~"},
        TreeCase{"<table><tr><td>a<tr><td>b", R"~(DOC{TABLE{TR{TD{"a"}},TR{TD{"b"}}}})~"},
        TreeCase{"<table></tr>x", R"~(DOC{"x",TABLE{/TR}})~"},
        // Loose texts in front of a table join the text before them.
        TreeCase{"<table>a<>", R"~(DOC{"a<>",TABLE{}})~"},
        TreeCase{"<table>a</i>b", R"~(DOC{"a",/I,"b",TABLE{}})~"},
        TreeCase{"<td>x", R"~(DOC{TD{"x"}})~"},
        // A header cell is a cell: inside its row, given a row when loose,
        // closed by the next cell, and its text stays in it.
        TreeCase{"<table><tr><th>A</th><th>B</th></tr></table>",
                 R"~(DOC{TABLE{TR{TH{"A",/TH},TH{"B",/TH},/TR},/TABLE}})~"},
        TreeCase{"<table><th>h<td>d</table>", R"~(DOC{TABLE{TR{TH{"h"},TD{"d",/TABLE}}}})~"},
        TreeCase{"<table><tr><th><b>x</b></th></tr></table>",
                 R"~(DOC{TABLE{TR{TH{B{"x",/B},/TH},/TR},/TABLE}})~"}));

// The row here is made by the parser and gets no end tag, so the table's end tag has to close it
// too; otherwise Current would still be the row and not the root.
TEST(HTMLTree, TableStackIsEmptyOnceTheTablesAreClosed) {
  auto parsed = ParseHTML("<table><td>x</td></table>");
  EXPECT_EQ(parsed.parser->OpenTableCount(), 0);
  EXPECT_EQ(parsed.parser->Current(), parsed.parser->Root());

  // Neither table is closed, so both stay on the stack. The inner one hangs in the outer one's
  // cell, not in front of the outer table, because content inside a cell is not loose.
  auto nested = ParseHTML("<table><tr><td><table><td>x");
  EXPECT_EQ(nested.parser->OpenTableCount(), 2);
  ASSERT_NE(nested.parser->InnermostTable(), nullptr);
  EXPECT_EQ(nested.parser->InnermostTable()->Parent()->Name(), std::u16string(u"TD"));
}

// The cells "2" and "3" both follow a row's end tag, so the parser makes a row for each. Those
// rows point to the attribute list of the first row and hold a reference to it; the printed tree
// can't tell a shared list from a copied one, so this test looks at the pointers.
TEST(HTMLTree, RowMadeForALooseCellSharesTheAttributesOfTheRowBefore) {
  auto parsed = ParseHTML("<table><tr class=a id=r><td>1</td></tr><td>2</td></tr><td>3</table>");
  CHTMLContainer* table = parsed.parser->Root()->FirstChild()->AsContainer();
  ASSERT_NE(table, nullptr);
  const CHTMLAttributeList* first = nullptr;
  int rows = 0;
  for (CHTMLNode* node = table->FirstChild(); node; node = node->Next()) {
    if (!node->IsNamed(u"TR")) continue;
    ++rows;
    const CHTMLAttributeList* list = node->AsElement()->Attributes();
    ASSERT_NE(list, nullptr);
    if (first == nullptr) first = list;
    // Compares addresses, not contents: an equal copy would fail.
    EXPECT_EQ(list, first);
  }
  EXPECT_EQ(rows, 3);
  // One reference for each of the three rows and none left over from parsing; the two attributes
  // are class and id.
  EXPECT_EQ(first->References(), 3);
  EXPECT_EQ(first->Count(), 2);
}

TEST(HTMLTree, TextsAreWidenedInTheHostCodePage) {
  // In code page 1252 byte E9 is é and byte 80 is the euro sign, in texts and attribute values
  // alike.
  EXPECT_EQ(ParseHTML("caf\xE9 <p title=\"\x80\">").Tree(), "DOC{\"café \",P[TITLE=\"€\"]{}}");

  // 65001 is UTF-8, so from here C3 A9 is one character and not two. The literal further down is
  // split after \xFF because a hex escape would otherwise take the b as another digit.
  test::StringService().SetCodePage(65001);
  EXPECT_EQ(ParseHTML("caf\xC3\xA9").Tree(), "DOC{\"café\"}");
  // A byte that is not UTF-8 becomes U+FFFD.
  EXPECT_EQ(ParseHTML("a\xFF" "b").Tree(), "DOC{\"a\xEF\xBF\xBD" "b\"}");
}

TEST(HTMLTree, AZeroByteCutsAQuotedValue) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte in the string, where a plain literal would end at it. The
  // value stops at "p", yet scanning goes on behind the closing quote, so "r" is still read as
  // text. Outside quotes, a zero between characters splits the text in two.
  EXPECT_EQ(ParseHTML("<x a=\"p\0q\">r"s).Tree(), R"~(DOC{X[A="p"]{"r"}})~");
  EXPECT_EQ(ParseHTML("a\0b"s).Tree(), R"~(DOC{"a","b"})~");
}

TEST(HTMLTree, TokenValuesAreCopiedIntoTheArena) {
  const std::string input = "<a href=\"x\">t";
  CMemoryReader reader(input.data(), input.size());
  CHTMLParser parser(&reader, nullptr);
  std::vector<std::u16string> values;
  std::vector<int32_t> tokens;
  for (;;) {
    char16_t* value = nullptr;
    // Tokens are pulled one by one without Parse, so no tree is needed. The end of input is token
    // 0 with a null value, which is why the value is checked before a string is made from it.
    const int32_t token = parser.ReadToken(&value);
    if (token == 0) {
      EXPECT_EQ(value, nullptr);
      break;
    }
    tokens.push_back(token);
    values.emplace_back(value);
  }
  // Read the two lists side by side: 258 comes with the opening bracket, 261 with the names and
  // the loose text "t", 262 with the quoted value, already without its quotes, and 259 with the
  // closing bracket. 61 is the character code of the equals sign.
  EXPECT_EQ(tokens, (std::vector<int32_t>{258, 261, 261, 61, 262, 259, 261}));
  EXPECT_EQ(values, (std::vector<std::u16string>{u"<", u"a", u"href", u"=", u"x", u">", u"t"}));
}

// -1 is both the page of a parser that has not parsed and the request to ask the host. One parser
// is used throughout, so each -1 must be resolved afresh: character set 128 gives 932, and 127
// falls back to 1252 instead of keeping 932. An explicit page, 1251, wins over the host's.
TEST(HTMLTree, CodePageMinusOneIsTheHostCharacterSet) {
  CHTMLParser parser(nullptr, nullptr);
  EXPECT_EQ(parser.CodePage(), -1);
  parser.Parse(-1, "x", 1);
  EXPECT_EQ(parser.CodePage(), 1252);
  test::StringService().SetCharset(128);
  parser.Parse(-1, "x", 1);
  EXPECT_EQ(parser.CodePage(), 932);
  test::StringService().SetCharset(127);
  parser.Parse(-1, "x", 1);
  EXPECT_EQ(parser.CodePage(), 1252);
  parser.Parse(1251, "x", 1);
  EXPECT_EQ(parser.CodePage(), 1251);
}

TEST(HTMLTree, EmptyInputsGiveAnEmptyDocument) {
  using namespace std::string_literals;
  // Nothing at all, a mark alone, a zero as the first byte, and a zero right after the mark. A
  // leading zero ends the document, so "abc" is never read.
  for (const std::string& input : {""s, "\xEF\xBB\xBF"s, "\0abc"s, "\xEF\xBB\xBF\0x"s}) {
    auto parsed = ParseHTML(input);
    EXPECT_EQ(parsed.answer, 1);
    EXPECT_EQ(parsed.Tree(), "DOC{}");
    EXPECT_TRUE(parsed.parser->ErrorMessage().IsEmpty());
    EXPECT_EQ(parsed.parser->ErrorLine(), -1);
  }
  CHTMLParser parser(nullptr, nullptr);
  // A null buffer counts as empty even with a length of 10, and the root still exists afterwards.
  EXPECT_EQ(parser.Parse(1252, nullptr, 10), 1);
  EXPECT_EQ(DumpHTMLTree(parser.Root()), "DOC{}");
}

TEST(HTMLTree, ByteOrderMarkIsSkipped) {
  EXPECT_EQ(ParseHTML("\xEF\xBB\xBFx<p>").Tree(), R"~(DOC{"x",P{}})~");
  // Two of the mark's three bytes are no mark but ordinary text; in 1252 EF and BB are ï and ».
  EXPECT_EQ(ParseHTML("\xEF\xBB").Tree(), "DOC{\"\xC3\xAF\xC2\xBB\"}");
}

TEST(HTMLTree, AByteOrderMarkNamesTheDocumentsEncoding) {
  using namespace std::string_literals;
  struct MarkCase {
    std::string bytes;
    int32_t codePage;
    // True only for the unmarked case: once a mark has named the encoding, a charset declared in
    // the document is no longer listened to.
    bool readsDeclaration;
  };
  // "x<p>" after the mark, in the mark's encoding.
  const MarkCase cases[] = {
      {"x<p>"s, 1252, true},
      {"\xEF\xBB\xBFx<p>"s, 65001, false},
      {"\xFF\xFEx\0<\0p\0>\0"s, 65001, false},
      {"\xFE\xFF\0x\0<\0p\0>"s, 65001, false},
      // An odd last byte is dropped.
      {"\xFF\xFEx\0<\0p\0>\0<"s, 65001, false},
  };
  for (const MarkCase& c : cases) {
    CHTMLParser parser(nullptr, nullptr);
    // Parse is given 1252 in all cases, so a result of 65001 comes from the mark alone. The UTF-16
    // cases report 65001 as well, because their bytes are turned into UTF-8 first.
    ASSERT_EQ(parser.Parse(1252, c.bytes.data(), c.bytes.size()), 1);
    EXPECT_EQ(DumpHTMLTree(parser.Root()), R"~(DOC{"x",P{}})~") << c.bytes;
    EXPECT_EQ(parser.CodePage(), c.codePage) << c.bytes;
    EXPECT_EQ(parser.ReadsDeclaredCharset(), c.readsDeclaration) << c.bytes;
  }
  // UTF-16 is read as its UTF-8, a pair included; an unpaired half is U+FFFD.
  const std::string utf16 = "\xFF\xFE\xEB\0 \0\x34\xD8\x1E\xDD\x00\xD8"s;
  // The units are 00EB, 0020, the pair D834 DD1E, which is U+1D11E or F0 9D 84 9E in UTF-8, and a
  // lone D800, which becomes EF BF BD.
  CHTMLParser parser(nullptr, nullptr);
  test::StringService().SetCodePage(65001);
  ASSERT_EQ(parser.Parse(-1, utf16.data(), utf16.size()), 1);
  EXPECT_EQ(DumpHTMLTree(parser.Root()), "DOC{\"\xC3\xAB \xF0\x9D\x84\x9E\xEF\xBF\xBD\"}");
  // Only a mark: an empty document.
  EXPECT_EQ(ParseHTML("\xFE\xFF"s).Tree(), "DOC{}");
}

TEST(HTMLTree, BytesMadeFromTextKeepTheirCodePage) {
  using namespace std::string_literals;
  CHTMLParser parser(nullptr, nullptr);
  // Has to be set before Parse and holds for both parses below. FF FE then no longer means UTF-16
  // but is the text ÿþ.
  parser.SetCodePageFixed(true);
  // The UTF-8 mark is still skipped; nothing else is taken for a mark.
  const std::string marked = "\xEF\xBB\xBFx"s;
  ASSERT_EQ(parser.Parse(1252, marked.data(), marked.size()), 1);
  EXPECT_EQ(DumpHTMLTree(parser.Root()), R"~(DOC{"x"})~");
  EXPECT_EQ(parser.CodePage(), 1252);
  EXPECT_FALSE(parser.ReadsDeclaredCharset());
  const std::string utf16 = "\xFF\xFEx"s;
  ASSERT_EQ(parser.Parse(1252, utf16.data(), utf16.size()), 1);
  EXPECT_EQ(DumpHTMLTree(parser.Root()), "DOC{\"\xC3\xBF\xC3\xBEx\"}");
  EXPECT_EQ(parser.CodePage(), 1252);
}

TEST(HTMLTree, ResetDropsTheTreeAndAParseStartsAfresh) {
  CHTMLParser parser(nullptr, nullptr);
  // Leaves a table open and the script flag set, so that Reset has something to clear. The lengths
  // are byte counts: 7 for the table tag and 8 for the script tag.
  ASSERT_EQ(parser.Parse(1252, "<table><script>", 15), 1);
  EXPECT_EQ(parser.OpenTableCount(), 1);
  parser.Reset();
  EXPECT_EQ(parser.Root(), nullptr);
  EXPECT_EQ(parser.Current(), nullptr);
  EXPECT_EQ(parser.OpenTableCount(), 0);
  EXPECT_EQ(parser.CodePage(), -1);
  EXPECT_EQ(parser.ErrorLine(), -1);
  EXPECT_EQ(parser.InScript(), 0);
  // The script flag of the first parse does not reach the second.
  ASSERT_EQ(parser.Parse(1252, "<script>", 8), 1);
  // No Reset comes between these two parses, so Parse itself must clear the flag; in script mode
  // the b tag would be text and not an element.
  ASSERT_EQ(parser.Parse(1252, "a<b>", 4), 1);
  EXPECT_EQ(DumpHTMLTree(parser.Root()), R"~(DOC{"a",B{}})~");
}

// Parsers on different threads share nothing: the script flag, the line
// counter and the arena are each parser's own.
TEST(HTMLTree, ParsersOnSeveralThreadsDoNotMeet) {
  const std::string inputs[] = {
      "<script>a<b</script><table><td>x\n</table>",
      "<p title=\"t\">a\n<p>b</p></p><b>x</i>y",
      "x\n\n<a href=y",
  };
  // Worked out on one thread before the others start, and only read by them.
  std::string expected[3];
  for (int i = 0; i < 3; ++i) expected[i] = ParseHTML(inputs[i]).Tree();
  std::vector<std::thread> threads;
  std::vector<int> mismatches(6, 0);
  for (int t = 0; t < 6; ++t) {
    // t is captured by value because the loop goes on changing it. Each thread writes just its own
    // slot of mismatches, so no lock is needed.
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        const int i = (t + round) % 3;
        CHTMLParser parser(nullptr, nullptr);
        const int32_t answer = parser.Parse(1252, inputs[i].data(), inputs[i].size());
        const bool ok = DumpHTMLTree(parser.Root()) == expected[i] && answer == (i == 2 ? 0 : 1) &&
                        parser.ErrorLine() == (i == 2 ? 3 : -1);
        if (!ok) ++mismatches[t];
      }
    });
  }
  // The threads use locals of this test by reference, so they must end before mismatches is read
  // and the locals go away.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(6, 0));
}

}  // namespace
}  // namespace vl
