#include "tools/vlrtf/dump/html_page_loop.h"

#include <algorithm>
#include <string>

#include "tools/vlrtf/dump/element_dump.h"

namespace vl::vlrtf {
namespace {

// One reference to a block, released at scope end.
struct PageBlock {
  hostabi::ILayoutBlock* p;
  explicit PageBlock(hostabi::ILayoutBlock* block) : p(block) {}
  PageBlock(const PageBlock&) = delete;
  PageBlock& operator=(const PageBlock&) = delete;
  ~PageBlock() {
    if (p != nullptr) p->Release();
  }
};

}  // namespace

PageLoopOutcome RunHtmlPageLoop(hostabi::ILayoutBlock* whole, hostabi::IGraphicsContext* context, int32_t width,
                                int32_t pageHeight,
                                const std::function<bool(int page, hostabi::ILayoutBlock* shown, int32_t count)>& onPage) {
  PageLoopOutcome outcome;
  const SIZE all{width, -1};
  if (whole->Layout(context, &all) == 0) return {PageLoopResult::kLayoutFailed, 0, 1};
  const int32_t total = whole->GetElementCount();
  if (pageHeight <= 0) {
    outcome.pages = 1;
    if (!onPage(1, whole, total)) outcome.result = PageLoopResult::kStopped;
    return outcome;
  }
  // Each page's block holds a window of the elements from `first`, so that
  // a long text is not copied whole for every page; a page that fits its
  // whole window is laid out again over a larger one.
  constexpr int32_t kFirstWindow = 64;
  int32_t window = kFirstWindow;
  int32_t first = 0;
  for (int page = 1; first < total;) {
    const bool toEnd = int64_t{first} + window >= total;
    const int32_t last = toEnd ? -1 : first + window - 1;
    const int32_t own = (toEnd ? total : last + 1) - first;
    PageBlock block(whole->Clone(first, last));
    SIZE size{width, pageHeight};
    if (block.p == nullptr || block.p->Layout(context, &size) == 0)
      return {PageLoopResult::kLayoutFailed, outcome.pages, page};
    int32_t fitting = block.p->CountFitting(context, &size);
    if (!toEnd && fitting >= own) {
      window = window <= INT32_MAX / 2 ? window * 2 : INT32_MAX;
      continue;
    }
    if (fitting <= 0) {
      // A first line taller than the page: the page grows to hold it.
      const int32_t firstLine = block.p->GetFirstLineHeight();
      if (firstLine > 0) {
        size.cy = firstLine;
        if (block.p->Layout(context, &size) == 0) return {PageLoopResult::kLayoutFailed, outcome.pages, page};
        fitting = block.p->CountFitting(context, &size);
      }
      if (fitting <= 0) return {PageLoopResult::kNoAdvance, outcome.pages, page};
    }
    // The block's slots end with its own elements (empty slots included);
    // what stands before them was carried.
    const int64_t carried = int64_t{block.p->GetElementCount()} - own;
    const int64_t shown = (carried > 0 ? carried : 0) + std::min(fitting, own);
    ++outcome.pages;
    if (!onPage(page, block.p, static_cast<int32_t>(shown))) {
      outcome.result = PageLoopResult::kStopped;
      return outcome;
    }
    first += std::min(fitting, own);
    window = static_cast<int32_t>(std::clamp<int64_t>(int64_t{fitting} * 2, kFirstWindow, INT32_MAX));
    ++page;
  }
  return outcome;
}

void DumpPagePart(int page, hostabi::ILayoutBlock* block, int32_t count, std::string* out) {
  *out += "page " + std::to_string(page) + "\n";
  const int32_t elements = block->GetElementCount();
  for (int32_t i = 0; i < count && i < elements; ++i) {
    hostabi::ILayoutElement* element = block->GetElement(i);
    if (element == nullptr) continue;
    DumpElement(element, out);
    element->Release();
  }
}

}  // namespace vl::vlrtf
