// Finishing a laid-out line before the next one starts: trailing spaces
// become an item of their own without width (so they never count for
// alignment), a line holding right-to-left text is mirrored, and the items
// are moved for right, centred or justified alignment within the width.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"
#include "rtflayout/layout_line.h"
#include "rtflayout/layout_node.h"

namespace vl {

// The room of a line that never ends, for measuring a part on its own.
inline constexpr int32_t kUnlimitedRoom = 0x7FFFFFF;

// The size of count positions of the node from start, laid out alone on a
// line that never ends (no line flags).
NodeSize MeasurePartAlone(CLayoutNode* node, hostabi::IGraphicsContext* context, int32_t start, int32_t count);

// The line's last item (or the one before a last line-feed item), when its
// text is longer than one character and ends in spaces, loses them: its
// width and the line's total width shrink by their width (never below 0)
// and a new item of width 0 for the spaces follows it.
void TrimTrailingSpaces(CLayoutLine& line, hostabi::IGraphicsContext* context);

// Mirrors a line holding right-to-left text, then aligns it in the width
// by the alignment of its first aligned item.
void AlignLine(CLayoutLine& line, int32_t width);

inline void FinishLine(CLayoutLine& line, hostabi::IGraphicsContext* context, int32_t width) {
  TrimTrailingSpaces(line, context);
  AlignLine(line, width);
}

}  // namespace vl
