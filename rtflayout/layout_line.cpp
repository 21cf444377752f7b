#include "rtflayout/layout_line.h"

#include <algorithm>
#include <string>

#include "rtflayout/device_units.h"
#include "rtflayout/layout_node.h"

namespace vl {
namespace {

// Lines start small; from eight items on the array grows by at least 64
// items and at least doubles.
constexpr int32_t kSmallLine = 8;
constexpr int32_t kLargeGrowth = 64;

}  // namespace

CLayoutLine::~CLayoutLine() {
  for (CLayoutNode* node : m_keptNodes) node->Release();
}

bool CLayoutLine::MakeRoom() {
  const int32_t count = m_items.Count();
  if (count < m_items.Capacity()) return true;
  if (count < kSmallLine) return m_items.ReserveMore(1);
  return m_items.ReserveMore(std::max(kLargeGrowth, count));
}

bool CLayoutLine::AppendItem(const hostabi::LineItem& item) { return MakeRoom() && m_items.Append(item); }

bool CLayoutLine::InsertItem(int32_t index, const hostabi::LineItem& item) {
  return MakeRoom() && m_items.InsertAt(index, item);
}

bool CLayoutLine::KeepNode(CLayoutNode* node) { return node != nullptr && m_keptNodes.Append(node); }

int32_t CLayoutLine::OccupiedHeight() const {
  return SaturateToInt32(int64_t{itemHeight} + spaceBefore + spaceAfter);
}

int32_t CLayoutLine::ContentEnd() const {
  if (m_items.Count() == 0) return 0;
  const hostabi::LineItem& last = m_items[m_items.Count() - 1];
  return SaturateToInt32(int64_t{last.x} + last.width);
}

}  // namespace vl

namespace vl {

int32_t ItemPositions(const hostabi::LineItem& item) {
  if (item.count >= 0) return item.count;
  if (item.node == nullptr) return 0;
  CPlainString scratch;
  const char16_t* text = item.node->GetPartText(item.start, -1, &scratch);
  return static_cast<int32_t>(std::char_traits<char16_t>::length(text));
}

}  // namespace vl
