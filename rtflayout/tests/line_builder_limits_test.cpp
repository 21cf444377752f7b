// The line builder under hostile sizes: no node of any kind keeps it
// placing forever at tiny widths and large indents, and nothing it places
// is lost; positions, tops and totals saturate instead of overflowing; a
// line of a hundred thousand items is built.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "line_dump.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/picture_node.h"
#include "rtflayout/tab_node.h"

namespace vl {
namespace {

using test::FakeNode;
using test::LineTest;
using test::Paragraph;

// Aborts the test program when it is not dismissed in time: a builder that
// loops fails fast instead of waiting for the suite's timeout.
class Watchdog {
 public:
  // The wait runs on its own thread while the test thread is busy in the builder. A loop in the
  // builder cannot be interrupted from outside, so the whole process is ended.
  explicit Watchdog(std::chrono::seconds limit)
      : thread_([this, limit] {
          std::unique_lock<std::mutex> lock(mutex_);
          // The predicate covers a notification sent before the wait begins as well as spurious
          // wake-ups; the result is false only if done_ is still unset at the limit.
          if (!done_cv_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "the line builder did not finish\n");
            std::abort();
          }
        }) {}
  // The flag is set under the mutex so that the waiting thread cannot miss it between its check
  // and its sleep. The join must follow, because destroying a joinable std::thread terminates the
  // program.
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  // Declared last so that the mutex, the condition and the flag are constructed before the thread
  // that uses them starts.
  std::thread thread_;
};

class LineLimitsTest : public LineTest {
 protected:
  // The positions of every node of the list.
  int32_t NodePositions() {
    int32_t total = 0;
    for (CLayoutNode* node : list_.Nodes()) total += node->GetLength(0, -1);
    return total;
  }
  // The positions of every item laid out.
  int32_t PlacedPositions() {
    // The largest possible limit keeps the count from stopping early.
    CFitCountVisitor visitor(INT32_MAX);
    lines_->Walk(&visitor, 0);
    return visitor.Count();
  }
};

// Nodes are made by a function because every combination of layout and alignment starts from a
// fresh set.
struct NodeKind {
  const char* what;
  std::function<void(LineLimitsTest&, const Paragraph&)> make;
};

TEST_F(LineLimitsTest, EveryNodeKindEndsAndNothingIsLost) {
  const NodeKind kinds[] = {
      {"words", [](LineLimitsTest& t, const Paragraph& p) { t.Para(u"ab cd efgh", p); }},
      {"one long word", [](LineLimitsTest& t, const Paragraph& p) { t.Para(u"abcdefghijkl", p); }},
      {"line feeds", [](LineLimitsTest& t, const Paragraph& p) { t.Para(u"ab\n\ncd\n", p); }},
      {"an empty paragraph", [](LineLimitsTest& t, const Paragraph& p) { t.Para(u"\n", p); }},
      {"spaces", [](LineLimitsTest& t, const Paragraph& p) { t.Para(u"a    b   ", p); }},
      {"a tab", [](LineLimitsTest& t, const Paragraph& p) {
         CTabNode* tab = t.Hold(CTabNode::New(t.List(), 2));
         // Only Para copies a whole Paragraph into a run, so nodes made through Hold get their
         // indent by hand.
         tab->ParaFormat().leftIndent = p.leftIndent;
         t.Para(u"x", p);
       }},
      {"a line break", [](LineLimitsTest& t, const Paragraph& p) {
         t.Para(u"ab", p);
         t.Hold(CLineBreakNode::New(t.List()));
         t.Para(u"cd", p);
       }},
      {"pictures", [](LineLimitsTest& t, const Paragraph& p) {
         for (int32_t goal : {0, 15, 1440}) {
           CPictureNode* picture = t.Hold(CPictureNode::New(t.List()));
           picture->Load(goal, goal, nullptr, 0, 0);
           picture->ParaFormat().leftIndent = p.leftIndent;
         }
       }},
      {"a node wider than any line", [](LineLimitsTest& t, const Paragraph&) { t.Fake("wide", 300); }},
      {"a node that never fits", [](LineLimitsTest& t, const Paragraph&) {
         t.Fake("a", 5);
         // Its 5 px would fit a width of 7, yet it still refuses, so the builder cannot count on
         // more room to end its retries.
         t.Fake("never", 5)->answer = kLayoutNoRoom;
       }},
  };
  const uint16_t alignments[] = {kAlignNone, kAlignRight, kAlignCentre, kAlignJustified};
  struct Layout {
    int32_t width;
    int32_t indentTwips;
    bool listItem;
  };
  // Widths 7 and 8 lie just below and exactly at one 8 px character. At 96 dpi the indents of 120
  // and 7500 twips are 8 and 500 px, the latter beyond every width tried.
  std::vector<Layout> layouts;
  for (int32_t width : {1, 7, 8}) {
    for (int32_t indent : {0, 120, 7500}) layouts.push_back({width, indent, false});
  }
  // An indent of 720 twips gives a 48 px bullet: wider than a line of 40, and leaving 2 px on a
  // line of 50.
  for (int32_t width : {40, 50}) layouts.push_back({width, 720, true});
  for (const NodeKind& kind : kinds) {
    for (const Layout& layout : layouts) {
      for (uint16_t alignment : alignments) {
        SCOPED_TRACE(kind.what);
        // Packs the case into one number: width 8 with indent 7500 gives 875000 plus the
        // alignment.
        SCOPED_TRACE(layout.width * 100000 + layout.indentTwips * 10 + alignment);
        list_.ReleaseNodes();
        // For a list item the first-line indent cancels the left one, so the bullet starts at 0.
        Paragraph paragraph{alignment, layout.indentTwips, layout.listItem ? -layout.indentTwips : 0,
                            layout.listItem};
        kind.make(*this, paragraph);
        {
          // The inner scope ends the watchdog straight after the layout, so the 60 seconds apply
          // to one call and not to the whole table.
          Watchdog watchdog(std::chrono::seconds(60));
          ASSERT_TRUE(lines_->LayOut(list_.Nodes(), context_, layout.width));
        }
        EXPECT_EQ(PlacedPositions(), NodePositions()) << Dump(*lines_);
      }
    }
  }
}

TEST_F(LineLimitsTest, TopsAndWidthsSaturate) {
  // Two of these add up to 2^31, one more than INT32_MAX.
  constexpr int32_t kHuge = 1 << 30;
  for (int i = 0; i < 5; ++i) {
    FakeNode* node = Fake("tall", kHuge, kHuge);
    node->answer = kLayoutEndsLine;
    node->spaceBefore = kHuge;
    node->spaceAfter = kHuge;
  }
  // The forced answer keeps all five on one line, although the second would already exceed the
  // remaining width.
  for (int i = 0; i < 5; ++i) Fake("long", kHuge)->answer = kLayoutFits;
  ASSERT_TRUE(lines_->LayOut(list_.Nodes(), context_, INT32_MAX));
  ASSERT_EQ(lines_->LineCount(), 6);
  EXPECT_EQ(lines_->Line(1)->top, INT32_MAX);
  EXPECT_EQ(lines_->Line(5)->top, INT32_MAX);
  EXPECT_EQ(lines_->Line(0)->OccupiedHeight(), INT32_MAX);
  EXPECT_EQ(lines_->Line(5)->totalWidth, INT32_MAX);
  // Four widths of 2^30 precede this item; their sum, 2^32, would wrap to 0 in 32 bits.
  EXPECT_EQ(lines_->Line(5)->Items()[4].x, INT32_MAX);
  EXPECT_EQ(lines_->GetContentHeight(), INT32_MAX);
}

TEST_F(LineLimitsTest, HostileIndentsLeaveTheTextOnTheLine) {
  const int32_t indents[][2] = {{INT32_MAX, INT32_MAX}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN},
                                {-7200, 0}};
  for (const auto& indent : indents) {
    SCOPED_TRACE(indent[0]);
    list_.ReleaseNodes();
    Para(u"ab", Paragraph{kAlignLeft, indent[0], indent[1]});
    // Every pair must give the same dump as no indent at all: two characters of 8 px at x 0.
    EXPECT_EQ(LayOut(100),
              "line 0 h16 sb0 sa0 d4 i0\n"
              "  \"ab\" 0+-1 x0 w16\n");
  }
}

TEST_F(LineLimitsTest, AHundredThousandItemsOnOneLine) {
  constexpr int32_t kItems = 100000;
  // Items of zero width use up no room, so the line never fills. Each counts as one position,
  // which makes the placed total equal the number of items.
  for (int32_t i = 0; i < kItems; ++i) Fake("empty", 0, 0);
  ASSERT_TRUE(lines_->LayOut(list_.Nodes(), context_, 600));
  ASSERT_EQ(lines_->LineCount(), 1);
  EXPECT_EQ(lines_->Line(0)->ItemCount(), kItems);
  EXPECT_EQ(PlacedPositions(), kItems);
}

}  // namespace
}  // namespace vl
