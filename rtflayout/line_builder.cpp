#include "rtflayout/line_builder.h"

#include <algorithm>

#include "rtflayout/device_units.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_finish.h"
#include "rtflayout/paragraph_record.h"

namespace vl {
namespace {

bool PlacesAgain(int32_t code) {
  return code == kLayoutFitsContinue || code == kLayoutSplitLineFull || code == kLayoutBreakBefore ||
         code == kLayoutStopBeforeBreak || code == kLayoutRetry;
}

}  // namespace

CLineBuilder::CLineBuilder(CLineList& lines, hostabi::IGraphicsContext* context, int32_t width)
    : m_lines(lines), m_context(context), m_width(width), m_line(lines.Line(lines.LineCount() - 1)) {
  m_ok = m_line != nullptr;
  if (m_line != nullptr) m_y = m_line->top;
}

void CLineBuilder::LayOutNode(CLayoutNode* node, CLayoutNode* next) {
  if (!m_ok || node == nullptr) return;
  node->Prepare(m_context, m_width, m_x, SaturateToInt32(m_y));
  int32_t position = 0;
  while (m_ok) {
    int32_t placed = 0;
    const int32_t code = PlaceNode(node, next, position, &placed);
    // Any node that found no room is tried again on the new line (where it
    // is placed, whole if need be); only a part of a splittable node moves
    // the position on.
    if (code == kLayoutRetry) continue;
    if (!PlacesAgain(code) || node->IsSplittable() == 0 || placed <= 0) return;
    if (placed > INT32_MAX - position) return;
    position += placed;
  }
}

int32_t CLineBuilder::ApplicableIndent(CLayoutNode* node, int32_t position) {
  // Content never starts left of the line, and an indent that leaves no
  // room is not applied (the node would "fit" at no size and vanish).
  const int32_t indent = std::max(node->GetIndent(m_context, position), 0);
  if (indent >= m_width) return -1;
  const CLayoutLine& line = *m_line;
  if (line.IsEmpty()) return indent;
  if (node->GetAlignment() == kAlignRight) return -1;
  if (line.ContentEnd() < indent) return indent;
  if (line.ItemCount() == 1) {
    const hostabi::LineItem& only = line.Items()[0];
    if (only.width == 0) return indent;
    if (only.node != nullptr && only.node->IsBlank() != 0 && node->IsListItem() != 0) return indent;
  }
  return -1;
}

int32_t CLineBuilder::PlaceNode(CLayoutNode* node, CLayoutNode* next, int32_t position, int32_t* placed) {
  int32_t none = 0;
  if (placed == nullptr) placed = &none;
  *placed = 0;
  if (!m_ok || node == nullptr) return kLayoutFits;
  uint32_t flags = m_lines.Flags() | (m_x > 0 ? kLineHasContent : 0);
  const int32_t indent = ApplicableIndent(node, position);
  if (indent >= 0) {
    m_x = indent;
    m_line->indent = std::max(m_line->indent, indent);
  }
  LineContext line;
  line.context = m_context;
  line.start = position;
  line.next = next;
  line.lineItems = &m_line->Items();
  line.x = m_x;
  line.remaining = SaturateToInt32(int64_t{m_width} - m_x);
  line.flags = flags;
  // A list item's bullet comes first, at the start of the paragraph only;
  // the text then starts at the left indent.
  bool bullet = false;
  if (indent >= 0 && position == 0 && node->IsListItem() != 0) {
    bullet = AppendBullet(node, line);
    if (bullet) {
      line.x = m_x;
      line.remaining = SaturateToInt32(int64_t{m_width} - m_x);
      line.flags = flags | kLineHasContent;
    }
  }

  NodeSize size{0, 0, 0};
  int32_t count = 0;
  const int32_t code = node->Layout(&line, &size, &count);
  size.width = std::max(size.width, 0);
  size.height = std::max(size.height, 0);
  size.descent = std::max(size.descent, 0);
  count = std::max(count, 0);
  // A node that cannot be split is placed once: its item covers it to its
  // end, whatever count it answered (a run of tabs wider than the room).
  const int32_t partCount = node->IsSplittable() != 0 ? count : -1;
  CLayoutLine* current = m_line;
  switch (code) {
    case kLayoutFits:
      Append(node, position, -1, size);
      return code;
    case kLayoutFitsContinue:
    case kLayoutStopBeforeBreak:
      Append(node, position, partCount, size);
      *placed = count;
      return code;
    case kLayoutSplitLineFull:
      Append(node, position, partCount, size);
      StartNewLine();
      *placed = count;
      return code;
    case kLayoutEndsLine:
      Append(node, position, partCount, size);
      StartNewLine();
      *placed = count;
      return code;
    case kLayoutNoRoom:
      // A line holding nothing, or only the bullet just put there, is as
      // good as the next line would be: something is placed on it.
      if (!current->IsEmpty() && !bullet) {
        StartNewLine();
        return kLayoutRetry;
      }
      if (node->IsSplittable() == 0) {
        StartNewLine();
        Append(node, position, -1, size);  // wider than the line: it overflows
        return kLayoutFits;
      }
      AppendOnePosition(node, position);
      StartNewLine();
      *placed = 1;
      return kLayoutSplitLineFull;
    case kLayoutOwnLine: {
      const int32_t own = count > 0 ? partCount : -1;
      if (!current->IsEmpty()) {
        if (current->ItemCount() == 1 && current->Items()[0].width == 0) current->itemHeight = size.height;
        StartNewLine();
        Append(node, position, own, size);
      } else {
        Append(node, position, own, size);
        StartNewLine();
      }
      *placed = count;
      return code;
    }
    case kLayoutBreakBefore:
    case kLayoutBreakBeforeLast:
      StartNewLine();
      Append(node, position, partCount, size);
      *placed = count;
      return code;
    default:
      // Not a code a node answers: the rest of the node is placed whole.
      Append(node, position, -1, size);
      return kLayoutFits;
  }
}

bool CLineBuilder::AppendBullet(CLayoutNode* node, const LineContext& line) {
  CLayoutNode* prefix = node->GetPrefix();
  if (prefix == nullptr) return false;
  if (!m_line->KeepNode(prefix)) {
    prefix->Release();
    return false;
  }
  // The bullet is placed whole, whatever room is left.
  LineContext alone = line;
  alone.remaining = kUnlimitedRoom;
  alone.start = 0;
  alone.countLimit = -1;
  alone.next = node;
  NodeSize size{0, 0, 0};
  int32_t placed = 0;
  prefix->Layout(&alone, &size, &placed);
  size.width = std::max({size.width, node->GetIndent(m_context, 1), 0});
  size.height = std::max(size.height, 0);
  size.descent = std::max(size.descent, 0);
  Append(prefix, 0, -1, size);
  return true;
}

void CLineBuilder::Append(CLayoutNode* node, int32_t start, int32_t count, const NodeSize& size) {
  if (!m_ok) return;
  CLayoutLine& line = *m_line;
  const hostabi::LineItem item{node, start, count, size.width, size.height, size.descent, m_x, 0};
  if (line.ItemCount() == 1 && line.Items()[0].width == 0) {
    // A lone item without width (a line feed, an empty picture) gives way
    // to the first real item for the line's height.
    line.itemHeight = item.height;
    line.spaceAfter = 0;
  }
  if (!line.AppendItem(item)) {
    m_ok = false;
    return;
  }
  line.itemHeight = std::max(line.itemHeight, item.height);
  line.spaceBefore = std::max(line.spaceBefore, node->GetSpaceBefore(m_context, start, count));
  line.spaceAfter = std::max(line.spaceAfter, node->GetSpaceAfter(m_context, start, count));
  line.totalWidth = SaturateToInt32(int64_t{line.totalWidth} + item.width);
  line.largestDescent = std::max(line.largestDescent, item.descent);
  m_x = SaturateToInt32(int64_t{m_x} + item.width);
}

void CLineBuilder::AppendOnePosition(CLayoutNode* node, int32_t position) {
  Append(node, position, 1, MeasurePartAlone(node, m_context, position, 1));
}

void CLineBuilder::StartNewLine() {
  if (!m_ok) return;
  FinishLine(*m_line, m_context, m_width);
  m_y = std::min<int64_t>(m_y + m_line->OccupiedHeight(), INT32_MAX);
  m_x = 0;
  CLayoutLine* line = m_lines.AppendLine(SaturateToInt32(m_y));
  if (line == nullptr) {
    m_ok = false;
    return;
  }
  m_line = line;
}

void CLineBuilder::Finish() {
  if (m_line != nullptr) FinishLine(*m_line, m_context, m_width);
}

}  // namespace vl
