// Cutting an HTML layout into pages, as the front end shows them. The whole
// text is laid out once (its element count N, and a block that keeps the
// cached rendering alive until the end); then each page is a block over
// the elements from `first` at the page size, of which the carried boxes
// and the CountFitting elements are the page's; the next page starts after
// them. Every element is on exactly one page, except the boxes of earlier
// pages that reach into a later one, which are carried onto it.
#pragma once
#include <cstdint>
#include <functional>

#include "hostabi/layout.h"
#include "tools/vlrtf/dump/page_loop.h"

namespace vl::vlrtf {

// Hands each page to onPage(page number from 1, the page's block, the
// number of its elements counted from the front: the carried boxes and its
// own). pageHeight 0 or below: one page, the whole text with nothing cut.
// A page that fits nothing is laid out again at the first-line height;
// when that fits nothing either, the loop stops with kNoAdvance before the
// page is handed over.
PageLoopOutcome RunHtmlPageLoop(hostabi::ILayoutBlock* whole, hostabi::IGraphicsContext* context, int32_t width,
                                int32_t pageHeight,
                                const std::function<bool(int page, hostabi::ILayoutBlock* shown, int32_t count)>& onPage);

// Appends "page N" and the lines of the block's first `count` elements;
// null element slots are skipped.
void DumpPagePart(int page, hostabi::ILayoutBlock* block, int32_t count, std::string* out);

}  // namespace vl::vlrtf
