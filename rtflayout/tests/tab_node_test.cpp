// Tab nodes: the tab stop they reach, the bullet and decimal rules, their
// height, highlight fill and tab-fill element; and the space-before rule of
// the text-like nodes.
#include <gtest/gtest.h>

#include "node_fixture.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/line_geometry.h"
#include "rtflayout/tab_node.h"

namespace vl {
namespace {

using test::NodeTest;

class TabTest : public NodeTest {
 protected:
  CTabNode* Tab(int32_t tabs = 1) { return Keep(CTabNode::New(&list_, tabs)); }
  // Lays the node out and returns the width; the result code and the placed value go out through
  // the optional pointers. The outputs start at -1, so a value that Layout leaves unset shows. The
  // line is taken by value, so a layout cannot change the caller's own.
  int32_t Lay(CLayoutNode* node, LineContext line, int32_t* code = nullptr, int32_t* placed = nullptr) {
    NodeSize size{-1, -1, -1};
    int32_t p = -1;
    const int32_t c = node->Layout(&line, &size, &p);
    if (code != nullptr) *code = c;
    if (placed != nullptr) *placed = p;
    return size.width;
  }
};

TEST_F(TabTest, ReachesTheNextStop) {
  CTabNode* tab = Tab();
  EXPECT_EQ(Lay(tab, Line(500, 0, 100)), 44);  // default interval 720 twips = 48 px
  // A tab that starts on a stop goes to the next one, so x 0 gives 48 and not 0.
  EXPECT_EQ(Lay(tab, Line(500, 0, 0)), 48);
  tab->SetDefaultInterval(0);  // no interval: the default one
  EXPECT_EQ(Lay(tab, Line(500, 0, 100)), 44);
  ASSERT_TRUE(tab->Stops().Append(1200));  // 80 px: behind x
  ASSERT_TRUE(tab->Stops().Append(2250));  // 150 px
  EXPECT_EQ(Lay(tab, Line(500, 0, 100)), 50);
  CTabNode* two = Tab(2);
  // From 100 the first tab reaches 144 and the second 192.
  EXPECT_EQ(Lay(two, Line(500, 0, 100)), 44 + 48);

  int32_t code = -1;
  int32_t placed = -1;
  // The tab needs 50 px and 40 are left: the code becomes 2, but the full width is still reported
  // and placed is 1. Exactly 50 fits and gives code 0.
  EXPECT_EQ(Lay(tab, Line(40, 0, 100), &code, &placed), 50);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(placed, 1);
  Lay(tab, Line(50, 0, 100), &code, &placed);
  EXPECT_EQ(code, 0);
}

TEST_F(TabTest, HeightIsASpaceAndTheSpaceAfter) {
  CTabNode* tab = Tab();
  tab->ParaFormat().spaceAfter = 240;
  LineContext line = Line(500, 0, 100);
  NodeSize size{};
  int32_t placed = 0;
  tab->Layout(&line, &size, &placed);
  // One 16 is the height of a space, the other is 240 twips at 15 twips to the pixel.
  EXPECT_EQ(size.height, 16 + 16);
}

TEST_F(TabTest, AfterAListBulletTakesASpace) {
  // A bullet at x 24 under a hanging indent; the tab starts at 32, before
  // the interval of 48.
  CTextRunNode* dash = Run(u"-");
  CTabNode* tab = Tab();
  tab->ParaFormat().firstLineIndent = -360;
  CDynArrayOf<hostabi::LineItem> items;
  // The dash is 8 wide at x 24, so it ends at 32, where the tab starts. Without the bullet rule
  // the tab would run to 48 and be 16 wide; with it the tab takes 8, one space.
  ASSERT_TRUE(items.Append(hostabi::LineItem{dash, 0, -1, 8, 16, 4, 24, 0}));
  LineContext line = Line(500, 0, 32);
  line.lineItems = &items;
  EXPECT_EQ(Lay(tab, line), 8);
  CTextRunNode* dot = Run(u"\u00b7");
  items[0].node = dot;
  EXPECT_EQ(Lay(tab, line), 8);
  items[0].node = dash;

  // After a line-feed item as well; not after other text, beyond the stop
  // or without the hanging indent.
  CTextRunNode* feed = Run(u"\n");
  CDynArrayOf<hostabi::LineItem> afterFeed;
  ASSERT_TRUE(afterFeed.Append(hostabi::LineItem{feed, 0, -1, 0, 16, 4, 0, 0}));
  ASSERT_TRUE(afterFeed.Append(hostabi::LineItem{dash, 0, -1, 8, 16, 4, 24, 0}));
  line.lineItems = &afterFeed;
  EXPECT_EQ(Lay(tab, line), 8);
  CTextRunNode* word = Run(u"-x");
  CDynArrayOf<hostabi::LineItem> other;
  // This text also ends at 32 but is not a lone bullet, so the ordinary stop at 48 applies and
  // gives 16.
  ASSERT_TRUE(other.Append(hostabi::LineItem{word, 0, -1, 16, 16, 4, 16, 0}));
  line.lineItems = &other;
  EXPECT_EQ(Lay(tab, line), 16);
  line.lineItems = &items;
  // x 100 lies beyond the first interval, so the tab runs to 144 again.
  line.x = 100;
  EXPECT_EQ(Lay(tab, line), 44);
  line.x = 32;
  tab->ParaFormat().firstLineIndent = 0;
  EXPECT_EQ(Lay(tab, line), 16);
}

TEST_F(TabTest, DecimalTabLeavesRoomForTheIntegerPart) {
  CTabNode* tab = Tab();
  tab->SetDecimal(true);
  ASSERT_TRUE(tab->Stops().Append(2250));
  LineContext line = Line(500, 0, 100);
  line.next = Run(u"12.5");
  // The stop is 50 px away and the digits 12 take two characters of 8 px, so the point lands on
  // the stop.
  EXPECT_EQ(Lay(tab, line), 50 - 16);
  // Nine digits take 72 px, more than the 50 available, and the width stops at 0 instead of going
  // negative.
  line.next = Run(u"123456789.5");  // wider than the tab: nothing left
  EXPECT_EQ(Lay(tab, line), 0);
  line.next = Run(u"125");  // no point
  EXPECT_EQ(Lay(tab, line), 50);
  line.next = Run(u".5");  // the point first
  EXPECT_EQ(Lay(tab, line), 50);
  line.next = nullptr;
  EXPECT_EQ(Lay(tab, line), 50);
}

TEST_F(TabTest, HighlightedTabsFillTheirGapAndMakeAnElement) {
  CTabNode* plain = Tab();
  CTabNode* marked = Tab();
  marked->CharFormat().flags |= hostabi::kCharBackColorSet;
  marked->CharFormat().backColor = 0x00FFFF;
  // 144 - 100 = 44 wide and 36 - 20 = 16 high, the size the fill must have.
  const RECT rect{100, 20, 144, 36};
  plain->Draw(context_, &rect, 0, -1);
  EXPECT_TRUE(CallsOf(context_, 6).empty());
  marked->Draw(context_, &rect, 0, -1);
  const auto fills = CallsOf(context_, 6);
  ASSERT_EQ(fills.size(), 1u);
  // colour, opacity, pen width (-1: none), x, y, width, height
  EXPECT_EQ(fills[0].values, (std::vector<int64_t>{0x00FFFF, 255, -1, 100, 20, 44, 16}));

  const hostabi::LineItem item{marked, 0, -1, 44, 16, 4, 100, 0};
  const LineGeometry line{};
  EXPECT_EQ(plain->MakeElement(&item, &line, context_, 0, 0), nullptr);
  hostabi::ILayoutElement* element = marked->MakeElement(&item, &line, context_, 0, 0);
  ASSERT_NE(element, nullptr);
  // The test holds a reference while it queries the element and gives it back at the end.
  element->AddRef();
  ASSERT_NE(element->AsKind7(), nullptr);
  EXPECT_EQ(element->AsKind7()->GetColor(), 0x00FFFFu);
  element->Release();
}

TEST_F(TabTest, SpaceBeforeOnlyAtTheParagraphsStart) {
  CTextRunNode* run = Run(u"ab");
  CTabNode* tab = Tab();
  CLineBreakNode* feed = Keep(CLineBreakNode::New(&list_));
  for (CLayoutNode* node : {static_cast<CLayoutNode*>(run), static_cast<CLayoutNode*>(tab),
                            static_cast<CLayoutNode*>(feed)}) {
    node->ParaFormat().spaceBefore = 240;
    // 240 twips are 16 px. They count when the start index is 0; a piece that starts at 1 is past
    // the node's beginning and gets none.
    EXPECT_EQ(node->GetSpaceBefore(context_, 0, -1), 16);
    EXPECT_EQ(node->GetSpaceBefore(context_, 1, -1), 0);
  }
  EXPECT_EQ(tab->IsTab(), 1);
  EXPECT_EQ(tab->IsSplittable(), 0);
  EXPECT_EQ(feed->IsLineBreakNode(), 1);
  EXPECT_EQ(std::u16string(feed->GetText()), u"\n");
}

}  // namespace
}  // namespace vl
