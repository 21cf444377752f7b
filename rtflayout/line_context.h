// What the line builder hands a node's Layout: where on the line the part
// would start, how much room is left, the line's flags, the part of the
// node asked for, the node after it and the items already on the line; and
// the codes Layout answers with.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "hostabi/layout.h"

namespace vl {

class CLayoutNode;

// Line flags.
inline constexpr uint32_t kLineBreakWords = 2;    // break runs at word boundaries
inline constexpr uint32_t kLineHasContent = 8;    // the line already holds something

// Layout result codes.
enum LayoutResult : int32_t {
  kLayoutFits = 0,             // the rest of the node fits
  kLayoutFitsContinue = 1,     // the placed part fits; the node goes on on this line
  kLayoutSplitLineFull = 2,    // the placed part fills the line; the node goes on on the next
  kLayoutEndsLine = 3,         // the part ends the line (a line break)
  kLayoutNoRoom = 4,           // nothing fits
  kLayoutOwnLine = 5,          // the node takes a line of its own (an empty paragraph)
  kLayoutBreakBefore = 6,      // a new line before the part; the node goes on after it
  kLayoutBreakBeforeLast = 7,  // a new line before the part, which ends the node
  kLayoutStopBeforeBreak = 8,  // the part up to the next line feed fits
  kLayoutRetry = 9,            // made by the line builder only
};

struct LineContext {
  hostabi::IGraphicsContext* context = nullptr;
  int32_t x = 0;            // where the part would start
  int32_t remaining = 0;    // line width - x
  uint32_t flags = kLineBreakWords;
  int32_t start = 0;        // position inside the node
  int32_t countLimit = -1;  // -1: none
  CLayoutNode* next = nullptr;  // the node after this one, null at the end
  // The items on the current line so far (null: none).
  const CDynArrayOf<hostabi::LineItem>* lineItems = nullptr;
};

}  // namespace vl
