#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/html_node.h"
#include "convert/html_parser.h"
#include "convert/html_tag_name_table.h"
#include "convert/html_tree_walk.h"
#include "html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

TEST(HTMLTagNameTable, FindsWhatWasAddedByItsBytesAcrossGrowth) {
  CHTMLTagNameTable table;
  EXPECT_EQ(table.Find("p"), nullptr);
  // Enough texts to grow the table several times; texts that share a
  // beginning or differ only in length stay apart.
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) texts.push_back(std::string(1 + i % 7, 'a') + std::to_string(i));
  texts.push_back("td");
  texts.push_back("/td");
  texts.push_back("t");
  std::vector<int32_t> counts(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    table.Add(texts[i], {u"X", static_cast<int32_t>(i % 5), i % 2 == 0, &counts[i]});
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    const HTMLTagName* found = table.Find(texts[i]);
    ASSERT_NE(found, nullptr) << texts[i];
    EXPECT_EQ(found->kind, static_cast<int32_t>(i % 5));
    EXPECT_EQ(found->formControl, i % 2 == 0);
    EXPECT_EQ(found->openCount, &counts[i]);
  }
  EXPECT_EQ(table.Find("tr"), nullptr);
  EXPECT_EQ(table.Find(""), nullptr);
  table.Clear();
  EXPECT_EQ(table.Find("td"), nullptr);
}

// The texts of the text nodes under the root, in document order.
std::vector<const CHTMLText*> TextNodes(CHTMLNode* root) {
  std::vector<const CHTMLText*> texts;
  WalkHTMLTree(root, [&](CHTMLNode* node) {
    if (node->GetKind() == kHTMLText) texts.push_back(static_cast<const CHTMLText*>(node));
    return true;
  });
  return texts;
}

TEST(HTMLSharedTexts, ShortTextsOfTheSameBytesShareOneText) {
  const std::string longText(CHTMLParser::kSharedTextBytes + 1, 'x');
  const auto parsed = test::ParseHTML("<p>ab</p><p>ab</p><p>" + longText + "</p><p>" + longText +
                                "</p><i>ab</i>");
  ASSERT_EQ(parsed.answer, 1);
  const std::vector<const CHTMLText*> texts = TextNodes(parsed.parser->Root());
  ASSERT_EQ(texts.size(), 5u);
  EXPECT_EQ(texts[0]->Name(), texts[1]->Name());
  EXPECT_EQ(texts[0]->Name(), texts[4]->Name());
  EXPECT_NE(texts[2]->Name(), texts[3]->Name());  // longer texts are each their own
  EXPECT_EQ(parsed.Tree(), "DOC{P{\"ab\",/P},P{\"ab\",/P},P{\"" + longText + "\",/P},P{\"" +
                               longText + "\",/P},I{\"ab\",/I}}");
}

TEST(HTMLSharedTexts, ASharedTextStillCountsItsLines) {
  // The error stands on the fourth line: three line ends, two of them in
  // shared texts.
  const auto parsed = test::ParseHTML("\n<b>\n<b>\n<i");
  EXPECT_EQ(parsed.answer, 0);
  EXPECT_EQ(parsed.parser->ErrorLine(), 4);
}

TEST(HTMLSharedTexts, ASharedTextSharesItsBytes) {
  test::StringService().SetCodePage(932);
  // Hiragana A in Shift-JIS: a multi-byte page keeps the bytes.
  const auto parsed = test::ParseHTML("<p>\x82\xA0</p><p>\x82\xA0</p>", 932);
  ASSERT_EQ(parsed.answer, 1);
  const std::vector<const CHTMLText*> texts = TextNodes(parsed.parser->Root());
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_TRUE(texts[0]->HasRawBytes());
  EXPECT_EQ(texts[0]->RawBytes(), "\x82\xA0");
  EXPECT_EQ(texts[0]->RawBytes().data(), texts[1]->RawBytes().data());
  EXPECT_EQ(texts[0]->Name(), texts[1]->Name());
  test::StringService().SetCodePage(1252);
}

}  // namespace
}  // namespace vl
