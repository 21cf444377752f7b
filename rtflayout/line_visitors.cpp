#include "rtflayout/line_visitors.h"

#include <algorithm>

#include "hostabi/host_allocator.h"
#include "rtflayout/device_units.h"
#include "rtflayout/layout_line.h"

namespace vl {
namespace {

// The item's rectangle in its line list: the item rule, moved by the
// line's origin.
RECT PlacedRect(const LineGeometry& line, const hostabi::LineItem& item) {
  return MovedRect(ItemRectangle(item, line), line.originX, line.originY);
}

// The length in characters of a host string's UTF-16 data (null: 0).
int32_t HostTextLength(const void* data) {
  if (data == nullptr) return 0;
  return static_cast<int32_t>((static_cast<const hostabi::RefStringHeader*>(data) - 1)->length / 2);
}

}  // namespace

int32_t CDrawVisitor::Visit(const LineGeometry* line, const hostabi::LineItem* item) {
  if (line == nullptr || item == nullptr) return 1;
  const RECT rect = MovedRect(ItemRectangle(*item, *line), m_originX, m_originY);
  if (rect.top > m_bottom) return 0;
  if (item->node != nullptr) item->node->Draw(m_context, &rect, item->start, item->count);
  return 1;
}

int32_t CFitCountVisitor::Visit(const LineGeometry* line, const hostabi::LineItem* item) {
  if (line == nullptr || item == nullptr || item->node == nullptr) return 1;
  const RECT rect = PlacedRect(*line, *item);
  if (rect.bottom <= m_limit) {
    m_count = SaturateToInt32(int64_t{m_count} + item->node->GetLength(item->start, item->count));
    return 1;
  }
  if (m_count >= 1 && item->node->IsLineFeedItem(item) != 0) {
    m_count = SaturateToInt32(int64_t{m_count} + item->node->GetLength(item->start, item->count));
  }
  return 0;
}

int32_t CFindVisitor::Visit(const LineGeometry*, const hostabi::LineItem* item) {
  if (item == nullptr || item->node == nullptr || item->start != 0) return 1;
  if (m_query == nullptr || m_query->text == nullptr) return 0;
  const int32_t length = HostTextLength(m_query->text);
  if (length <= 0) return 0;
  const int32_t wanted = std::max(m_query->occurrence, 1);
  NodePosition from{item->node, 0};
  NodePosition hit{nullptr, 0};
  while (item->node->Find(m_query, &from, &hit) != 0) {
    // A hit before where the search began would search forever.
    if (hit.node != item->node || hit.position < from.position) return 1;
    ++m_result.occurrences;
    const int32_t after = SaturateToInt32(int64_t{hit.position} + length);
    if (m_result.occurrences >= wanted) {
      m_result.found = 1;
      m_result.start = hit;
      m_result.end = NodePosition{hit.node, after};
      return 0;
    }
    if (after == INT32_MAX) return 1;
    from.position = after;
  }
  return 1;
}

int32_t CMatchRectVisitor::Visit(const LineGeometry* line, const hostabi::LineItem* item) {
  if (m_match.found == 0 || m_match.start.node == nullptr) return 0;
  if (line == nullptr || item == nullptr) return 1;
  const bool sameNode = item->node == m_match.start.node;
  if (!m_inside && !sameNode) return 1;
  if (m_inside && !sameNode) return 0;
  const int64_t itemStart = item->start;
  const int64_t itemEnd = itemStart + ItemPositions(*item);
  const int64_t matchStart = m_match.start.position;
  const int64_t matchEnd = m_match.end.position;
  if (!m_inside && itemEnd <= matchStart) return 1;
  // The part of the hit this item shows.
  const int64_t from = std::max(itemStart, matchStart);
  const int64_t to = std::min(itemEnd, matchEnd);
  if (to > from) {
    RECT part{0, 0, 0, 0};
    item->node->MeasureRange(m_context, item, static_cast<int32_t>(from), static_cast<int32_t>(to - from), &part);
    const RECT placed = PlacedRect(*line, *item);
    RECT rect{SaturateToInt32(int64_t{part.left} + line->originX), placed.top,
              SaturateToInt32(int64_t{part.right} + line->originX), placed.bottom};
    if (m_rects != nullptr && m_rects->ElementSize() == sizeof(RECT)) m_rects->Append(&rect);
  }
  m_inside = true;
  return itemEnd >= matchEnd ? 0 : 1;
}

int32_t CElementVisitor::Visit(const LineGeometry* line, const hostabi::LineItem* item) {
  if (line == nullptr || item == nullptr || item->node == nullptr) return 1;
  const RECT rect = PlacedRect(*line, *item);
  const int64_t middle = (int64_t{rect.top} + rect.bottom) / 2;
  if (m_limit > 0 && m_limit <= middle) return 0;
  if (hostabi::ILayoutElement* element = item->node->MakeElement(item, line, m_context, m_originX, m_originY)) {
    element->AddRef();
    if (m_elements == nullptr || !m_elements->Append(element)) element->Release();
  }
  item->node->AddInnerElements(m_context, m_elements, SaturateToInt32(int64_t{m_originX} + rect.left),
                               SaturateToInt32(int64_t{m_originY} + rect.top));
  return 1;
}

}  // namespace vl
