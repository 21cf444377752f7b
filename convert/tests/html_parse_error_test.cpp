/*
 * Checks what a failed HTML parse leaves behind: the answer 0, a French message, the line of the
 * error and the tree built up to it. The table and the stack tests go through test::ParseHTML,
 * which hands back the parser with the answer; the others call CHTMLParser or CHTMLScanner
 * themselves. Some reuse one parser to show that an earlier error does not reach the next parse.
 */
#include <gtest/gtest.h>

#include <string>

#include "convert/html_parser.h"
#include "html_test_util.h"

namespace vl {
namespace {

using test::ParseHTML;

// The input ended inside a tag, so there is no text to quote and the quotes stay empty.
const char kEndTagExpectedAtEnd[] =
    "La séquence de caractères '' a été rencontrée, alors que l'on attendait le caractère '>' "
    "(marque de fin de balise HTML).";
const char kEndTagExpectedAtEquals[] =
    "La séquence de caractères '=' a été rencontrée, alors que l'on attendait le caractère '>' "
    "(marque de fin de balise HTML).";

struct ErrorCase {
  const char* input;
  int32_t line;
  const char* message;
  const char* tree;  // what was built before the error
};

class HTMLParseErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(HTMLParseErrors, FailWithTheMessageAndLine) {
  const ErrorCase& c = GetParam();
  auto parsed = ParseHTML(c.input);
  EXPECT_EQ(parsed.answer, 0) << c.input;
  EXPECT_EQ(parsed.parser->ErrorLine(), c.line) << c.input;
  EXPECT_EQ(parsed.Error(), c.message) << c.input;
  EXPECT_EQ(parsed.Tree(), c.tree) << c.input;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HTMLParseErrors,
    testing::Values(ErrorCase{"<a href=x", 1, kEndTagExpectedAtEnd, "DOC{}"},
                    ErrorCase{"a\nb\n<i", 3, kEndTagExpectedAtEnd, R"~(DOC{"a\nb\n"})~"},
                    ErrorCase{"<a =b>", 1, kEndTagExpectedAtEquals, "DOC{}"},
                    ErrorCase{"<a x==>", 1, kEndTagExpectedAtEquals, "DOC{}"},
                    ErrorCase{"<p>x\n<!-- a\nb -->\n<i", 1 + 3, kEndTagExpectedAtEnd,
                              R"~(DOC{P{"x\n",C"<!-- a\nb -->","\n"}})~"},
                    ErrorCase{"<p>x<!", 1, kEndTagExpectedAtEnd, R"~(DOC{P{"x"}})~"},
                    ErrorCase{"<a title=\"open\n", 1, kEndTagExpectedAtEnd, "DOC{}"},
                    ErrorCase{"<b>x</b><i", 1, kEndTagExpectedAtEnd, R"~(DOC{B{"x",/B}})~"}));

TEST(HTMLParseError, NothingIsReadAfterTheError) {
  // The = after <b is the error: P and its text are already in the tree, while B and what follows
  // never get there.
  auto parsed = ParseHTML("<p>a<b =x>c<i>d\n\n");
  EXPECT_EQ(parsed.answer, 0);
  EXPECT_EQ(parsed.Tree(), R"~(DOC{P{"a"}})~");
  EXPECT_EQ(parsed.parser->ErrorLine(), 1);
}

TEST(HTMLParseError, StackOverflowStopsTheParse) {
  // Four entries hold texts, but not a tag.
  auto texts = ParseHTML("a b c", 1252, 4);
  EXPECT_EQ(texts.answer, 1);

  auto tag = ParseHTML("a<b>", 1252, 4);
  EXPECT_EQ(tag.answer, 0);
  EXPECT_EQ(tag.Error(), " parser stack overflow après la séquence de caractères '>'.");
  EXPECT_EQ(tag.parser->ErrorLine(), 1);
  EXPECT_EQ(tag.Tree(), R"~(DOC{"a"})~");

  // Overflowing while looking at the end of the input.
  auto atEnd = ParseHTML("<a", 1252, 3);
  EXPECT_EQ(atEnd.answer, 0);
  EXPECT_EQ(atEnd.Error(), "la fin prématurée du fichier été rencontrée.");
  EXPECT_EQ(atEnd.parser->ErrorLine(), 0);

  // The real limit is far above what the grammar ever needs.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<i a=b c=\"d\" e=>";
  EXPECT_EQ(ParseHTML(deep).answer, 1);
}

TEST(HTMLParseError, MessagesAreMadeFromTheGrammarsText) {
  CHTMLParser parser(nullptr, nullptr);
  struct Case {
    const char16_t* message;
    const char* text;
    int32_t line;
  } cases[] = {
      {u"parse error, expecting `TOK_TEXT' or `TOK_TEXT_ENTRE_GUILLEMETS'",
       "La séquence de caractères '' a été rencontrée, alors que l'on attendait `TEXT' or "
       "`TEXT_ENTRE_GUILLEMETS'.",
       1},
      {u"parse error, expecting `NRVVAR' or `ENDTAG'",
       "La séquence de caractères '' a été rencontrée, alors que l'on attendait une variable "
       "Vexalor.",
       1},
      {u"parse error, expecting `CONDITION'",
       "La séquence de caractères '' a été rencontrée, alors que l'on attendait == ou <>.", 1},
      {u"parse error", "la fin prématurée du fichier été rencontrée.", 0},
  };
  for (const Case& c : cases) {
    parser.ReportParseError(c.message);
    EXPECT_EQ(test::Utf8(parser.ErrorMessage().Get()), c.text);
    EXPECT_EQ(parser.ErrorLine(), c.line);
  }
}

TEST(HTMLParseError, OutOfMemoryIsAFailedParseWithAMessage) {
  CHTMLParser parser(nullptr, nullptr);
  parser.SetArenaLimit(200);
  const std::string input = "<p>" + std::string(300, 'x') + "\n<b>";
  EXPECT_EQ(parser.Parse(1252, input.data(), input.size()), 0);
  EXPECT_EQ(test::Utf8(parser.ErrorMessage().Get()), test::Utf8(CHTMLParser::kOutOfMemoryMessage));
  EXPECT_EQ(parser.ErrorLine(), 1);
  EXPECT_EQ(DumpHTMLTree(parser.Root()), "DOC{P{}}");

  // The next parse starts afresh: no error left from the one before.
  parser.SetArenaLimit(SIZE_MAX);
  EXPECT_EQ(parser.Parse(1252, input.data(), input.size()), 1);
  EXPECT_TRUE(parser.ErrorMessage().IsEmpty());
  EXPECT_EQ(parser.ErrorLine(), -1);
}

TEST(HTMLParseError, EachParseCountsLinesFromOne) {
  CHTMLParser parser(nullptr, nullptr);
  EXPECT_EQ(parser.Parse(1252, "a\n\n<i", 5), 0);
  EXPECT_EQ(parser.ErrorLine(), 3);
  EXPECT_EQ(parser.Parse(1252, "<i", 2), 0);
  EXPECT_EQ(parser.ErrorLine(), 1);
}

TEST(HTMLParseError, LineCounterSaturates) {
  CHTMLScanner scanner;
  scanner.SetLineNumber(INT32_MAX - 2);
  // Added in int32_t this would pass INT32_MAX, and SIZE_MAX cut to 32 bits would be -1; the
  // counter must stop at its maximum instead.
  scanner.AddLines(5);
  EXPECT_EQ(scanner.LineNumber(), INT32_MAX);
  scanner.AddLines(SIZE_MAX);
  EXPECT_EQ(scanner.LineNumber(), INT32_MAX);
}

}  // namespace
}  // namespace vl
