/*
 * Feeds small HTML inputs from memory to the scanner and compares the tokens that come back with
 * expected lists. ScanTokens turns a whole scan into one string, so the table cases are pairs of
 * input and token string. The other scanner tests mostly build a CMemoryReader over the input and
 * a CHTMLScanner over the reader, then call NextToken until it gives kEndOfInput, looking at text,
 * flags, lengths or state on the way. The last test uses the reader alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/html_memory_reader.h"
#include "convert/html_scanner.h"
#include "html_test_util.h"

namespace vl {
namespace {

using test::ScanTokens;

// Both members are C strings, so an input with a zero byte inside cannot be a row of the table;
// such inputs have a test of their own below.
struct TokenCase {
  const char* input;
  const char* tokens;
};

class HTMLScannerTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(HTMLScannerTokens, GivesTheTokensOfTheTokenLanguage) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(ScanTokens(c.input), c.tokens) << c.input;
}

// The same tokens come out when the input arrives one byte, or three bytes,
// at a time: no token depends on where the buffer was refilled.
TEST_P(HTMLScannerTokens, DoNotDependOnHowTheInputIsRead) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(ScanTokens(c.input, 1), c.tokens) << c.input;
  EXPECT_EQ(ScanTokens(c.input, 3), c.tokens) << c.input;
}

// In the token strings S and E stand for the "<" and ">" of a tag, T for text or a name, Q for a
// quoted value and C for a comment. For example, "<x a= b>" has an empty T after the "=", which
// the space there brings about. The raw strings need the ~ in their delimiter because expected
// text such as T")" holds the pair )" that would end a plain one. One literal is split after \xA0,
// since the hex escape would otherwise take the b that follows as a digit.
INSTANTIATE_TEST_SUITE_P(
    Table, HTMLScannerTokens,
    testing::Values(
        // Text between tags.
        TokenCase{"a < b", R"~(T"a " T"<" T" b")~"},
        TokenCase{"a<b", R"~(T"a" S T"b")~"},
        TokenCase{"<>", R"~(T"<" T">")~"},
        TokenCase{"x>y", R"~(T"x" T">" T"y")~"},
        TokenCase{"<1>", R"~(T"<" T"1" T">")~"},
        // Attributes and values.
        TokenCase{"<x a= b>", R"~(S T"x" T"a" = T"" T"b" E)~"},
        // Quoted values are read whole, in single quotes as in double.
        TokenCase{"<x a='x' >", R"~(S T"x" T"a" = Q"x" E)~"},
        TokenCase{"<x a='x'>", R"~(S T"x" T"a" = Q"x" E)~"},
        TokenCase{"<a href='http://e/page'>", R"~(S T"a" T"href" = Q"http://e/page" E)~"},
        TokenCase{"<x a='p > / = \\ q' b>", R"~(S T"x" T"a" = Q"p > / = \ q" T"b" E)~"},
        TokenCase{"<x a=\"p > / = \\ q\" b>", R"~(S T"x" T"a" = Q"p > / = \ q" T"b" E)~"},
        TokenCase{"<x a='say \"hi\"' b=\"it's\">", R"~(S T"x" T"a" = Q"say "hi"" T"b" = Q"it's" E)~"},
        TokenCase{"<x a='p\nq'>", R"~(S T"x" T"a" = Q"q" E)~"},
        TokenCase{"<x a=b'c'>", R"~(S T"x" T"a" = T"b'c'" E)~"},
        TokenCase{"<a href=x:y/z>", R"~(S T"a" T"href" = T"x:y/z" E)~"},
        TokenCase{"<font size=+1>", R"~(S T"font" T"size" = T"+1" E)~"},
        TokenCase{"<x a=>", R"~(S T"x" T"a" = E)~"},
        TokenCase{"<a href=x:y/z >", R"~(S T"a" T"href" = T"x:y/z" E)~"},
        TokenCase{"<a href=page.htm>", R"~(S T"a" T"href" = T"page.htm" E)~"},
        TokenCase{"<x a=\"p\nq\">", R"~(S T"x" T"a" = Q"q" E)~"},
        TokenCase{"<x a=\"\">", R"~(S T"x" T"a" = Q"" E)~"},
        TokenCase{"<x a=pre\"q\">", R"~(S T"x" T"a" = Q"q" E)~"},
        TokenCase{"<x \"quoted\" b>", R"~(S T"x" Q"quoted" T"b" E)~"},
        TokenCase{"<x a=b\\c>", R"~(S T"x" T"a" = T"b" T"c" E)~"},
        TokenCase{"<x a==>", R"~(S T"x" T"a" = = E)~"},
        TokenCase{"<a =b>", R"~(S T"a" = T"b" E)~"},
        TokenCase{"<br/>", R"~(S T"br/" E)~"},
        TokenCase{"<br />", R"~(S T"br" E)~"},
        TokenCase{"<x a=1/>", R"~(S T"x" T"a" = T"1" E)~"},
        TokenCase{"<a href=http://h/p/>", R"~(S T"a" T"href" = T"http://h/p" E)~"},
        TokenCase{"<x\r\n\ta\xA0" "b>", R"~(S T"x" T"a" T"b" E)~"},
        TokenCase{"<x a.b.c a..b a.>", R"~(S T"x" T"a.b.c" T"a" T"b" T"a" E)~"},
        // Tag names.
        TokenCase{"</br>", R"~(S T"/br" E)~"},
        TokenCase{"<!DOCTYPE html>", R"~(S T"!DOCTYPE" T"html" E)~"},
        TokenCase{"<!>", "S E"},
        TokenCase{"</!x>", R"~(S T"/!x" E)~"},
        TokenCase{"<|x|>", R"~(S T"|x|" E)~"},
        TokenCase{"<a\xE9\xE0>", "S T\"a\xE9\xE0\" E"},
        TokenCase{"<x/>", R"~(S T"x/" E)~"},
        TokenCase{"</>", "S E"},
        // Comments.
        TokenCase{"<!---->x", R"~(C"<!---->" T"x")~"},
        TokenCase{"<!-- a -- b -->x", R"~(C"<!-- a -- b -->" T"x")~"},
        TokenCase{"<!-->x-->", R"~(C"<!-->x-->")~"},
        TokenCase{"<!-- open", R"~(C"<!-- open")~"},
        // Script code stays text up to "</SCRI".
        TokenCase{"<script>if(a<b)</SCRIPT >y",
                  R"~(S T"script" E T"if(a" T"<b" T")" S T"/SCRIPT" E T"y")~"},
        TokenCase{"<SCRIPT>a</b></script>", R"~(S T"SCRIPT" E T"a" T"</b" T">" S T"/script" E)~"},
        TokenCase{"<script>x<!-- c -->y", R"~(S T"script" E T"x" C"<!-- c -->" T"y")~"},
        TokenCase{"<scripts>a<b", R"~(S T"scripts" E T"a" S T"b")~"},
        // Unfinished input: what was being gathered is dropped.
        TokenCase{"<a href=x", R"~(S T"a" T"href" =)~"},
        TokenCase{"<a title=\"xxx", R"~(S T"a" T"title" =)~"},
        TokenCase{"<i", R"~(S T"i")~"},
        TokenCase{"<", R"~(T"<")~"}));

TEST(HTMLScanner, ZeroBytesAreSkippedOrEndWhatTheyInterrupt) {
  using namespace std::string_literals;
  // The s suffix keeps the literal's full length; passed as a const char* the input would end at
  // its zero byte and be just "a".
  EXPECT_EQ(ScanTokens("a\0b"s), R"~(T"a" T"b")~");
  EXPECT_EQ(ScanTokens("<x\0a=b\0c>"s), R"~(S T"x" T"a" = T"b" T"c" E)~");
  // The zero byte ends the comment without a "-->", and the b behind it is read as ordinary text
  // again.
  EXPECT_EQ(ScanTokens("<!-- a\0b"s), R"~(C"<!-- a" T"b")~");
  // Inside quotes the zero byte stays in the token; the token reader cuts the
  // value's text there.
  EXPECT_EQ(ScanTokens("<x a=\"p\0q\">"s), "S T\"x\" T\"a\" = Q\"p\0q\" E"s);
}

TEST(HTMLScanner, TokenTextIsZeroTerminatedInPlace) {
  const std::string input = "<p class=abc>text";
  CMemoryReader reader(input.data(), input.size());
  CHTMLScanner scanner(&reader);
  std::vector<std::string> texts;
  while (scanner.NextToken() != CHTMLScanner::kEndOfInput) {
    ASSERT_EQ(scanner.TokenText()[scanner.TokenLength()], '\0');
    // Built from the pointer alone, so the string ends where the terminator is; the copy also
    // stays valid whatever the next NextToken does to the buffer.
    texts.emplace_back(scanner.TokenText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"<", "p", "class", "=", "abc", ">", "text"}));
  // After the end the token is empty but its text is still a readable string: EXPECT_STREQ would
  // fail on a null pointer.
  EXPECT_EQ(scanner.TokenLength(), 0u);
  EXPECT_STREQ(scanner.TokenText(), "");
}

// The flag is read after each token. It turns on with the name "script", not with the "<" before
// it, and is still on at the "<" of the end tag; the name "/SCRIPT" turns it off, in either case
// of letters.
TEST(HTMLScanner, ScriptFlagFollowsScriptTagNames) {
  const std::string input = "<script><b></SCRIPT><b>";
  CMemoryReader reader(input.data(), input.size());
  CHTMLScanner scanner(&reader);
  std::vector<int32_t> flags;
  while (scanner.NextToken() != CHTMLScanner::kEndOfInput) flags.push_back(scanner.InScript());
  // < script > "<b" ">" < /SCRIPT > < b >
  EXPECT_EQ(flags, (std::vector<int32_t>{0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST(HTMLScanner, BufferGrowsForTokensLongerThanItIs) {
  // More than three times the initial size, so one growth by a small step is not enough. The same
  // text is used twice, as a quoted value and as plain text, to cover both ways of gathering a
  // long token.
  const std::string text(3 * CHTMLScanner::kInitialBufferSize + 17, 'x');
  const std::string input = "<p title=\"" + text + "\">" + text;
  CMemoryReader reader(input.data(), input.size());
  CHTMLScanner scanner(&reader);
  std::vector<size_t> lengths;
  while (scanner.NextToken() != CHTMLScanner::kEndOfInput) lengths.push_back(scanner.TokenLength());
  EXPECT_EQ(lengths, (std::vector<size_t>{1, 1, 5, 1, text.size(), 1, text.size()}));
  // A token is handed out as one piece, so the buffer must have grown to at least its length.
  EXPECT_GE(scanner.BufferCapacity(), text.size());
}

TEST(HTMLScanner, EndOfInputReturnsToInitialAndStaysAtTheEnd) {
  const std::string input = "<a b=\"open";
  CMemoryReader reader(input.data(), input.size());
  CHTMLScanner scanner(&reader);
  int32_t token;
  while ((token = scanner.NextToken()) != CHTMLScanner::kEndOfInput) {
  }
  // The input stopped inside an open quote, yet the scanner must not stay in the state for quoted
  // text.
  EXPECT_EQ(scanner.Condition(), CHTMLScanner::INITIAL);
  EXPECT_EQ(scanner.NextToken(), CHTMLScanner::kEndOfInput);
  EXPECT_EQ(scanner.NextToken(), CHTMLScanner::kEndOfInput);
}

// A long unquoted value of "=" and names is one value, read in one pass,
// and the tag still ends at its ">".
TEST(HTMLScanner, LongUnquotedValueIsOneToken) {
  std::string input = "<x a";
  // The first "=" is a token of its own; the rest, 200000 times "b" with 199999 "=" between them,
  // is a value of 399999 characters.
  for (int i = 0; i < 200000; ++i) input += "=b";
  input += ">t";
  CMemoryReader reader(input.data(), input.size());
  CHTMLScanner scanner(&reader);
  std::vector<int32_t> tokens;
  for (int32_t t; (t = scanner.NextToken()) != CHTMLScanner::kEndOfInput;) tokens.push_back(t);
  // S x a = "b=b=...b" E "t"
  ASSERT_EQ(tokens.size(), 7u);
  EXPECT_EQ(tokens[5], CHTMLScanner::TOK_ENDTAG);
}

TEST(HTMLMemoryReader, ReadsWhatIsLeftAndMarksTheEnd) {
  const char bytes[] = "abcdef";
  // The length 6 leaves out the array's terminating zero, so two reads of up to 4 bytes give 4 and
  // then 2.
  CMemoryReader reader(bytes, 6);
  EXPECT_EQ(reader.LastCount(), CMemoryReader::kNoReadYet);
  char out[8] = {};
  EXPECT_EQ(reader.Read(out, 4), 4u);
  EXPECT_EQ(std::string(out, 4), "abcd");
  EXPECT_EQ(reader.Read(out, 4), 2u);
  EXPECT_EQ(reader.LastCount(), 2);
  // A known non-zero byte, so the zero found there afterwards must have been written by the read
  // at the end.
  out[0] = 'z';
  EXPECT_EQ(reader.Read(out, 4), 0u);
  EXPECT_EQ(out[0], '\0');
  EXPECT_EQ(reader.LastCount(), 0);

  // A null source counts as empty whatever length is passed with it.
  CMemoryReader empty(nullptr, 99);
  EXPECT_EQ(empty.Length(), 0u);
  EXPECT_EQ(empty.Read(out, 4), 0u);
}

}  // namespace
}  // namespace vl
