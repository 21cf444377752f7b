// The walks over laid-out lines on the fixed metrics (12 pt: 16 px high,
// 8 px a character): drawing up to a bottom limit, counting what fits a
// height, finding the n-th hit and its rectangles, making elements up to a
// height, and the walk's own stop and descend rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ref_string.h"
#include "line_dump.h"
#include "rtflayout/line_visitors.h"

namespace vl {
namespace {

using test::FakeNode;
using test::LineTest;
using test::Paragraph;

// Checks each line visitor by laying out a small text and sending one visitor over the lines with
// Walk, whose second argument says whether the nodes on the lines are asked as well. The helpers
// wrap one visitor each and copy what it gathered into standard vectors. They walk lines_, so
// LayOut has to run before them, and MatchRects needs a FindResult taken from the same layout. The
// last test replaces the real visitors with a counting one to pin down the order in which Walk
// asks the visitor and the nodes, and what it answers when either stops it.
class LineVisitorsTest : public LineTest {
 protected:
  // "a\n" and "b" at 200: line 1 "a" (0..16), line 2 the line feed and "b" (16..32).
  void TwoLines() {
    Para(u"a\n", Paragraph{});
    Para(u"b", Paragraph{});
    LayOut(200);
  }
  std::vector<std::u16string> Elements(int32_t limit, int32_t x = 0, int32_t y = 0,
                                       std::vector<RECT>* rects = nullptr) {
    CDynArrayOf<hostabi::ILayoutElement*> elements;
    CElementVisitor visitor(&elements, context_, x, y, limit);
    lines_->Walk(&visitor, 1);
    std::vector<std::u16string> texts;
    for (hostabi::ILayoutElement* element : elements) {
      hostabi::ILayoutText* text = element->AsText();
      texts.push_back(text != nullptr ? std::u16string(text->GetText()) : u"?");
      if (rects != nullptr) {
        RECT rect;
        element->GetRect(&rect);
        rects->push_back(rect);
      }
      // Each element is given back here, so its text and rectangle are copied out before this
      // point.
      element->Release();
    }
    return texts;
  }
  FindResult Find(const char16_t* text, int32_t occurrence) {
    CRefString query;
    EXPECT_EQ(query.Assign(text), 0u);
    const hostabi::FindTextQuery q{query.data, occurrence, 1, 0};
    CFindVisitor visitor(&q, context_);
    lines_->Walk(&visitor, 1);
    return visitor.Result();
  }
  std::vector<RECT> MatchRects(const FindResult& found) {
    CDynArrayOf<RECT> rects;
    CMatchRectVisitor visitor(found, context_, &rects);
    lines_->Walk(&visitor, 1);
    return std::vector<RECT>(rects.begin(), rects.end());
  }
};

TEST_F(LineVisitorsTest, FitCountTakesTheLineFeedThatEndsAPage) {
  TwoLines();
  const struct {
    int32_t limit;
    int32_t count;
  } cases[] = {{15, 0}, {16, 2}, {31, 2}, {32, 3}, {1000, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.limit);
    CFitCountVisitor visitor(c.limit);
    lines_->Walk(&visitor, 0);
    EXPECT_EQ(visitor.Count(), c.count);
  }
}

TEST_F(LineVisitorsTest, ElementsUpToTheMiddleOfALine) {
  TwoLines();
  EXPECT_EQ(Elements(24), std::vector<std::u16string>({u"a"}));
  EXPECT_EQ(Elements(25), std::vector<std::u16string>({u"a", u"\n", u"b"}));
  // Zero means no limit, not an empty result.
  EXPECT_EQ(Elements(0), std::vector<std::u16string>({u"a", u"\n", u"b"}));
}

TEST_F(LineVisitorsTest, ElementsAreMovedByBothCoordinatesOfTheOrigin) {
  TwoLines();
  std::vector<RECT> rects;
  Elements(0, 5, 7, &rects);
  ASSERT_EQ(rects.size(), 3u);
  EXPECT_EQ(rects[0].left, 5);
  EXPECT_EQ(rects[0].top, 7);
  // Index 2 is "b", after the line feed. Its place (0, 16, 8, 32) moved by (5, 7) gives (5, 23,
  // 13, 39).
  EXPECT_EQ(rects[2].left, 5);
  EXPECT_EQ(rects[2].top, 23);
  EXPECT_EQ(rects[2].right, 13);
  EXPECT_EQ(rects[2].bottom, 39);
}

TEST_F(LineVisitorsTest, FindsTheWantedOccurrenceAndItsRectangle) {
  CTextRunNode* run = Para(u"ab ab", Paragraph{});
  LayOut(200);
  const FindResult second = Find(u"b", 2);
  ASSERT_EQ(second.found, 1);
  EXPECT_EQ(second.start.node, run);
  // The end position is exclusive: the second "b" is character 4, so the hit is 4 to 5 and its
  // rectangle 4 * 8 = 32 to 40.
  EXPECT_EQ(second.start.position, 4);
  EXPECT_EQ(second.end.position, 5);
  const std::vector<RECT> rects = MatchRects(second);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].left, 32);
  EXPECT_EQ(rects[0].top, 0);
  EXPECT_EQ(rects[0].right, 40);
  EXPECT_EQ(rects[0].bottom, 16);
  // Occurrences count from 1, and anything lower is taken as the first.
  for (int32_t occurrence : {0, 1, -3}) {
    SCOPED_TRACE(occurrence);
    const FindResult first = Find(u"b", occurrence);
    EXPECT_EQ(first.found, 1);
    EXPECT_EQ(first.start.position, 1);
  }
  // There are only two hits, so a third is not found, and an empty query matches nothing rather
  // than everything.
  EXPECT_EQ(Find(u"b", 3).found, 0);
  EXPECT_EQ(Find(u"", 1).found, 0);
  EXPECT_TRUE(MatchRects(FindResult{}).empty());
}

TEST_F(LineVisitorsTest, AHitOverTwoLinesHasARectangleOnEach) {
  Para(u"abc def", Paragraph{});
  LayOut(44);  // "abc", its space without width; "def" on the next line
  const FindResult hit = Find(u"c d", 1);
  ASSERT_EQ(hit.found, 1);
  const std::vector<RECT> rects = MatchRects(hit);
  ASSERT_EQ(rects.size(), 3u);
  const RECT expected[] = {{16, 0, 24, 16}, {24, 0, 32, 16}, {0, 16, 8, 32}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rects[i].left, expected[i].left);
    EXPECT_EQ(rects[i].top, expected[i].top);
    EXPECT_EQ(rects[i].right, expected[i].right);
    EXPECT_EQ(rects[i].bottom, expected[i].bottom);
  }
}

TEST_F(LineVisitorsTest, DrawsNothingBelowTheBottomLimit) {
  TwoLines();
  const struct {
    int32_t bottom;
    size_t drawn;
  } cases[] = {{15, 1}, {16, 3}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bottom);
    // All cases draw on one context, so calls left from the case before would be counted again.
    PainterOf(context_).ClearCalls();
    // The limit is in the same moved coordinates as the drawing, hence the origin's 20 is added to
    // it.
    CDrawVisitor visitor(context_, 10, 20, c.bottom + 20);
    lines_->Walk(&visitor, 0);
    const auto calls = CallsOf(context_, 16);
    ASSERT_EQ(calls.size(), c.drawn);
    if (c.drawn > 0) {
      EXPECT_EQ(calls[0].text, u"a");
      EXPECT_EQ(calls[0].values[1], 10);  // the record's rectangle, moved by the drawing origin
      EXPECT_EQ(calls[0].values[2], 20);
      EXPECT_EQ(calls[0].values[3], 18);
      EXPECT_EQ(calls[0].values[4], 36);
    }
  }
}

// Counts the items it sees and stops at the one it is told to.
struct CountingVisitor final : ILineVisitor {
  int32_t seen = 0;
  int32_t stopAt = -1;
  // The item's index is compared before it is counted, so stopAt 0 stops at the first item and
  // still leaves seen at 1. The default -1 never matches.
  int32_t Visit(const LineGeometry*, const hostabi::LineItem*) override { return seen++ == stopAt ? 0 : 1; }
};

TEST_F(LineVisitorsTest, WalkDescendsAndStops) {
  FakeNode* first = Fake("first", 10);
  FakeNode* second = Fake("second", 10);
  LayOut(200);
  CountingVisitor all;
  // Walk answers 1 when it reached the end and 0 when the visitor or a node ended it early.
  EXPECT_EQ(lines_->Walk(&all, 1), 1);
  EXPECT_EQ(all.seen, 2);
  EXPECT_EQ(first->walks, 1);
  EXPECT_EQ(second->walks, 1);

  CountingVisitor flat;
  EXPECT_EQ(lines_->Walk(&flat, 0), 1);
  EXPECT_EQ(first->walks, 1);  // not asked without descend

  CountingVisitor stop;
  stop.stopAt = 0;
  EXPECT_EQ(lines_->Walk(&stop, 1), 0);
  EXPECT_EQ(stop.seen, 1);
  EXPECT_EQ(first->walks, 1);  // the visitor stopped before the node was asked

  // Now the node ends the walk: the visitor sees the first item, the node answers 0, and the
  // second node keeps its count of 1 from the first walk.
  first->walkAnswer = 0;
  CountingVisitor inner;
  EXPECT_EQ(lines_->Walk(&inner, 1), 0);
  EXPECT_EQ(inner.seen, 1);
  EXPECT_EQ(second->walks, 1);
}

}  // namespace
}  // namespace vl
