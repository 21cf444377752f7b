#include "rtflayout/line_list.h"

#include <algorithm>
#include <new>

#include "rtflayout/device_units.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_builder.h"

namespace vl {

CLineList::~CLineList() {
  Clear();
  SetContext(nullptr);
}

void CLineList::Clear() {
  for (CLayoutLine* line : m_lines) delete line;
  m_lines.FreeAll();
}

void CLineList::SetContext(hostabi::IGraphicsContext* context) {
  if (context != nullptr) context->AddRef();
  if (m_context != nullptr) m_context->Release();
  m_context = context;
}

CLayoutLine* CLineList::Line(int32_t index) const {
  CLayoutLine* const* line = m_lines.AtOrNull(index);
  return line != nullptr ? *line : nullptr;
}

CLayoutLine* CLineList::AppendLine(int32_t top) {
  // The array grows geometrically: a million lines are appended in linear time.
  if (m_lines.Count() == m_lines.Capacity() && !m_lines.ReserveMore(std::max(m_lines.Count(), 20))) return nullptr;
  CLayoutLine* line = new (std::nothrow) CLayoutLine;
  if (line == nullptr) return nullptr;
  line->top = top;
  line->originX = m_originX;
  line->originY = m_originY;
  line->availableWidth = m_width;
  if (!m_lines.Append(line)) {
    delete line;
    return nullptr;
  }
  return line;
}

bool CLineList::LayOut(const CDynArrayOf<CLayoutNode*>& nodes, hostabi::IGraphicsContext* context, int32_t width) {
  m_width = width;
  Clear();
  if (AppendLine(0) == nullptr) return false;
  SetContext(context);
  if (width <= 0) return true;
  CLineBuilder builder(*this, context, width);
  const int32_t count = nodes.Count();
  for (int32_t i = 0; i < count && builder.Ok(); ++i) {
    builder.LayOutNode(nodes[i], i + 1 < count ? nodes[i + 1] : nullptr);
  }
  builder.Finish();
  return builder.Ok();
}

int32_t CLineList::GetContentHeight() const {
  const int32_t count = m_lines.Count();
  if (count == 0) return 0;
  const CLayoutLine* line = m_lines[count - 1];
  if (count >= 2 && line->ItemCount() == 1) {
    const hostabi::LineItem& only = line->Items()[0];
    if (only.node != nullptr && only.node->IsLineFeedItem(&only) != 0) line = m_lines[count - 2];
  }
  return SaturateToInt32(int64_t{line->top} + line->OccupiedHeight());
}

int32_t CLineList::Walk(ILineVisitor* visitor, int32_t descend) const {
  if (visitor == nullptr) return 1;
  for (const CLayoutLine* line : m_lines) {
    for (const hostabi::LineItem& item : line->Items()) {
      if (visitor->Visit(line, &item) == 0) return 0;
      if (descend != 0 && item.node != nullptr && item.node->WalkInner(visitor, descend) == 0) return 0;
    }
  }
  return 1;
}

}  // namespace vl
