// Where the items of a laid-out line sit: the values of a line that an
// item's rectangle depends on, and the rule that turns an item and its line
// into a rectangle. Drawing, fitting, element making and match rectangles
// all place items by this one rule.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"
#include "platform/win_types.h"

namespace vl {

// The values of a line an item rectangle needs, in device units.
struct LineGeometry {
  int32_t top = 0;             // the line's top inside its line list
  int32_t spaceBefore = 0;
  int32_t itemHeight = 0;      // the largest height of the line's items
  int32_t largestDescent = 0;
  int32_t originX = 0;         // the line list's origin
  int32_t originY = 0;
};

// The item's rectangle inside its line list, not yet moved by the line's
// origin: from the item's x over its width, from the line's top (after the
// space before and the item's vertical offset) to the line's item height.
// An item lower than its line that has a descent sits on the line's
// baseline. Saturates rather than overflows.
RECT ItemRectangle(const hostabi::LineItem& item, const LineGeometry& line);

// The rectangle moved by (dx, dy), saturated.
RECT MovedRect(const RECT& rect, int32_t dx, int32_t dy);

}  // namespace vl
