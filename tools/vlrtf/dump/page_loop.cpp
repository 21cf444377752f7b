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
                            const std::function<bool(int page, hostabi::ILayoutBlock* shown)>& onPage) {
  PageLoopOutcome outcome;
  if (pageHeight <= 0) {
    const SIZE whole{width, 0};
    if (block->Layout(context, &whole) == 0) return {PageLoopResult::kLayoutFailed, 0, 1};
    outcome.pages = 1;
    if (!onPage(1, block)) outcome.result = PageLoopResult::kStopped;
    return outcome;
  }
  block->AddRef();
  BlockRef current(block);
  for (int page = 1;; ++page) {
    SIZE size{width, pageHeight};
    if (current.Get()->Layout(context, &size) == 0) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
    if (page > 1 || current.Get()->GetContentHeight(context, width) > 0) {
      int32_t fitting = current.Get()->CountFitting(context, &size);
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
      BlockRef rest(current.Get()->Clone(fitting, -1));
      if (shown.Get() == nullptr || rest.Get() == nullptr)
        return {PageLoopResult::kLayoutFailed, outcome.pages, page};
      const SIZE whole{width, 0};
      if (shown.Get()->Layout(context, &whole) == 0) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
      ++outcome.pages;
      if (!onPage(page, shown.Get())) {
        outcome.result = PageLoopResult::kStopped;
        return outcome;
      }
      current.Reset(rest.Get());
      rest.Get()->AddRef();
      if (current.Get()->GetContentHeight(context, width) <= 0) return outcome;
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
