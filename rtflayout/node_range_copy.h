// Copying the nodes of a range of character positions from one node list
// into another: nodes wholly inside the range are shared (one more
// reference), the others give their partial copies. Every node taken
// measures through the target list's font cache from then on.
#pragma once
#include <cstdint>

namespace vl {

class CLayoutNodeList;

// Positions first..last inclusive (last -1: to the end; first below 0 is
// 0). False when memory ran short (what was appended stays the target's).
bool CopyNodeRange(const CLayoutNodeList& source, int32_t first, int32_t last, CLayoutNodeList* target);

}  // namespace vl
