/*
 * Orders display elements by their rectangles and by whether they are boxes, and sorts a list in
 * place with that comparison. Separate rectangles go by position; overlapping ones go by kind,
 * then by containment.
 */
#include "htmllayout/reading_order.h"

#include <algorithm>

#include "htmllayout/layout_element_list.h"

namespace vl {
namespace {

int32_t Order(int32_t a, int32_t b) { return a < b ? -1 : (b < a ? 1 : 0); }

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Whether `inner` lies within `outer` (edges may coincide).
bool Contains(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// An intersection of positive width and height; touching is not enough.
bool Intersect(const RECT& a, const RECT& b) {
  // Strict comparison: a rectangle ending at 10 and one starting at 10 do not intersect.
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

}  // namespace

int32_t CompareByReadingOrder(hostabi::ILayoutElement* a, hostabi::ILayoutElement* b) {
  RECT ra{};
  RECT rb{};
  a->GetRect(&ra);
  b->GetRect(&rb);
  const bool boxA = a->AsBox() != nullptr;
  const bool boxB = b->AsBox() != nullptr;
  // Equal rectangles are settled first, since each contains the other and the containment test
  // below would answer -1 whichever came first.
  if (SameRect(ra, rb)) return boxA == boxB ? 0 : (boxA ? -1 : 1);
  if (!Intersect(ra, rb)) {
    // The left edge decides only between equal tops: (left 50, top 0) follows (left 10, top 0) but
    // precedes (left 10, top 5).
    const int32_t byTop = Order(ra.top, rb.top);
    return byTop != 0 ? byTop : Order(ra.left, rb.left);
  }
  if (boxA != boxB) return boxA ? -1 : 1;
  // The intersection equals the contained rectangle.
  if (Contains(ra, rb)) return -1;
  if (Contains(rb, ra)) return 1;
  return 0;
}

void SortByReadingOrder(CLayoutElementList& list) {
  auto** first = static_cast<hostabi::ILayoutElement**>(list.Data());
  if (first == nullptr) return;
  std::stable_sort(first, first + list.Count(), [](hostabi::ILayoutElement* a, hostabi::ILayoutElement* b) {
    // Two nulls count as equal, and an element goes before a null.
    if (a == nullptr || b == nullptr) return a != nullptr;
    return CompareByReadingOrder(a, b) < 0;
  });
}

}  // namespace vl
