// Inputs made to hurt: every one is parsed, walked and destroyed; none may
// crash, recurse per nesting level or take time that grows faster than the
// input.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "convert/html_parser.h"
#include "convert/html_tree_walk.h"
#include "html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::ParseHTML;

// The reserve sizes the string once, so the appends never reallocate.
std::string Repeat(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

// nodes counts the document itself, and depth is the greatest number of containers open at once,
// again with the document. "<div><div>" gives 3 for both.
struct TreeFacts {
  size_t nodes = 0;
  size_t depth = 0;
  size_t divEndsAhead = 0;
};

// Walks the whole tree asking what the writers ask of every node.
TreeFacts Walk(CHTMLNode* root) {
  TreeFacts facts;
  size_t depth = 0;
  WalkHTMLTree(
      root,
      [&](CHTMLNode* node) {
        ++facts.nodes;
        // Goes up on entering a container and down in the leave callback, so it relies on the walk
        // leaving each container it entered, even one without children.
        if (node->AsContainer()) facts.depth = std::max(facts.depth, ++depth);
        // Both answers are 0 or 1, so the sum counts them.
        facts.divEndsAhead += node->IsDivEndAhead() + node->IsBrBeforeDivEnd();
        // The level is kept in the document. Climbing the parents for it from each of 300,000
        // nested nodes would take some 45 billion steps.
        EXPECT_EQ(node->GetBaseFontLevel(), 3);
        if (CHTMLElement* element = node->AsElement()) {
          int32_t pending = 0;
          // The answer is ignored; the call is made for its cost and for the nodes it looks at.
          element->BreaksBefore(pending, 0);
        }
        return true;
      },
      [&](CHTMLContainer*) { --depth; });
  return facts;
}

TEST(HTMLHostileInput, DeeplyNestedElements) {
  auto parsed = ParseHTML(Repeat("<div>", 300000));
  EXPECT_EQ(parsed.answer, 1);
  const TreeFacts facts = Walk(parsed.parser->Root());
  EXPECT_EQ(facts.nodes, 300001u);
  EXPECT_EQ(facts.depth, 300001u);
}

TEST(HTMLHostileInput, DeepNestingClosedAgain) {
  // End tags are nodes of their own: 150,000 elements, as many end tags, the P and the document
  // make 300,002.
  auto parsed = ParseHTML(Repeat("<b>", 150000) + Repeat("</b>", 150000) + "<p>");
  EXPECT_EQ(parsed.answer, 1);
  EXPECT_EQ(parsed.parser->Current()->Name(), std::u16string(u"P"));
  EXPECT_EQ(Walk(parsed.parser->Root()).nodes, 300002u);
}

TEST(HTMLHostileInput, EndTagsThatCloseNothing) {
  auto parsed = ParseHTML(Repeat("<b>", 150000) + Repeat("</i>", 150000));
  EXPECT_EQ(parsed.answer, 1);
  CHTMLContainer* innermost = parsed.parser->Current();
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(innermost->Name(), std::u16string(u"B"));
  const TreeFacts facts = Walk(parsed.parser->Root());
  EXPECT_EQ(facts.nodes, 300001u);
  EXPECT_EQ(facts.depth, 150001u);
}

TEST(HTMLHostileInput, DivEndLookAheadThroughDeepNesting) {
  // Every end tag but the last is the last child of an element that an end
  // tag follows: each asks up the whole chain.
  auto parsed = ParseHTML(Repeat("<b>", 100000) + Repeat("</b>", 100000) + "</div>");
  EXPECT_EQ(parsed.answer, 1);
  const TreeFacts facts = Walk(parsed.parser->Root());
  // Every </b> answers 1, and so does the final </div> about itself: 100,000 + 1. Containers and
  // the document answer 0.
  EXPECT_EQ(facts.divEndsAhead, 100001u);
}

TEST(HTMLHostileInput, ManyInlineElementsInACell) {
  auto parsed = ParseHTML("<table><tr><td>" + Repeat("<i>", 200000));
  EXPECT_EQ(parsed.answer, 1);
  EXPECT_EQ(parsed.parser->OpenTableCount(), 1);
  EXPECT_EQ(Walk(parsed.parser->Root()).depth, 200004u);
}

TEST(HTMLHostileInput, ManyElementsWrappingAnOpenTable) {
  auto parsed = ParseHTML("<table>" + Repeat("<i>x</i>", 100000) + "<tr><td>y");
  EXPECT_EQ(parsed.answer, 1);
  const TreeFacts facts = Walk(parsed.parser->Root());
  EXPECT_EQ(facts.depth, 100004u);
}

TEST(HTMLHostileInput, ManyLooseTextsInFrontOfATable) {
  // A "<" followed by a blank is text. The pieces cannot stay inside the table, so they collect in
  // one text node in front of it: 200,000 times 2 characters.
  auto parsed = ParseHTML("<table>" + Repeat("< ", 200000));
  EXPECT_EQ(parsed.answer, 1);
  CHTMLNode* merged = parsed.parser->Root()->FirstChild();
  ASSERT_EQ(merged->GetKind(), kHTMLText);
  EXPECT_EQ(std::u16string(merged->GetName()).size(), 400000u);
}

TEST(HTMLHostileInput, LooseCellsAfterARowWithManyAttributes) {
  auto parsed = ParseHTML("<table><tr" + Repeat(" a=1", 50000) + "><td></td></tr>" +
                          Repeat("<td></tr>", 50000));
  EXPECT_EQ(parsed.answer, 1);
  CHTMLContainer* table = parsed.parser->Root()->FirstChild()->AsContainer();
  ASSERT_NE(table, nullptr);
  const CHTMLAttributeList* list = table->FirstChild()->AsElement()->Attributes();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Count(), 50000);
  // The rows made for the loose cells share the first row's list: 50,000 references plus its own.
  // Copies would need 2.5 billion records.
  EXPECT_EQ(list->References(), 50001);
  EXPECT_NE(FindHTMLAttribute(table->LastChild()->AsElement(), u"A"), nullptr);
}

TEST(HTMLHostileInput, UnclosedQuotedValueOfFiveMegabytes) {
  auto parsed = ParseHTML("<a title=\"" + std::string(5 << 20, 'x'));
  EXPECT_EQ(parsed.answer, 0);
  EXPECT_EQ(parsed.parser->ErrorLine(), 1);
  EXPECT_EQ(parsed.Error(),
            "La séquence de caractères '' a été rencontrée, alors que l'on attendait le caractère "
            "'>' (marque de fin de balise HTML).");
}

TEST(HTMLHostileInput, LongRunsInsideTags) {
  // The answers are not checked, since some of these inputs may end in an error. Whatever tree is
  // left must still be fit to walk.
  for (const std::string& input :
       {"<" + std::string(1 << 20, 'a'), Repeat("<a", 300000), "<x" + Repeat(" a", 300000) + ">",
        "<x a" + Repeat("=b", 300000) + ">", "<x" + Repeat(" a=\"v\"", 200000) + ">",
        "<!" + Repeat("!", 1 << 20), Repeat("<!-- ", 100000), "<x" + Repeat("\"", 300000) + ">",
        std::string(1 << 18, '>') + std::string(1 << 18, '<')}) {
    auto parsed = ParseHTML(input);
    Walk(parsed.parser->Root());
  }
}

TEST(HTMLHostileInput, NulBytesAnywhere) {
  // A fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937 random(7);
  const char pieces[] = {'<', '>', '=', '"', '\'', '/', '!', '-', 'a', 'b', ' ', '\n', '\0'};
  for (int round = 0; round < 50; ++round) {
    std::string input(20000, ' ');
    // Each piece is one byte, so sizeof is the number of pieces; the array has no terminator to
    // count.
    for (char& c : input) c = pieces[random() % sizeof(pieces)];
    auto parsed = ParseHTML(input);
    Walk(parsed.parser->Root());
  }
}

TEST(HTMLHostileInput, InvalidMultibyteBytes) {
  std::mt19937 random(11);
  for (uint32_t codePage : {65001u, 932u, 1252u}) {
    // The service and the parse below are given the same code page.
    test::StringService().SetCodePage(codePage);
    std::string input;
    for (int i = 0; i < 40000; ++i) {
      const uint32_t r = random();
      // The test for 5 comes first, so 35 opens a tag. A number divisible by neither gives a byte
      // from 0x80 to 0xFF: 8 gives 0x88.
      input += r % 5 == 0 ? "<p a=\"" : r % 7 == 0 ? "\">" : std::string(1, static_cast<char>(0x80 | (r & 0x7F)));
    }
    auto parsed = ParseHTML(input, static_cast<int32_t>(codePage));
    Walk(parsed.parser->Root());
  }
}

TEST(HTMLHostileInput, DeepTreeLeftByAnError) {
  auto parsed = ParseHTML(Repeat("<div><table><tr><td>", 50000) + "<a");
  EXPECT_EQ(parsed.answer, 0);
  EXPECT_EQ(parsed.parser->OpenTableCount(), 50000);
  // After the error 200,000 nested elements are still there. Reset must take them down without a
  // call per level and leave no root.
  parsed.parser->Reset();
  EXPECT_EQ(parsed.parser->Root(), nullptr);
}

}  // namespace
}  // namespace vl
