#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/html_node.h"
#include "convert/html_tag_name_table.h"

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

}  // namespace
}  // namespace vl
