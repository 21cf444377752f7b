// The reading order of HTML display elements: top to bottom, then left to
// right, a box before what it lies under, a text before the texts inside
// it. The comparison is not a strict weak ordering (overlapping elements
// of one kind that do not contain each other are "equal" while their
// neighbours order by top), so lists are sorted with a merge sort, which
// stays within the array and keeps such elements in their paint order.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"

namespace vl {

class CLayoutElementList;

// Negative when a comes first, positive when b does, 0 when the order is
// open. Coordinates are compared, never subtracted.
int32_t CompareByReadingOrder(hostabi::ILayoutElement* a, hostabi::ILayoutElement* b);

// Sorts the list in place (stable); null slots go to the end.
void SortByReadingOrder(CLayoutElementList& list);

}  // namespace vl
