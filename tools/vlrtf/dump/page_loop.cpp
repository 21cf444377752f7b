#include "tools/vlrtf/dump/page_loop.h"

namespace vl::vlrtf {
namespace {

// One reference to a block, released at scope end.
class BlockRef {
 public:
  explicit BlockRef(hostabi::ILayoutBlock* block = nullptr) : m_block(block) {}
  BlockRef(const BlockRef&) = delete;
  BlockRef& operator=(const BlockRef&) = delete;
  ~BlockRef() { Reset(nullptr); }
  void Reset(hostabi::ILayoutBlock* block) {
    if (m_block != nullptr) m_block->Release();
    m_block = block;
  }
  hostabi::ILayoutBlock* Get() const { return m_block; }

 private:
  hostabi::ILayoutBlock* m_block;
};

}  // namespace

PageLoopOutcome RunPageLoop(hostabi::ILayoutBlock* block, hostabi::IGraphicsContext* context, int32_t width,
                            int32_t pageHeight,
                            const std::function<bool(int page, hostabi::ILayoutBlock* shown)>& onPage,
                            PageSlicing slicing) {
  PageLoopOutcome outcome;
  if (pageHeight <= 0) {
    const SIZE whole{width, 0};
    if (block->Layout(context, &whole) == 0) return {PageLoopResult::kLayoutFailed, 0, 1};
    outcome.pages = 1;
    if (!onPage(1, block)) outcome.result = PageLoopResult::kStopped;
    return outcome;
  }
  const bool windowed = slicing == PageSlicing::kWindow;
  // `rest` is everything not yet shown, never laid out as a whole once the
  // first page is done; `current` is the part of it laid out for the page:
  // the whole rest, or (windowed) its first `window` positions.
  block->AddRef();
  BlockRef rest(block);
  block->AddRef();
  BlockRef current(block);
  int32_t window = -1;  // -1: current is the whole rest
  for (int page = 1;; ++page) {
    SIZE size{width, pageHeight};
    if (current.Get()->Layout(context, &size) == 0) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
    if (page > 1 || current.Get()->GetContentHeight(context, width) > 0) {
      int32_t fitting = current.Get()->CountFitting(context, &size);
      if (window > 0 && (fitting >= window || fitting <= 0)) {
        // The page may reach beyond the window (or its first line may be
        // cut by it): lay it out again over a larger one, or the whole rest.
        window = fitting > 0 && window <= INT32_MAX / 2 ? window * 2 : -1;
        current.Reset(rest.Get()->Clone(0, window > 0 ? window - 1 : -1));
        if (current.Get() == nullptr) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
        --page;
        continue;
      }
      if (fitting <= 0) {
        // A first line taller than the page: the page grows to hold it.
        const int32_t first = current.Get()->GetFirstLineHeight();
        if (first > 0) {
          size.cy = first;
          if (current.Get()->Layout(context, &size) == 0)
            return {PageLoopResult::kLayoutFailed, outcome.pages, page};
          fitting = current.Get()->CountFitting(context, &size);
        }
        if (fitting <= 0) return {PageLoopResult::kNoAdvance, outcome.pages, page};
      }
      // The page shows the positions counted and nothing of the line that
      // Layout began below them: those go to the next page.
      BlockRef shown(current.Get()->Clone(0, fitting - 1));
      BlockRef next(rest.Get()->Clone(fitting, -1));
      if (shown.Get() == nullptr || next.Get() == nullptr)
        return {PageLoopResult::kLayoutFailed, outcome.pages, page};
      const SIZE whole{width, 0};
      if (shown.Get()->Layout(context, &whole) == 0) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
      ++outcome.pages;
      if (!onPage(page, shown.Get())) {
        outcome.result = PageLoopResult::kStopped;
        return outcome;
      }
      rest.Reset(next.Get());
      next.Get()->AddRef();
      if (!windowed) {
        current.Reset(next.Get());
        next.Get()->AddRef();
        if (current.Get()->GetContentHeight(context, width) <= 0) return outcome;
        continue;
      }
      // Whether anything is left is asked of the rest's first few
      // positions; only when they hold nothing is the whole rest asked.
      constexpr int32_t kProbe = 64;
      BlockRef probe(rest.Get()->Clone(0, kProbe - 1));
      if (probe.Get() == nullptr) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
      if (probe.Get()->GetContentHeight(context, width) <= 0 && rest.Get()->GetContentHeight(context, width) <= 0)
        return outcome;
      // The next page is laid out over a window of four pages like this one.
      window = fitting <= INT32_MAX / 4 ? fitting * 4 : INT32_MAX;
      current.Reset(rest.Get()->Clone(0, window - 1));
      if (current.Get() == nullptr) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
      continue;
    }
    // An empty block still makes one (empty) page.
    ++outcome.pages;
    if (!onPage(page, current.Get())) outcome.result = PageLoopResult::kStopped;
    return outcome;
  }
}

std::string DescribePageLoopFailure(const PageLoopOutcome& outcome) {
  switch (outcome.result) {
    case PageLoopResult::kLayoutFailed:
      return "layout failed at page " + std::to_string(outcome.failedPage);
    case PageLoopResult::kNoAdvance:
      return "layout does not advance at page " + std::to_string(outcome.failedPage);
    case PageLoopResult::kStopped:
      return "stopped at page " + std::to_string(outcome.pages);
    case PageLoopResult::kDone:
      break;
  }
  return {};
}

}  // namespace vl::vlrtf
