// The page loop over a fake block made of lines of given heights, each
// holding some character positions: what each page shows, the page that
// grows to hold a tall first line, and the page that cannot advance.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/vlrtf/dump/element_dump.h"
#include "tools/vlrtf/dump/page_loop.h"

namespace vl::vlrtf {
namespace {

using namespace hostabi;

struct FakeLine {
  int32_t id;         // shown as the element's left edge
  int32_t height;
  int32_t positions;  // at least 1
};

// A line's element: its id and its rectangle in the block.
class LineElement final : public ILayoutElement {
 public:
  explicit LineElement(RECT rect) : m_rect(rect) {}
  int32_t GetVersion() override { return 3; }
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override {
    const uint32_t n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  void GetRect(RECT* rect) override { *rect = m_rect; }
  ILayoutText* AsText() override { return nullptr; }
  ILayoutPicture* AsPicture() override { return nullptr; }
  ILayoutBox* AsBox() override { return nullptr; }
  ILayoutTabFill* AsKind7() override { return nullptr; }
  ILayoutPolygon* AsPolygon() override { return nullptr; }
  int32_t IsLineBreak() override { return 0; }
  void SetRect(const RECT*) override {}
  ILayoutElement* Clone() override { return nullptr; }

 private:
  RECT m_rect;
  uint32_t m_refs = 1;
};

// Counts what it does, as a block of real lines would: Layout makes the
// elements of every line whose middle lies above the height (0: all), and
// CountFitting counts the positions of the lines that end within it.
class FakeBlock final : public ILayoutBlock {
 public:
  explicit FakeBlock(std::vector<FakeLine> lines, int* live) : m_lines(std::move(lines)), m_live(live) { ++*m_live; }
  ~FakeBlock() { --*m_live; }

  bool failLayout = false;
  bool fitNothing = false;
  std::vector<int32_t>* heightsLaidOut = nullptr;

  int32_t GetVersion() override { return 1; }
  uint32_t AddRef() override { return ++m_refs; }
  uint32_t Release() override {
    const uint32_t n = --m_refs;
    if (n == 0) delete this;
    return n;
  }
  int32_t Layout(IGraphicsContext*, const SIZE* size) override {
    if (failLayout) return 0;
    if (heightsLaidOut != nullptr) heightsLaidOut->push_back(size->cy);
    m_elements.clear();
    int32_t top = 0;
    for (const FakeLine& line : m_lines) {
      if (size->cy > 0 && top + line.height / 2 > size->cy) break;
      m_elements.push_back(RECT{line.id, top, line.id + 1, top + line.height});
      top += line.height;
    }
    m_laidOut = true;
    return 1;
  }
  int32_t GetElementCount() override { return static_cast<int32_t>(m_elements.size()); }
  ILayoutElement* GetElement(int32_t index) override {
    if (index < 0 || index >= GetElementCount()) return nullptr;
    return new LineElement(m_elements[static_cast<size_t>(index)]);
  }
  int32_t CountFitting(IGraphicsContext*, const SIZE* size) override {
    if (fitNothing) return 0;
    int32_t top = 0, count = 0;
    for (const FakeLine& line : m_lines) {
      if (size->cy > 0 && top + line.height > size->cy) break;
      top += line.height;
      count += line.positions;
    }
    return count;
  }
  int32_t GetContentHeight(IGraphicsContext*, int32_t) override {
    int32_t height = 0;
    for (const FakeLine& line : m_lines) height += line.height;
    return height;
  }
  int32_t FindText(IGraphicsContext*, const SIZE*, const FindTextQuery*, CDynArray*) override { return 0; }
  void Draw(IGraphicsContext*, const RECT*) override {}
  int32_t GetFirstLineHeight() override { return m_laidOut && !m_lines.empty() ? m_lines[0].height : 0; }
  void SetSource(void*) override {}
  int32_t Relayout(IGraphicsContext*, const SIZE*) override { return 0; }
  // Lines are cut only where the loop cuts them: at line boundaries.
  ILayoutBlock* Clone(int32_t first, int32_t last) override {
    std::vector<FakeLine> part;
    int32_t p = 0;
    for (const FakeLine& line : m_lines) {
      if (p >= first && (last == -1 || p + line.positions - 1 <= last)) part.push_back(line);
      p += line.positions;
    }
    auto* clone = new FakeBlock(part, m_live);
    clone->heightsLaidOut = heightsLaidOut;
    return clone;
  }
  CXError* GetErrorObject() override { return nullptr; }

 private:
  std::vector<FakeLine> m_lines;
  int* m_live;
  std::vector<RECT> m_elements;
  bool m_laidOut = false;
  uint32_t m_refs = 1;
};

struct PagesRun {
  PageLoopOutcome outcome;
  std::string dump;
};

PagesRun Pages(FakeBlock* block, int32_t pageHeight) {
  PagesRun run;
  run.outcome = RunPageLoop(block, nullptr, 200, pageHeight, [&](int page, ILayoutBlock* shown) {
    DumpPage(page, shown, &run.dump);
    return true;
  });
  return run;
}

std::vector<FakeLine> Lines(int n, int32_t height) {
  std::vector<FakeLine> lines;
  for (int i = 0; i < n; ++i) lines.push_back({i + 1, height, 2});
  return lines;
}

TEST(PageLoop, EveryLineOnExactlyOnePage) {
  int live = 0;
  {
    auto* block = new FakeBlock(Lines(9, 16), &live);
    // 56 ends in the middle of line 4, which Layout still makes: it is shown
    // on page 2 only.
    const PagesRun run = Pages(block, 56);
    EXPECT_EQ(run.outcome.result, PageLoopResult::kDone);
    EXPECT_EQ(run.outcome.pages, 3);
    EXPECT_EQ(run.dump,
              "page 1\nelement 1,0,2,16\nelement 2,16,3,32\nelement 3,32,4,48\n"
              "page 2\nelement 4,0,5,16\nelement 5,16,6,32\nelement 6,32,7,48\n"
              "page 3\nelement 7,0,8,16\nelement 8,16,9,32\nelement 9,32,10,48\n");
    block->Release();
  }
  EXPECT_EQ(live, 0);
}

TEST(PageLoop, WithoutPageHeightOnePageHoldsEverything) {
  int live = 0;
  auto* block = new FakeBlock(Lines(2, 16), &live);
  const PagesRun run = Pages(block, 0);
  EXPECT_EQ(run.outcome.pages, 1);
  EXPECT_EQ(run.dump, "page 1\nelement 1,0,2,16\nelement 2,16,3,32\n");
  block->Release();
  EXPECT_EQ(live, 0);
}

TEST(PageLoop, APageGrowsToItsFirstLine) {
  int live = 0;
  std::vector<int32_t> heights;
  auto* block = new FakeBlock({{1, 32, 1}, {2, 16, 1}}, &live);
  block->heightsLaidOut = &heights;
  const PagesRun run = Pages(block, 16);
  EXPECT_EQ(run.outcome.result, PageLoopResult::kDone);
  EXPECT_EQ(run.dump, "page 1\nelement 1,0,2,32\npage 2\nelement 2,0,3,16\n");
  // Page 1 at 16, again at 32, its content at 0; page 2 at 16, its content at 0.
  EXPECT_EQ(heights, (std::vector<int32_t>{16, 32, 0, 16, 0}));
  block->Release();
  EXPECT_EQ(live, 0);
}

TEST(PageLoop, APageThatFitsNothingStopsTheLoopBeforeItIsShown) {
  int live = 0;
  auto* block = new FakeBlock(Lines(3, 16), &live);
  block->fitNothing = true;
  const PagesRun run = Pages(block, 48);
  EXPECT_EQ(run.outcome.result, PageLoopResult::kNoAdvance);
  EXPECT_EQ(run.outcome.pages, 0);
  EXPECT_EQ(run.dump, "");
  EXPECT_EQ(DescribePageLoopFailure(run.outcome), "layout does not advance at page 1");
  block->Release();
  EXPECT_EQ(live, 0);
}

TEST(PageLoop, AFailedLayoutIsReported) {
  int live = 0;
  for (int32_t pageHeight : {0, 48}) {
    auto* block = new FakeBlock(Lines(3, 16), &live);
    block->failLayout = true;
    const PagesRun run = Pages(block, pageHeight);
    EXPECT_EQ(run.outcome.result, PageLoopResult::kLayoutFailed);
    EXPECT_EQ(run.dump, "");
    block->Release();
  }
  EXPECT_EQ(live, 0);
}

TEST(PageLoop, AnEmptyBlockIsOneEmptyPage) {
  int live = 0;
  auto* block = new FakeBlock({}, &live);
  const PagesRun run = Pages(block, 48);
  EXPECT_EQ(run.outcome.pages, 1);
  EXPECT_EQ(run.dump, "page 1\n");
  block->Release();
  EXPECT_EQ(live, 0);
}

}  // namespace
}  // namespace vl::vlrtf
