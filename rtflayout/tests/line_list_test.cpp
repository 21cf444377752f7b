// Line building on the fixed metrics (12 pt: 16 px high, 8 px a character,
// descent 4): which items each line gets, where they sit after trailing
// spaces, right-to-left mirroring and alignment, indents and list bullets,
// the line feeds and the nodes that do not fit; and the content height.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hoststub/painter/font_metrics_mode.h"
#include "line_dump.h"
#include "rtflayout/line_builder.h"
#include "rtflayout/line_finish.h"
#include "rtflayout/line_geometry.h"
#include "rtflayout/tab_node.h"

namespace vl {
namespace {

using test::FakeNode;
using test::LineTest;
using test::Paragraph;

class LineListTest : public LineTest {};

// The nodes come from a function so that they are built only when their case runs, after those of
// the case before are released. The dump is compared whole, so a change to its format touches
// every case.
struct LinesCase {
  const char* what;
  std::function<void(LineListTest&)> nodes;
  int32_t width;
  const char* lines;
  int32_t contentHeight;
};

TEST_F(LineListTest, LaysNodesOutIntoLines) {
  const Paragraph plain;
  // At 96 dpi 720 twips are 48 px. The first-line indent takes them back, so the bullet starts at
  // 0 and fills the 48 px before the text.
  const Paragraph list{kAlignNone, 720, -720, true};
  // Worked numbers for the aligned cases: centring 101 in 200 leaves 99, halved and rounded down
  // to 49. In the justified line the parts take 24 + 24 + 16 = 64 of 100 px; the other 36 are
  // split over two gaps of 18, which puts the words at 0, 42 and 84.
  const LinesCase cases[] = {
      {"a word that does not fit goes to the next line, its space stays behind without width",
       [&](LineListTest& t) { t.Para(u"abc def", plain); }, 44,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"abc def\" 0+3 x0 w24\n"
       "  \"abc def\" 3+1 x24 w0\n"
       "line 16 h16 sb0 sa0 d4 i0\n"
       "  \"abc def\" 4+-1 x0 w24\n",
       32},
      {"centred", [&](LineListTest& t) { t.Fake("n101", 101)->alignment = kAlignCentre; }, 200,
       "line 0 h16 sb0 sa0 d0 i0\n"
       "  n101 0+-1 x49 w101\n",
       16},
      {"right-aligned: trailing spaces never push the line left",
       [&](LineListTest& t) { t.Para(u"ab  ", Paragraph{kAlignRight}); }, 200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"ab  \" 0+2 x184 w16\n"
       "  \"ab  \" 2+2 x200 w0\n",
       16},
      {"justified: the room is spread between the words, the last line of the paragraph is not",
       [&](LineListTest& t) { t.Para(u"aa bb cc dddddd", Paragraph{kAlignJustified}); }, 100,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"aa bb cc dddddd\" 0+3 x0 w24\n"
       "  \"aa bb cc dddddd\" 3+3 x42 w24\n"
       "  \"aa bb cc dddddd\" 6+2 x84 w16\n"
       "  \"aa bb cc dddddd\" 8+1 x100 w0\n"
       "line 16 h16 sb0 sa0 d4 i0\n"
       "  \"aa bb cc dddddd\" 9+-1 x0 w48\n",
       32},
      {"right to left: the line is mirrored",
       [&](LineListTest& t) {
         // Mirroring happens within the 24 px of content, not the 200 px line: the Hebrew run
         // moves from 0 to 24 - 0 - 16 = 8, and the x from 16 to 24 - 16 - 8 = 0.
         t.Para(u"\u05D0\u05D1", plain);
         t.Para(u"x", plain);
       },
       200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"??\" 0+-1 x8 w16\n"
       "  \"x\" 0+-1 x0 w8\n",
       16},
      {"a list item: the bullet takes the left indent", [&](LineListTest& t) { t.Para(u"abc", list); }, 200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"*\" 0+-1 x0 w48\n"
       "  \"abc\" 0+-1 x48 w24\n",
       16},
      {"a paragraph end alone on the last line does not count for the height",
       [&](LineListTest& t) { t.Para(u"a\n", plain); }, 200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"a\\n\" 0+1 x0 w8\n"
       "line 16 h16 sb0 sa0 d4 i0\n"
       "  \"a\\n\" 1+1 x0 w0\n",
       16},
      {"the next paragraph follows its line feed",
       [&](LineListTest& t) {
         // The line feed sits at the head of the new line with no width, and b joins it there.
         // With b present that line counts, so the height is 32 and not 16.
         t.Para(u"a\n", plain);
         t.Para(u"b", plain);
       },
       200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"a\\n\" 0+1 x0 w8\n"
       "line 16 h16 sb0 sa0 d4 i0\n"
       "  \"a\\n\" 1+1 x0 w0\n"
       "  \"b\" 0+-1 x0 w8\n",
       32},
      {"an empty paragraph after a zero-width item gives that line its height",
       [&](LineListTest& t) {
         // The feed itself moves to the second line, yet the first one takes the 16 px height
         // although its only item has none. The second line holds just the feed and adds nothing.
         t.Fake("z", 0, 0);
         t.Para(u"\n", plain);
       },
       200,
       "line 0 h16 sb0 sa0 d0 i0\n"
       "  z 0+-1 x0 w0\n"
       "line 16 h16 sb0 sa0 d4 i0\n"
       "  \"\\n\" 0+1 x0 w0\n",
       16},
      {"a node that does not fit an empty line and cannot be split overflows on the next",
       [&](LineListTest& t) { t.Fake("wide", 300); }, 200,
       "line 0 h0 sb0 sa0 d0 i0\n"
       "line 0 h16 sb0 sa0 d0 i0\n"
       "  wide 0+-1 x0 w300\n",
       16},
      {"a node that finds no room after other items goes whole onto a next line",
       [&](LineListTest& t) {
         // The wide node is refused twice: after the first item, then on an empty line, which
         // stays behind with height 0. The line that finally takes it therefore has the same top,
         // 16.
         t.Fake("ten", 10);
         t.Fake("wide", 300);
       },
       200,
       "line 0 h16 sb0 sa0 d0 i0\n"
       "  ten 0+-1 x0 w10\n"
       "line 16 h0 sb0 sa0 d0 i0\n"
       "line 16 h16 sb0 sa0 d0 i0\n"
       "  wide 0+-1 x0 w300\n",
       32},
      {"a run of tabs wider than the room is placed whole",
       [&](LineListTest& t) {
         // The tabs run from 10 to 144, which is 44 px past the width, and still stay on the line
         // instead of moving down as the wide node does.
         t.Fake("ten", 10);
         t.Hold(CTabNode::New(t.List(), 3));
       },
       100,
       "line 0 h16 sb0 sa0 d0 i0\n"
       "  ten 0+-1 x0 w10\n"
       "  \"\\t\\t\\t\" 0+-1 x10 w134\n"
       "line 16 h0 sb0 sa0 d0 i0\n",
       16},
      {"a list item after a blank item gets its indent and bullet",
       [&](LineListTest& t) {
         // A blank item does not count as content here, so the bullet still starts at 0 as if it
         // came first.
         t.Fake("blank", 0, 0)->blank = 1;
         t.Para(u"abc", list);
       },
       200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  blank 0+-1 x0 w0\n"
       "  \"*\" 0+-1 x0 w48\n"
       "  \"abc\" 0+-1 x48 w24\n",
       16},
      {"an indent beyond the line's content applies",
       [&](LineListTest& t) {
         // The 48 px indent lies beyond the 10 px already used, so the text jumps to 48 and the
         // line records the indent.
         t.Fake("ten", 10);
         t.Para(u"ab", Paragraph{kAlignLeft, 720, 0});
       },
       200,
       "line 0 h16 sb0 sa0 d4 i48\n"
       "  ten 0+-1 x0 w10\n"
       "  \"ab\" 0+-1 x48 w16\n",
       16},
      {"... but not to a right-aligned paragraph",
       [&](LineListTest& t) {
         // Without the indent the content is 10 + 16 = 26 px wide and starts at 200 - 26 = 174.
         t.Fake("ten", 10);
         t.Para(u"ab", Paragraph{kAlignRight, 720, 0});
       },
       200,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  ten 0+-1 x174 w10\n"
       "  \"ab\" 0+-1 x184 w16\n",
       16},
      {"an indent that leaves no room is not applied",
       [&](LineListTest& t) { t.Para(u"ab", Paragraph{kAlignLeft, 3000, 0}); }, 100,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"ab\" 0+-1 x0 w16\n",
       16},
      {"a list bullet wider than the line: the text still gets one character per line",
       [&](LineListTest& t) { t.Para(u"ab", list); }, 40,
       "line 0 h16 sb0 sa0 d4 i0\n"
       "  \"*\" 0+-1 x0 w48\n"
       "  \"ab\" 0+1 x48 w8\n"
       "line 16 h16 sb0 sa0 d4 i0\n"
       "  \"ab\" 1+-1 x0 w8\n",
       32},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Nodes left from the previous case would be laid out again in front of the new ones.
    list_.ReleaseNodes();
    c.nodes(*this);
    EXPECT_EQ(LayOut(c.width), c.lines);
    EXPECT_EQ(lines_->GetContentHeight(), c.contentHeight);
    EXPECT_EQ(lines_->Width(), c.width);
  }
}

TEST_F(LineListTest, NoWidthLaysNothingOut) {
  // State before the first layout: the width of -1 tells a list never laid out from one laid out
  // at 0.
  EXPECT_EQ(lines_->Width(), -1);
  EXPECT_EQ(lines_->Flags(), 2u);
  EXPECT_EQ(lines_->GetContentHeight(), 0);
  FakeNode* node = Fake("n", 10);
  // Such a width is not a failure: LayOut still succeeds, keeps the context and leaves one empty
  // line. The node is never asked for its size.
  for (int32_t width : {0, -5}) {
    EXPECT_EQ(LayOut(width), "line 0 h0 sb0 sa0 d0 i0\n");
    EXPECT_EQ(lines_->GetContentHeight(), 0);
    EXPECT_EQ(lines_->Context(), context_);
  }
  EXPECT_EQ(node->layoutCalls, 0);
}

TEST_F(LineListTest, SmallerItemsSitOnTheBaseline) {
  Para(u"A", Paragraph{}, 480);
  Para(u"b", Paragraph{});
  EXPECT_EQ(LayOut(200),
            "line 0 h32 sb0 sa0 d8 i0\n"
            "  \"A\" 0+-1 x0 w16\n"
            "  \"b\" 0+-1 x16 w8\n");
  const CLayoutLine& line = *lines_->Line(0);
  const RECT rect = ItemRectangle(line.Items()[1], line);
  // The baseline lies at 32 - 8 = 24. The small run reaches 16 - 4 = 12 above it, so it spans 12
  // to 28.
  EXPECT_EQ(rect.top, 12);
  EXPECT_EQ(rect.bottom, 28);
}

TEST_F(LineListTest, PlaceNodeAnswersWhatBecameOfTheNode) {
  FakeNode* wide = Fake("wide", 300);
  // Laying out an empty list prepares lines_ for a builder driven by hand.
  ASSERT_TRUE(lines_->LayOut(CDynArrayOf<CLayoutNode*>{}, context_, 200));
  CLineBuilder builder(*lines_, context_, 200);
  // Starting from -1 shows that the 0 expected below was written by PlaceNode.
  int32_t placed = -1;
  EXPECT_EQ(builder.PlaceNode(wide, nullptr, 0, &placed), kLayoutFits);  // overflows the width
  EXPECT_EQ(placed, 0);
  FakeNode* next = Fake("next", 10);
  // Retry means the node was not placed and the caller has to offer it again; the second call then
  // finds it room on a new line.
  EXPECT_EQ(builder.PlaceNode(next, nullptr, 0, &placed), kLayoutRetry);  // on a line that holds something
  EXPECT_EQ(builder.PlaceNode(next, nullptr, 0, &placed), kLayoutFits);
  builder.Finish();
  EXPECT_EQ(Dump(*lines_),
            "line 0 h0 sb0 sa0 d0 i0\n"
            "line 0 h16 sb0 sa0 d0 i0\n"
            "  wide 0+-1 x0 w300\n"
            "line 16 h16 sb0 sa0 d0 i0\n"
            "  next 0+-1 x0 w10\n");
}

// Trailing spaces of a part that was given the whole room (a justified
// split) come off its width without driving it below 0.
TEST_F(LineListTest, TrailingSpacesNeverMakeAWidthNegative) {
  CTextRunNode* run = Para(u"ab   ", Paragraph{});
  CLayoutLine line;
  // The item claims 16 px for five characters that measure 40. Taking the three trailing spaces
  // off at 8 px each would leave 16 - 24 = -8.
  ASSERT_TRUE(line.AppendItem(hostabi::LineItem{run, 0, -1, 16, 16, 4, 0, 0}));
  line.totalWidth = 16;
  FinishLine(line, context_, 200);
  ASSERT_EQ(line.ItemCount(), 2);
  EXPECT_EQ(line.Items()[0].count, 2);  // the count of -1 resolved first
  EXPECT_EQ(line.Items()[0].width, 16);  // never below its kept text's width
  EXPECT_EQ(line.Items()[1].start, 2);
  EXPECT_EQ(line.Items()[1].count, 3);
  EXPECT_EQ(line.Items()[1].x, 16);
  EXPECT_EQ(line.totalWidth, 16);
}

// With real metrics, a justified split part whose room is narrower than its
// word with the following space keeps its word's width when the space comes
// off: every word's rectangle holds its text and ends inside the line.
TEST_F(LineListTest, JustifiedWordsKeepTheirTextWidthsUnderRealMetrics) {
  // Restores the metrics mode in its destructor, so later tests get the fixed metrics back even
  // when an ASSERT leaves this one early.
  struct RealMetrics {
    RealMetrics() { hoststub::SetFontMetricsMode(hoststub::FontMetricsMode::kReal); }
    ~RealMetrics() { hoststub::UnsetFontMetricsMode(); }
  } real;
  Para(u"The layout engine breaks each paragraph into lines at the page width, measures every run in its "
       u"own font, and cuts the lines into pages where they no longer fit. The layout engine breaks each "
       u"paragraph into lines at the page width, measures every run in its own font.",
       Paragraph{kAlignJustified}, 220);
  for (int32_t width : {150, 233, 300, 451, 600}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(lines_->LayOut(list_.Nodes(), context_, width));
    // The last line of a justified paragraph is not spread, so a single line would leave the
    // justified case untested.
    ASSERT_GT(lines_->LineCount(), 1);
    for (int32_t l = 0; l < lines_->LineCount(); ++l) {
      const CDynArrayOf<hostabi::LineItem>& items = lines_->Line(l)->Items();
      for (int32_t i = 0; i < items.Count(); ++i) {
        const hostabi::LineItem& item = items[i];
        // Adding in 64 bits keeps a position near INT32_MAX from overflowing and slipping under
        // the width.
        EXPECT_LE(int64_t{item.x} + item.width, width) << "line " << l;
        if (item.node == nullptr || item.count == 0) continue;
        const int32_t text = MeasurePartAlone(item.node, context_, item.start, item.count).width;
        CPlainString scratch;
        const char16_t* part = item.node->GetPartText(item.start, item.count, &scratch);
        // Parts that start with a space are left out, because trailing spaces are placed without
        // width and would measure wider than their item.
        if (part != nullptr && part[0] != u' ') {
          EXPECT_GE(item.width, text) << "line " << l;
        }
      }
    }
  }
}

TEST_F(LineListTest, TheOriginGoesIntoEveryLine) {
  // The origin is set before the layout, and each line built afterwards carries its own copy.
  lines_->SetOrigin(7, 9);
  Para(u"abc def", Paragraph{});
  LayOut(44);
  // At 44 px the second word moves down as in the first case of the table; stopping here on any
  // other count keeps Line(1) from being read when it does not exist.
  ASSERT_EQ(lines_->LineCount(), 2);
  for (int32_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lines_->Line(i)->originX, 7);
    EXPECT_EQ(lines_->Line(i)->originY, 9);
    EXPECT_EQ(lines_->Line(i)->availableWidth, 44);
  }
}

}  // namespace
}  // namespace vl
