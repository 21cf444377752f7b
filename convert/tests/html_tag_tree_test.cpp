#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/html_tag_tree.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

class StringOutput : public IHtmlTagOutput {
 public:
  bool Write(const char16_t* text, size_t count) override {
    text_.append(text, count);
    ++writes_;
    return true;
  }
  std::u16string text_;
  int writes_ = 0;
};

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Serialised(const CHtmlTagTree& tree) {
  StringOutput out;
  EXPECT_TRUE(tree.Serialise(tree.Root(), out));
  return Narrow(out.text_);
}

// The pieces added in order, then tidied as the writer does at the end.
std::string Tidied(const std::vector<std::string>& pieces) {
  CHtmlTagTree tree;
  for (const std::string& p : pieces) EXPECT_TRUE(tree.AddMarkup(Wide(p).c_str()));
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  return Serialised(tree);
}

struct TreeCase {
  const char* what;
  std::vector<std::string> pieces;
  const char* html;
};

class TagTreeOutput : public testing::TestWithParam<TreeCase> {};

TEST_P(TagTreeOutput, IsTidiedAndClosedByTheTree) {
  const TreeCase& c = GetParam();
  EXPECT_EQ(Tidied(c.pieces), c.html) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TagTreeOutput,
    testing::Values(
        TreeCase{"a close of another element is dropped", {"<b>", "x", "</i>", "y", "</b>"}, "<b>xy</b>"},
        TreeCase{"a close never searches further up",
                 {"<b>", "<i>", "x", "</b>", "y"},
                 "<b><i>xy</i></b>"},
        TreeCase{"closes compare ignoring case", {"<B>", "x", "</b>", "y"}, "<B>x</B>y"},
        TreeCase{"equal font tags merge, rebuilt without the extra blank",
                 {"<font face=\"Arial\" >", "x", "</font>", "<font face=\"Arial\" >", "y", "</font>"},
                 "<font face=\"Arial\">xy</font>"},
        TreeCase{"three equal elements become one",
                 {"<b>", "x", "</b>", "<b>", "y", "</b>", "<b>", "z", "</b>"},
                 "<b>xyz</b>"},
        TreeCase{"the first tag may have more attributes than the second",
                 {"<font face=\"Arial\" color=\"000000\"  >", "x", "</font>", "<font face=\"Arial\" >", "y",
                  "</font>"},
                 "<font face=\"Arial\" color=\"000000\">xy</font>"},
        TreeCase{"not the other way round",
                 {"<font face=\"Arial\" >", "x", "</font>", "<font face=\"Arial\" color=\"000000\"  >", "y",
                  "</font>"},
                 "<font face=\"Arial\" >x</font><font face=\"Arial\" color=\"000000\"  >y</font>"},
        TreeCase{"a tag without attributes merges only with one without",
                 {"<font face=\"A\">", "x", "</font>", "<font>", "y", "</font>"},
                 "<font face=\"A\">x</font><font>y</font>"},
        TreeCase{"different values do not merge",
                 {"<font face=\"A\">", "x", "</font>", "<font face=\"B\">", "y", "</font>"},
                 "<font face=\"A\">x</font><font face=\"B\">y</font>"},
        TreeCase{"merged children merge further down",
                 {"<b>", "<i>", "x", "</i>", "</b>", "<b>", "<i>", "y", "</i>", "</b>"},
                 "<b><i>xy</i></b>"},
        TreeCase{"adjacent divs stay apart", {"<div>", "a", "</div>", "<div>", "b", "</div>"},
                 "<div>a</div><div>b</div>"},
        TreeCase{"adjacent divs only get their tags normalised",
                 {"<div align=\"center\"  style=\"x\" >", "a", "</div>", "<div align=\"center\"  style=\"x\" >", "b",
                  "</div>"},
                 "<div align=\"center\" style=\"x\">a</div><div align=\"center\" style=\"x\">b</div>"},
        TreeCase{"a lone div keeps its tag",
                 {"<div  style=\"x\" >", "a", "</div>"},
                 "<div  style=\"x\" >a</div>"},
        TreeCase{"list items never merge", {"<li>", "a", "</li>", "<li>", "b", "</li>"}, "<li>a</li><li>b</li>"},
        TreeCase{"an empty tag keeps its element", {"<p>", "<br />", "</p>"}, "<p><br /></p>"},
        TreeCase{"an element of empty elements goes with them", {"<p>", "<i>", "</i>", "</p>"}, ""},
        TreeCase{"word breaks stay", {"<b>", "<wbr />", "</b>", "<i>", "</i>"}, "<b><wbr /></b>"},
        TreeCase{"what stands before a < is dropped", {"ab<c>", "x"}, "<c>x</c>"},
        TreeCase{"unclosed elements close at the end of their parent", {"<div>", "<b>", "x", "</div>", "y"},
                 "<div><b>xy</b></div>"},
        TreeCase{"texts stay at the root", {"a", "b", "</b>", "c"}, "abc"},
        TreeCase{"removal leaves room for merging",
                 {"<b>", "x", "</b>", "<i>", "</i>", "<b>", "y", "</b>"},
                 "<b>xy</b>"}));

struct NameCase {
  const char* tag;
  const char* name;
};

TEST(TagTree, TagNameAndClosingTag) {
  const NameCase cases[] = {
      {"<font face=\"Arial\" >", "font"}, {"<div>", "div"}, {"<br />", "br"},
      {"<A HREF=\"x\"  Style=\"y\">", "A"}, {"<>", ""}, {"", ""},
  };
  for (const NameCase& c : cases) {
    std::u16string tag = Wide(c.tag);
    EXPECT_EQ(Narrow(std::u16string(CHtmlTagTree::TagName(tag))), c.name) << c.tag;
    EXPECT_EQ(Narrow(CHtmlTagTree::CloseTagOf(tag).CStr()), std::string("</") + c.name + ">") << c.tag;
  }
}

TEST(TagTree, MergedTagIsRebuiltFromTheFirstTagsAttributes) {
  CPlainString merged;
  ASSERT_TRUE(CHtmlTagTree::MergeTags(u"<A HREF=\"x\"  Style=\"Font: 13px Arial;\">",
                                      u"<A HREF=\"x\" Style=\"Font: 13px Arial;\">", merged));
  EXPECT_EQ(Narrow(merged.CStr()), "<A HREF=\"x\" Style=\"Font: 13px Arial;\">");
  EXPECT_FALSE(CHtmlTagTree::MergeTags(u"<b>", u"<i>", merged));
  EXPECT_FALSE(CHtmlTagTree::MergeTags(u"<li>", u"<li>", merged));
}

TEST(TagTree, NormalisingHalvesBlankPairsThenDropsTheBlankBeforeTheBracket) {
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div >").CStr()), "<div>");
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div   x>").CStr()), "<div  x>");
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div  >").CStr()), "<div>");
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div   >").CStr()), "<div >");
}

TEST(TagTree, EveryPieceIsItsOwnNode) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<b>", u"x", u"y", u"<br />", u"</b>", u"z"}) ASSERT_TRUE(tree.AddMarkup(p));
  const HtmlTagNode* b = tree.Root()->firstChild;
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->kind, kHtmlTagElement);
  EXPECT_EQ(b->parent, tree.Root());
  std::vector<int32_t> kinds;
  for (const HtmlTagNode* n = b->firstChild; n != nullptr; n = n->nextSibling) {
    kinds.push_back(n->kind);
    EXPECT_EQ(n->parent, b);
  }
  EXPECT_EQ(kinds, (std::vector<int32_t>{kHtmlTagText, kHtmlTagText, kHtmlTagEmpty}));
  ASSERT_NE(b->nextSibling, nullptr);
  EXPECT_EQ(b->nextSibling->kind, kHtmlTagText);
  EXPECT_EQ(tree.Current(), tree.Root());
}

TEST(TagTree, StaysUsableAfterTheReceivingElementIsRemoved) {
  CHtmlTagTree tree;
  ASSERT_TRUE(tree.AddMarkup(u"<div>"));
  ASSERT_TRUE(tree.AddMarkup(u"<b>"));
  tree.RemoveEmptyElements(tree.Root());
  EXPECT_EQ(tree.Current(), tree.Root());
  ASSERT_TRUE(tree.AddMarkup(u"x"));
  EXPECT_EQ(Serialised(tree), "x");
}

TEST(TagTree, DeepUnclosedElementsSerialiseAndFreeWithoutRecursion) {
  constexpr int kDepth = 200000;
  CHtmlTagTree tree;
  for (int i = 0; i < kDepth; ++i) ASSERT_TRUE(tree.AddMarkup(u"<b>"));
  ASSERT_TRUE(tree.AddMarkup(u"x"));
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  StringOutput out;
  ASSERT_TRUE(tree.Serialise(tree.Root(), out));
  std::u16string expected;
  for (int i = 0; i < kDepth; ++i) expected += u"<b>";
  expected += u"x";
  for (int i = 0; i < kDepth; ++i) expected += u"</b>";
  EXPECT_EQ(out.text_, expected);
  EXPECT_GT(out.writes_, 1);  // written in blocks, not in one piece per node
}

TEST(TagTree, DeepEmptyElementsAreAllRemoved) {
  CHtmlTagTree tree;
  for (int i = 0; i < 200000; ++i) ASSERT_TRUE(tree.AddMarkup(i % 2 ? u"<i>" : u"<b>"));
  tree.RemoveEmptyElements(tree.Root());
  EXPECT_EQ(tree.Root()->firstChild, nullptr);
  EXPECT_EQ(Serialised(tree), "");
}

TEST(TagTree, ManyEqualSiblingsMergeIntoOne) {
  CHtmlTagTree tree;
  constexpr int kCount = 100000;
  for (int i = 0; i < kCount; ++i) {
    ASSERT_TRUE(tree.AddMarkup(u"<font face=\"Arial\" >"));
    ASSERT_TRUE(tree.AddMarkup(u"x"));
    ASSERT_TRUE(tree.AddMarkup(u"</font>"));
  }
  tree.MergeSiblings(tree.Root());
  EXPECT_EQ(Serialised(tree), "<font face=\"Arial\">" + std::string(kCount, 'x') + "</font>");
}

TEST(TagTree, SerialisesASubtree) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<div>", u"<b>", u"x", u"</b>", u"y"}) ASSERT_TRUE(tree.AddMarkup(p));
  StringOutput out;
  ASSERT_TRUE(tree.Serialise(tree.Root()->firstChild, out));
  EXPECT_EQ(Narrow(out.text_), "<b>x</b>y");
}

TEST(TagTree, ARefusedWriteStopsTheSerialisation) {
  struct Refusing : IHtmlTagOutput {
    bool Write(const char16_t*, size_t) override { return false; }
  } refusing;
  CHtmlTagTree tree;
  ASSERT_TRUE(tree.AddMarkup(u"x"));
  EXPECT_FALSE(tree.Serialise(tree.Root(), refusing));
}

}  // namespace
}  // namespace vl
