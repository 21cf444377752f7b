/*
 * Builds tag trees from small pieces of markup and checks the HTML they give back, the nodes in
 * between and the lengths they report. Pieces go in one at a time, and each tag or text lands
 * under the element that Current() names at that moment. RemoveEmptyElements and then
 * MergeSiblings tidy the tree, after which Serialise hands the HTML to an IHtmlTagOutput. The two
 * case tables run this whole path through Tidied and TidiedBothWays, while the single tests stop
 * halfway to look at nodes, at the static tag functions or at what a pass leaves open. Trees,
 * outputs and keys are local to a test, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/html_tag_tree.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

// Gathers what a serialisation writes and accepts every write. The number of calls is kept beside
// the text because the text alone cannot show whether it came in blocks or node by node.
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

// Units from 128 up turn into '?', so two different accented letters look the same after this.
// Tests that depend on such letters compare the char16_t text itself.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

// Widens char by char without decoding anything, which is right for ASCII only. Where char is
// signed, a byte above 127 would become a unit near 0xFFFF.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// EXPECT_TRUE does not end the function, so after a failed serialisation the caller still gets the
// part written so far and its own comparison runs too.
std::string Serialised(const CHtmlTagTree& tree) {
  StringOutput out;
  EXPECT_TRUE(tree.Serialise(tree.Root(), out));
  return Narrow(out.text_);
}

// The pieces added in order, then tidied as the writer does at the end.
std::string Tidied(const std::vector<std::string>& pieces) {
  CHtmlTagTree tree;
  for (const std::string& p : pieces) EXPECT_TRUE(tree.AddMarkup(Wide(p).c_str()));
  // Removal has to come before merging, because only direct neighbours merge. In
  // <b>x</b><i></i><b>y</b> the empty i stands between the two b elements; once it is gone they
  // meet and give <b>xy</b>.
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  return Serialised(tree);
}

// One row of a table: the label printed on failure, the pieces in the order they are added, and
// the HTML expected after both passes. Each piece goes in with a call of its own, so where a text
// is split matters.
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

// Two rules explain many of the rows. A closing tag is compared with the innermost open element
// only: in <b> <i> x </b> y the open element is i, so </b> is dropped, y joins x inside i, and
// both elements are closed by the serialisation. Merging is one-sided: the second tag may lack
// attributes of the first, but not bring new ones. A tag is rebuilt without its extra blanks only
// when it meets an equal neighbour, which is why a lone div and two unlike fonts keep theirs.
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
        TreeCase{"three adjacent divs all get their tags normalised",
                 {"<div  style=\"x\" >", "a", "</div>", "<div  style=\"x\" >", "b", "</div>",
                  "<div  style=\"x\" >", "c", "</div>"},
                 "<div style=\"x\">a</div><div style=\"x\">b</div><div style=\"x\">c</div>"},
        TreeCase{"a merged element takes all the children it merged before they merge",
                 {"<b>", "<i>", "x", "</i>", "</b>", "<b>", "<i>", "y", "</i>", "</b>", "<b>", "z", "<i>", "w",
                  "</i>", "</b>"},
                 "<b><i>xy</i>z<i>w</i></b>"},
        TreeCase{"each run of equal siblings merges on its own",
                 {"<b>", "x", "</b>", "<b>", "y", "</b>", "<i>", "z", "</i>", "<i>", "w", "</i>", "<b>", "v", "</b>"},
                 "<b>xy</b><i>zw</i><b>v</b>"},
        TreeCase{"removal leaves room for merging",
                 {"<b>", "x", "</b>", "<i>", "</i>", "<b>", "y", "</b>"},
                 "<b>xy</b>"}));

// A tag as written and the name expected from it. The closing tag is checked against the same
// name, so an empty name means that "</>" is expected.
struct NameCase {
  const char* tag;
  const char* name;
};

// The first character is dropped whatever it is, and the name runs to the next blank or, without
// one, up to but not including the last character. So "<abc" gives "ab", losing its c in place of
// a bracket, and "< b>" gives nothing. A blank in first place does not count as the end: " <b x>"
// gives "<b x". The case of the name is kept.
TEST(TagTree, TagNameAndClosingTag) {
  const NameCase cases[] = {
      {"<font face=\"Arial\" >", "font"}, {"<div>", "div"}, {"<br />", "br"},
      {"<A HREF=\"x\"  Style=\"y\">", "A"}, {"<>", ""}, {"", ""},
      // A blank first, no blank, a blank right after the first character,
      // a single character.
      {" <b x>", "<b x"}, {"<abc", "ab"}, {"< b>", ""}, {"<", ""}, {"<b", ""},
  };
  for (const NameCase& c : cases) {
    std::u16string tag = Wide(c.tag);
    EXPECT_EQ(Narrow(std::u16string(CHtmlTagTree::TagName(tag))), c.name) << c.tag;
    EXPECT_EQ(Narrow(CHtmlTagTree::CloseTagOf(tag).CStr()), std::string("</") + c.name + ">") << c.tag;
  }
}

// The first tag has two blanks between its attributes and the second has one, yet they count as
// equal, and the merged tag comes out with one. The blanks inside the quoted Style value belong to
// the value and must survive the rebuilding.
TEST(TagTree, MergedTagIsRebuiltFromTheFirstTagsAttributes) {
  CPlainString merged;
  ASSERT_TRUE(CHtmlTagTree::MergeTags(u"<A HREF=\"x\"  Style=\"Font: 13px Arial;\">",
                                      u"<A HREF=\"x\" Style=\"Font: 13px Arial;\">", merged));
  EXPECT_EQ(Narrow(merged.CStr()), "<A HREF=\"x\" Style=\"Font: 13px Arial;\">");
  EXPECT_FALSE(CHtmlTagTree::MergeTags(u"<b>", u"<i>", merged));
  // List items are refused by name, even when the two tags are identical; merging them would turn
  // two items into one.
  EXPECT_FALSE(CHtmlTagTree::MergeTags(u"<li>", u"<li>", merged));
}

// Each pair of blanks becomes one blank, in a single sweep, and then one blank before the bracket
// goes. Three blanks before x are a pair and a single, so two remain. Three before the bracket
// become two and then one, while two become one and then none.
TEST(TagTree, NormalisingHalvesBlankPairsThenDropsTheBlankBeforeTheBracket) {
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div >").CStr()), "<div>");
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div   x>").CStr()), "<div  x>");
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div  >").CStr()), "<div>");
  EXPECT_EQ(Narrow(CHtmlTagTree::NormaliseTag(u"<div   >").CStr()), "<div >");
}

// AddMarkup gives x and y separate nodes although they follow each other. The closing tag makes no
// node; it only moves the receiving element back to the parent, so z lands beside b and not inside
// it.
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
  // The text z opens nothing, so the root is still the element that receives the next piece.
  EXPECT_EQ(tree.Current(), tree.Root());
}

// Both open elements are empty, so the pass removes them while b is still the receiving element.
// Current() has to move up to a node that is left, here the root; otherwise the next piece would
// hang under a removed node and be lost from the output.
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
  // Deep enough that one function call per level would be likely to exhaust the stack. The tree is
  // also destroyed at this depth when the test ends, so freeing is covered along with the passes
  // and the serialisation.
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

// Only the innermost element is empty at first. Each removal empties the parent in turn, so a
// single pass has to work its way from the bottom up to the root.
TEST(TagTree, DeepEmptyElementsAreAllRemoved) {
  CHtmlTagTree tree;
  for (int i = 0; i < 200000; ++i) ASSERT_TRUE(tree.AddMarkup(i % 2 ? u"<i>" : u"<b>"));
  tree.RemoveEmptyElements(tree.Root());
  EXPECT_EQ(tree.Root()->firstChild, nullptr);
  EXPECT_EQ(Serialised(tree), "");
}

// One element ends up taking in the children of 99,999 neighbours. The work per merge must not
// grow with what was merged before, or this test would become very slow. The blank before the
// bracket is gone from the result because the merged tag is rebuilt.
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

// Serialise writes what is inside the given node but not the node's own tags. That is why the div
// is missing here, and why passing the root gives the whole document.
TEST(TagTree, SerialisesASubtree) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<div>", u"<b>", u"x", u"</b>", u"y"}) ASSERT_TRUE(tree.AddMarkup(p));
  StringOutput out;
  ASSERT_TRUE(tree.Serialise(tree.Root()->firstChild, out));
  EXPECT_EQ(Narrow(out.text_), "<b>x</b>y");
}

// A false from Write must come back as a false from Serialise. With a single unit of text there
// may be no more than one write, so the result of the last write counts as well.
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

namespace vl {
namespace {

// The pieces added with AddMarkup (a node each) and with AppendMarkup
// (adjacent texts joined), tidied as the writer does: both trees must
// serialise alike, and as long as SerialisedLength says.
struct BothWays {
  std::string added;
  std::string appended;
};

BothWays TidiedBothWays(const std::vector<std::string>& pieces) {
  // Both trees get the same pieces in the same order; only the way adjacent texts are stored may
  // differ, and the output must not show it.
  CHtmlTagTree each, joined;
  for (const std::string& p : pieces) {
    EXPECT_TRUE(each.AddMarkup(Wide(p).c_str()));
    EXPECT_TRUE(joined.AppendMarkup(Wide(p).c_str()));
  }
  BothWays out;
  for (CHtmlTagTree* tree : {&each, &joined}) {
    tree->RemoveEmptyElements(tree->Root());
    tree->MergeSiblings(tree->Root());
    StringOutput written;
    EXPECT_TRUE(tree->Serialise(tree->Root(), written));
    // Measured after the passes on purpose: removed elements and rebuilt tags change the length,
    // and a count that missed one of those changes would differ from the units really written.
    EXPECT_EQ(tree->SerialisedLength(tree->Root()), written.text_.size());
    (tree == &each ? out.added : out.appended) = Narrow(written.text_);
  }
  return out;
}

class JoinedTexts : public testing::TestWithParam<TreeCase> {};

// Each tree is compared with the expected HTML and not just with the other tree, so a mistake they
// have in common is found as well.
TEST_P(JoinedTexts, SerialiseLikeTextsOfTheirOwn) {
  const TreeCase& c = GetParam();
  BothWays both = TidiedBothWays(c.pieces);
  EXPECT_EQ(both.appended, c.html) << c.what;
  EXPECT_EQ(both.added, c.html) << c.what;
}

// The rows aim at places where joining texts could change the result. For a, <i>, </i>, b the
// appended tree drops i as it closes and b joins a in one node, while the added tree keeps two
// texts with an i between them until the pass; both give "ab". In the piece "b<c>" the b before
// the bracket is dropped, so it must not be joined to the a before it. The single blank between
// two equal fonts is a real sibling and keeps them apart, untidied tags included.
INSTANTIATE_TEST_SUITE_P(
    Table, JoinedTexts,
    testing::Values(
        TreeCase{"texts split by an empty element that is removed", {"a", "<i>", "</i>", "b"}, "ab"},
        TreeCase{"texts split by nested empty elements",
                 {"<b>", "a", "<i>", "<u>", "</u>", "</i>", "b", "</b>"},
                 "<b>ab</b>"},
        TreeCase{"texts split by a dropped close", {"<b>", "a", "</i>", "b", "</b>"}, "<b>ab</b>"},
        TreeCase{"a text between two equal elements keeps them apart",
                 {"<b>", "x", "</b>", "y", "<b>", "z", "</b>"},
                 "<b>x</b>y<b>z</b>"},
        TreeCase{"texts of merged elements meet inside the merged one",
                 {"<b>", "x", "y", "</b>", "<b>", "z", "w", "</b>"},
                 "<b>xyzw</b>"},
        TreeCase{"a removed element between texts lets the elements around merge",
                 {"<b>", "x", "</b>", "<i>", "</i>", "<b>", "y", "</b>", "z", "<s>", "</s>", "w"},
                 "<b>xy</b>zw"},
        TreeCase{"an empty tag splits texts and stays", {"a", "<br />", "b", "c"}, "a<br />bc"},
        TreeCase{"a piece with markup after text keeps only the markup", {"a", "b<c>", "d", "e"}, "a<c>de</c>"},
        TreeCase{"texts on both sides of an element", {"a", "b", "<b>", "c", "d", "</b>", "e", "f"},
                 "ab<b>cd</b>ef"},
        TreeCase{"font elements with texts between them do not merge",
                 {"<font face=\"A\" >", "x", "</font>", " ", "<font face=\"A\" >", "y", "</font>"},
                 "<font face=\"A\" >x</font> <font face=\"A\" >y</font>"}));

// x and y share a node, but the empty tag ends that text and z starts another. After </b> the last
// child of the root is b, not a text, so w starts a node there, which v then joins.
TEST(TagTree, AppendMarkupJoinsOnlyTextsThatFollowEachOther) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<b>", u"x", u"y", u"<br />", u"z", u"</b>", u"w", u"v"})
    ASSERT_TRUE(tree.AppendMarkup(p));
  const HtmlTagNode* b = tree.Root()->firstChild;
  ASSERT_NE(b, nullptr);
  std::vector<std::string> children;
  for (const HtmlTagNode* n = b->firstChild; n != nullptr; n = n->nextSibling) {
    EXPECT_EQ(n->parent, b);
    children.push_back(Narrow(std::u16string(tree.Text(n))));
  }
  EXPECT_EQ(children, (std::vector<std::string>{"xy", "<br />", "z"}));
  ASSERT_NE(b->nextSibling, nullptr);
  EXPECT_EQ(b->nextSibling->kind, kHtmlTagText);
  EXPECT_EQ(Narrow(std::u16string(tree.Text(b->nextSibling))), "wv");
  EXPECT_EQ(b->nextSibling->nextSibling, nullptr);
}

TEST(TagTree, ALongJoinedTextGrowsPastItsBlocks) {
  // One character at a time, with tags in between that leave the text the
  // last child: the text outgrows every block it lands in.
  CHtmlTagTree tree;
  ASSERT_TRUE(tree.AppendMarkup(u"<div>"));
  std::u16string expected;
  for (int i = 0; i < 300000; ++i) {
    // The call without a length reads up to a zero, so a single character needs a terminated array
    // of two units.
    const char16_t c[2] = {static_cast<char16_t>(u'a' + i % 26), 0};
    ASSERT_TRUE(tree.AppendMarkup(c));
    expected += c[0];
    if (i % 1000 == 0) {
      ASSERT_TRUE(tree.AppendMarkup(u"</i>"));  // dropped
    }
    // The b element comes after the text, so the next character begins a new text node. It recurs
    // every 4096 characters, starting at i = 0, which makes the joined runs in between 4096
    // characters long.
    if (i % 4096 == 0) {
      ASSERT_TRUE(tree.AddMarkup(u"<b>"));
      ASSERT_TRUE(tree.AppendMarkup(u"x"));
      ASSERT_TRUE(tree.AppendMarkup(u"</b>"));
      expected += u"<b>x</b>";
    }
  }
  StringOutput out;
  ASSERT_TRUE(tree.Serialise(tree.Root(), out));
  // The div was never closed by a piece; the serialisation adds its closing tag.
  EXPECT_EQ(out.text_, u"<div>" + expected + u"</div>");
}

// Levels alternate, with b at level 0 and i at level 199,999, so the expected closing tags are
// written from the deepest level back and begin with </i>. The empty u between x and y must leave
// no trace, while x and y keep each element from being removed.
TEST(TagTree, DeepJoinedTreesTidyAndSerialiseWithoutRecursion) {
  constexpr int kDepth = 200000;
  CHtmlTagTree tree;
  for (int i = 0; i < kDepth; ++i) {
    ASSERT_TRUE(tree.AppendMarkup(i % 2 ? u"<i>" : u"<b>"));
    ASSERT_TRUE(tree.AppendMarkup(u"x"));
    ASSERT_TRUE(tree.AppendMarkup(u"<u>"));  // empty, removed
    ASSERT_TRUE(tree.AppendMarkup(u"</u>"));
    ASSERT_TRUE(tree.AppendMarkup(u"y"));
  }
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  std::u16string expected;
  for (int i = 0; i < kDepth; ++i) expected += i % 2 ? u"<i>xy" : u"<b>xy";
  for (int i = kDepth - 1; i >= 0; --i) expected += i % 2 ? u"</i>" : u"</b>";
  StringOutput out;
  ASSERT_TRUE(tree.Serialise(tree.Root(), out));
  EXPECT_EQ(out.text_, expected);
  EXPECT_EQ(tree.SerialisedLength(tree.Root()), expected.size());
}

TEST(TagTree, MergesCompareAttributeValuesIgnoringCase) {
  EXPECT_EQ(Tidied({"<font color=\"ff00aa\">", "x", "</font>", "<font color=\"FF00AA\">", "y", "</font>"}),
            "<font color=\"ff00aa\">xy</font>");
  // The element keeps the spelling of the first tag, and its closing tag follows that spelling,
  // not the one that came in as a piece.
  EXPECT_EQ(Tidied({"<FONT color=\"1\">", "x", "</FONT>", "<font color=\"1\">", "y", "</font>"}),
            "<FONT color=\"1\">xy</FONT>");
  EXPECT_EQ(Tidied({"<font color=\"ff00aa\">", "x", "</font>", "<font color=\"ff00ab\">", "y", "</font>"}),
            "<font color=\"ff00aa\">x</font><font color=\"ff00ab\">y</font>");
  // Beyond ASCII the host decides: E and e with acute differ only by case.
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<font face=\"\u00C9t\u00E9\">", u"x", u"</font>", u"<font face=\"\u00E9T\u00C9\">", u"y",
                            u"</font>"})
    ASSERT_TRUE(tree.AppendMarkup(p));
  tree.MergeSiblings(tree.Root());
  StringOutput out;
  ASSERT_TRUE(tree.Serialise(tree.Root(), out));
  // Compared as char16_t text, since Narrow would turn these letters into '?' and hide a wrong
  // one. The first tag's spelling is again the one that stays.
  EXPECT_EQ(out.text_, u"<font face=\"\u00C9t\u00E9\">xy</font>");
  // Attribute names ignore case as well as their values.
  EXPECT_EQ(Tidied({"<font face=\"A\">", "x", "</font>", "<font FACE=\"a\">", "y", "</font>"}),
            "<font face=\"A\">xy</font>");
}

TEST(TagTree, PairsMetAgainMergeAgain) {
  // The same few pairs of tags side by side all over the document, and a
  // merged tag that merges on with the next one.
  std::vector<std::string> pieces;
  std::string expected;
  for (int i = 0; i < 1000; ++i) {
    for (const char* p : {"<font a=\"1\" b=\"2\">", "x", "</font>", "<font a=\"1\">", "y", "</font>", "<font b=\"2\">",
                          "z", "</font>", "<font c=\"3\">", "w", "</font>", "<br />"})
      pieces.push_back(p);
    // In each round the first font holds a and b, so it takes in the font with a alone and then,
    // as a merged tag, the one with b alone: x, y and z end up together. The font with c brings a
    // new attribute and stays separate.
    expected += "<font a=\"1\" b=\"2\">xyz</font><font c=\"3\">w</font><br />";
  }
  EXPECT_EQ(Tidied(pieces), expected);
  EXPECT_EQ(TidiedBothWays(pieces).appended, expected);
}

// Random piece sequences from the writer's vocabulary and beyond: joined
// and unjoined trees must always give the same HTML.
TEST(TagTree, JoinedAndUnjoinedTreesAgreeOnRandomPieces) {
  const char* const kPieces[] = {
      "<b>", "</b>", "<i>", "</i>", "<B>", "</B>", "x", "yz", " ", "&nbsp;", "<br />", "<wbr />",
      "<font face=\"A\" >", "<font face=\"A\" color=\"000000\"  >", "<font face=\"B\" >", "</font>", "</FONT>",
      "<div>", "<div align=\"center\"  >", "</div>", "<li>", "</li>", "<A HREF=\"h\"  Style=\"s\">", "</A>",
      "ab<c>", "</c>", "<>", "</>", "<font>", "<font Style=\"Font: 13px A; color:#000000;\">",
  };
  // A fixed seed gives the same pieces on every run, so a failing round number is enough to
  // reproduce the case.
  uint32_t seed = 12345;
  auto next = [&seed] {
    // The multiplication is meant to wrap at 32 bits, which is well defined for unsigned values.
    // The lowest bits of such a generator repeat after short cycles (the last one simply
    // alternates), so the result leaves out the lowest eight.
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> pieces;
    // Between 0 and 39 pieces; a count of 0 tidies and serialises an empty tree.
    const uint32_t count = next() % 40;
    for (uint32_t i = 0; i < count; ++i) pieces.push_back(kPieces[next() % (sizeof kPieces / sizeof kPieces[0])]);
    BothWays both = TidiedBothWays(pieces);
    // There is no expected HTML for random pieces, only the agreement of the two trees. The
    // assertion ends the test at the first difference.
    ASSERT_EQ(both.added, both.appended) << "round " << round;
  }
}

TEST(TagTree, ClearLeavesAnEmptyUsableTree) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<div>", u"<b>", u"x", u"</b>", u"y"}) ASSERT_TRUE(tree.AppendMarkup(p));
  // The div is still open and receiving at this point. Clear has to reset the receiving element
  // along with the nodes, or the pieces added below would go under a node that no longer exists.
  tree.Clear();
  EXPECT_EQ(tree.Root()->firstChild, nullptr);
  EXPECT_EQ(tree.Current(), tree.Root());
  EXPECT_EQ(Serialised(tree), "");
  for (const char16_t* p : {u"<b>", u"x", u"</b>", u"<b>", u"y"}) ASSERT_TRUE(tree.AppendMarkup(p));
  // The second b has not been closed, and it still merges with the first.
  tree.MergeSiblings(tree.Root());
  EXPECT_EQ(Serialised(tree), "<b>xy</b>");
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

// i goes when it closes empty, which leaves b empty, so b goes at its own closing tag. With
// nothing left in between, c joins a in one node.
TEST(TagTree, AnElementClosedEmptyThroughAppendMarkupGoesAtOnce) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"a", u"<b>", u"<i>", u"</i>", u"</b>", u"c", u"<u>"}) ASSERT_TRUE(tree.AppendMarkup(p));
  // Before any pass: b and i are gone and the texts are one node; the open
  // u stays until RemoveEmptyElements.
  const HtmlTagNode* first = tree.Root()->firstChild;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Narrow(std::u16string(tree.Text(first))), "ac");
  ASSERT_NE(first->nextSibling, nullptr);
  EXPECT_EQ(Narrow(std::u16string(tree.Text(first->nextSibling))), "<u>");
  // An open element is written with its closing tag even though no piece closed it.
  EXPECT_EQ(Serialised(tree), "ac<u></u>");
  tree.RemoveEmptyElements(tree.Root());
  EXPECT_EQ(Serialised(tree), "ac");
  // After a pass, elements closed empty wait for the next one again.
  for (const char16_t* p : {u"<s>", u"</s>", u"d"}) ASSERT_TRUE(tree.AppendMarkup(p));
  // The s now stays after its closing tag, so it stands between "ac" and d until the pass below
  // takes it out.
  EXPECT_EQ(Serialised(tree), "ac<s></s>d");
  tree.RemoveEmptyElements(tree.Root());
  EXPECT_EQ(Serialised(tree), "acd");
}

// The counterpart for AddMarkup: closing an empty element does not remove it, so b appears in the
// HTML until a pass runs.
TEST(TagTree, AddMarkupKeepsElementsClosedEmptyUntilThePass) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"a", u"<b>", u"</b>", u"c"}) ASSERT_TRUE(tree.AddMarkup(p));
  EXPECT_EQ(Serialised(tree), "a<b></b>c");
  tree.RemoveEmptyElements(tree.Root());
  EXPECT_EQ(Serialised(tree), "ac");
}

TEST(TagTree, SerialiseToWritesWhatFitsOrNothingComplete) {
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<div>", u"<b>", u"x", u"</b>", u"<br />", u"y"}) ASSERT_TRUE(tree.AppendMarkup(p));
  tree.MergeSiblings(tree.Root());
  const std::u16string expected = u"<div><b>x</b><br />y</div>";
  EXPECT_EQ(tree.SerialisedLength(tree.Root()), expected.size());
  std::u16string buffer(expected.size(), u'?');
  EXPECT_EQ(tree.SerialiseTo(tree.Root(), buffer.data(), buffer.size()), expected.size());
  EXPECT_EQ(buffer, expected);
  // The text needs 26 units and the buffer offers 25. The answer is SIZE_MAX and not a shorter
  // count, so a caller must check for it before using the buffer as complete HTML.
  EXPECT_EQ(tree.SerialiseTo(tree.Root(), buffer.data(), buffer.size() - 1), SIZE_MAX);
  // The length counted by the pass follows what is added after it.
  ASSERT_TRUE(tree.AppendMarkup(u"z"));
  EXPECT_EQ(tree.SerialisedLength(tree.Root()), expected.size() + 1);
  ASSERT_TRUE(tree.AppendMarkup(u"</div>"));
  ASSERT_TRUE(tree.AppendMarkup(u"<i>"));
  // Closing the div adds nothing, because its closing tag was already counted while it was open.
  // The i adds 3 units for its tag and 4 for the closing tag to come, so 26 + 1 + 7 = 34.
  EXPECT_EQ(tree.SerialisedLength(tree.Root()), expected.size() + 1 + 7);
  tree.CloseTag(u"</i>");
  // A pass has run on this tree, so the i stays although it closed empty, and its 7 units still
  // count.
  EXPECT_EQ(tree.SerialisedLength(tree.Root()), expected.size() + 1 + 7);
}

TEST(TagTree, ATagAtAnAddressMetBeforeIsComparedAgain) {
  // One buffer holding different tags in turn, as the writer's tag buffer
  // does: every tag is taken for what it holds now.
  CHtmlTagTree tree;
  char16_t buffer[32];
  auto put = [&](const char16_t* tag) {
    // The + 1 copies the terminating zero. Without it a shorter tag would be followed by the rest
    // of the longer one before it, and the tags used here must fit the 32 units with their zero.
    std::char_traits<char16_t>::copy(buffer, tag, std::char_traits<char16_t>::length(tag) + 1);
    return tree.AppendMarkup(buffer);
  };
  ASSERT_TRUE(put(u"<font a=\"1\">"));
  ASSERT_TRUE(tree.AppendMarkup(u"x"));
  ASSERT_TRUE(put(u"</font>"));
  ASSERT_TRUE(put(u"<font a=\"1\">"));
  ASSERT_TRUE(tree.AppendMarkup(u"y"));
  ASSERT_TRUE(put(u"</font>"));
  ASSERT_TRUE(put(u"<font a=\"12\">"));
  ASSERT_TRUE(tree.AppendMarkup(u"z"));
  ASSERT_TRUE(put(u"</font>"));
  ASSERT_TRUE(put(u"<font a="));
  ASSERT_TRUE(put(u"<br />"));
  // No pass has run, so the two equal fonts stay separate. The piece without a bracket still opens
  // an element whose name ends at the blank, which is why the br sits inside it and the closing
  // tag is </font>.
  EXPECT_EQ(Serialised(tree),
            "<font a=\"1\">x</font><font a=\"1\">y</font><font a=\"12\">z</font><font a=<br /></font>");
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

TEST(TagTree, AppendTextJoinsAsAppendMarkupDoes) {
  CHtmlTagTree byText, byMarkup;
  const std::u16string pieces[] = {u"a", u"<b>", u"bc", u"d", u"</b>", u"e", u"<br />", u"f", u"g"};
  for (const std::u16string& p : pieces) {
    ASSERT_TRUE(byMarkup.AppendMarkup(p.data(), static_cast<int32_t>(p.size())));
    ASSERT_TRUE(p[0] == u'<' ? byText.AppendMarkup(p.c_str()) : byText.AppendText(p));
  }
  // An empty text is accepted and must leave the output as it was.
  ASSERT_TRUE(byText.AppendText(u""));
  for (CHtmlTagTree* tree : {&byText, &byMarkup}) {
    tree->RemoveEmptyElements(tree->Root());
    tree->MergeSiblings(tree->Root());
  }
  EXPECT_EQ(Serialised(byText), "a<b>bcd</b>e<br />fg");
  EXPECT_EQ(Serialised(byText), Serialised(byMarkup));
  // Texts that follow each other are one node in both.
  const HtmlTagNode* last = byText.Root()->firstChild;
  while (last->nextSibling != nullptr) last = last->nextSibling;
  EXPECT_EQ(Narrow(std::u16string(byText.Text(last))), "fg");
}

// A piece without a length ends at its first zero and so cannot bring one in. With the length 3
// given, the zero between x and y becomes part of the text, and HeldZero reports it until Clear.
TEST(TagTree, OnlyACountedPieceWithAZeroMakesTheTreeHoldOne) {
  CHtmlTagTree tree;
  ASSERT_TRUE(tree.AppendMarkup(u"<b>"));
  ASSERT_TRUE(tree.AppendMarkup(u"ab", 2));
  ASSERT_TRUE(tree.AppendText(u"cd"));
  EXPECT_FALSE(tree.HeldZero());
  const char16_t withZero[] = {u'x', 0, u'y'};
  ASSERT_TRUE(tree.AppendMarkup(withZero, 3));
  EXPECT_TRUE(tree.HeldZero());
  tree.Clear();
  EXPECT_FALSE(tree.HeldZero());
}

TEST(TagTree, TidyingLeavesTheTreeOpenForMorePieces) {
  // The passes leave `current` with its children: pieces added after them
  // go after its last child, and texts join the text found there.
  CHtmlTagTree tree;
  for (const char16_t* p : {u"<div>", u"<b>", u"x", u"</b>", u"<b>", u"y", u"</b>", u"z"})
    ASSERT_TRUE(tree.AppendMarkup(p));
  // The div was never closed, so it is the receiving element while both passes rearrange its
  // children.
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
  ASSERT_TRUE(tree.AppendText(u"w"));
  ASSERT_TRUE(tree.AppendMarkup(u"<i>"));
  ASSERT_TRUE(tree.AppendMarkup(u"v"));
  EXPECT_EQ(Serialised(tree), "<div><b>xy</b>zw<i>v</i></div>");
}

TEST(TagTree, KeptTagsBuildTheTreeTheirTextsBuild) {
  // Opening and empty tags through their keys, the rest as markup: the
  // same tree as every piece as markup, with each key filled once.
  const std::u16string kept[] = {u"<font face=\"Arial\" color=\"000000\"  >", u"<font Style=\"x\">", u"<br />"};
  // Numbers from 0 index the kept tags; -1 stands for a text and -2 for </font>. In the run 1, -2
  // the second font is closed while still empty, so the sequence also covers a kept tag whose
  // element is removed and which is then used again.
  const int order[] = {0, -1, 2, -1, 1, -2, 0, -1, -2, 1, 2, -2, 0, -1};
  CHtmlTagTree byKey, byMarkup;
  // One key per kept tag, starting out unfilled. A key goes with the text of its tag, so the same
  // key must be passed each time that tag is added.
  HtmlTagKey keys[3];
  HtmlTextId first[3] = {kHtmlNoText, kHtmlNoText, kHtmlNoText};
  for (int i : order) {
    const char16_t* piece = i == -1 ? u"text" : i == -2 ? u"</font>" : kept[i].c_str();
    ASSERT_TRUE(byMarkup.AppendMarkup(piece));
    if (i < 0) {
      ASSERT_TRUE(byKey.AppendMarkup(piece));
      continue;
    }
    ASSERT_TRUE(byKey.AppendKeptTag(piece, keys[i]));
    // The id from the first use is remembered. A different id later would mean that the key had
    // been filled a second time for the same tree.
    if (first[i] == kHtmlNoText) first[i] = keys[i].text;
    EXPECT_EQ(keys[i].text, first[i]);
    EXPECT_EQ(keys[i].kind, i == 2 ? kHtmlTagEmpty : kHtmlTagElement);
  }
  for (CHtmlTagTree* tree : {&byKey, &byMarkup}) {
    tree->RemoveEmptyElements(tree->Root());
    tree->MergeSiblings(tree->Root());
  }
  EXPECT_EQ(Serialised(byKey), Serialised(byMarkup));
  EXPECT_EQ(byKey.SerialisedLength(byKey.Root()), byMarkup.SerialisedLength(byMarkup.Root()));
  // A key filled before a Clear, or by another tree, is filled again.
  byKey.Clear();
  CHtmlTagTree other;
  // A cleared tree has the same address as before, so the address stored in a key cannot by itself
  // show that its text id is stale. The HTML below shows that the tag was really stored again.
  for (CHtmlTagTree* tree : {&byKey, &other}) {
    ASSERT_TRUE(tree->AppendMarkup(u"<div>"));
    ASSERT_TRUE(tree->AppendKeptTag(kept[1].c_str(), keys[1]));
    ASSERT_TRUE(tree->AppendText(u"a"));
    EXPECT_EQ(Serialised(*tree), "<div><font Style=\"x\">a</font></div>");
    EXPECT_EQ(keys[1].tree, tree);
  }
}

TEST(TagTree, ALargeTreeFillsManyBlocks) {
  // Past the first blocks of nodes and texts, which grow to large ones.
  CHtmlTagTree tree;
  std::string expected;
  for (int i = 0; i < 200000; ++i) {
    ASSERT_TRUE(tree.AppendMarkup(i % 2 == 0 ? u"<b>" : u"<i>"));
    ASSERT_TRUE(tree.AppendText(u"text "));
    ASSERT_TRUE(tree.AppendMarkup(i % 2 == 0 ? u"</b>" : u"</i>"));
    expected += i % 2 == 0 ? "<b>text </b>" : "<i>text </i>";
  }
  // The elements alternate between b and i, so no two neighbours are equal and the pass must leave
  // all 200,000 alone. Each adds 12 units, 2,400,000 in total, which the counted length has to
  // match.
  tree.MergeSiblings(tree.Root());
  EXPECT_EQ(tree.SerialisedLength(tree.Root()), expected.size());
  EXPECT_EQ(Serialised(tree), expected);
}

}  // namespace
}  // namespace vl
