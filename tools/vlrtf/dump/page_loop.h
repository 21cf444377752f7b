// Cutting a laid-out block into pages, as the front end shows them: each
// page holds exactly the character positions that CountFitting counts at the
// page height, so every element appears on exactly one page.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "hostabi/layout.h"

namespace vl::vlrtf {

enum class PageLoopResult {
  kDone,
  kLayoutFailed,    // the block could not be laid out (bad input)
  kNoAdvance,       // a page fits nothing, even at its first line's height
  kStopped,         // the page callback answered false
};

struct PageLoopOutcome {
  PageLoopResult result = PageLoopResult::kDone;
  int pages = 0;      // pages handed to the callback
  int failedPage = 0; // the page of kLayoutFailed or kNoAdvance
};

// How a page is found in what is left: kWindow lays out only a window of
// positions a few pages long (grown while the page fills it), kWholeRest
// lays out all that is left for every page. Both give the same pages.
enum class PageSlicing { kWindow, kWholeRest };

// Hands each page to onPage(page number from 1, a block laid out with
// height 0 that holds exactly that page's content). pageHeight 0 or below:
// one page, the whole block at the width. A page that fits nothing is laid
// out again at the height of its first line; when that fits nothing either,
// the loop stops with kNoAdvance before that page is handed over.
PageLoopOutcome RunPageLoop(hostabi::ILayoutBlock* block, hostabi::IGraphicsContext* context, int32_t width,
                            int32_t pageHeight,
                            const std::function<bool(int page, hostabi::ILayoutBlock* shown)>& onPage,
                            PageSlicing slicing = PageSlicing::kWindow);

// "layout does not advance at page N" and the like, for the front end.
std::string DescribePageLoopFailure(const PageLoopOutcome& outcome);

}  // namespace vl::vlrtf
