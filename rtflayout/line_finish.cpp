#include "rtflayout/line_finish.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/plain_string.h"
#include "rtflayout/device_units.h"
#include "rtflayout/line_context.h"
#include "rtflayout/paragraph_record.h"

namespace vl {
namespace {

int32_t TextLength(const char16_t* text) {
  return text != nullptr ? static_cast<int32_t>(std::char_traits<char16_t>::length(text)) : 0;
}

bool PartBeginsWithSpace(const hostabi::LineItem& item) {
  if (item.node == nullptr) return false;
  CPlainString scratch;
  const char16_t* text = item.node->GetPartText(item.start, item.count, &scratch);
  return text != nullptr && text[0] == u' ';
}

void MirrorRightToLeft(CDynArrayOf<hostabi::LineItem>& items) {
  bool rightToLeft = false;
  for (const hostabi::LineItem& item : items) {
    if (item.node != nullptr && item.node->HasRightToLeft() != 0) {
      rightToLeft = true;
      break;
    }
  }
  if (!rightToLeft) return;
  const hostabi::LineItem& last = items[items.Count() - 1];
  const int64_t right = int64_t{last.x} + last.width;
  for (hostabi::LineItem& item : items) item.x = SaturateToInt32(right - item.width - item.x);
}

// The alignment of the first item whose node has one; a first item
// without width does not count (a line feed that ended the paragraph
// before).
uint16_t LineAlignment(const CDynArrayOf<hostabi::LineItem>& items) {
  for (int32_t i = 0; i < items.Count(); ++i) {
    const hostabi::LineItem& item = items[i];
    if (i == 0 && item.width == 0) continue;
    if (item.node == nullptr) continue;
    if (const uint16_t alignment = item.node->GetAlignment(); alignment != kAlignNone) return alignment;
  }
  return kAlignNone;
}

void ShiftAll(CDynArrayOf<hostabi::LineItem>& items, int64_t dx) {
  for (hostabi::LineItem& item : items) item.x = SaturateToInt32(item.x + dx);
}

// Spreads the free room of a line that does not end its paragraph evenly
// between its words: the items from the first that has a width (or from
// the one after the first tab at or after it) move right by equal steps,
// and a last item of spaces goes to the line's end without width.
void Justify(CLayoutLine& line, int32_t width) {
  CDynArrayOf<hostabi::LineItem>& items = line.Items();
  const int32_t n = items.Count();
  if (n < 2) return;
  const hostabi::LineItem& last = items[n - 1];
  if (last.node == nullptr || last.node->CanJustify(last.start, last.count) == 0) return;
  int64_t extra = int64_t{width} - line.indent - line.totalWidth;
  int32_t end = n;  // the items taking part end here
  if (PartBeginsWithSpace(last)) {
    extra += last.width;
    end = n - 1;
  }
  // A line fuller than its room is not squeezed: items never overlap.
  extra = std::max<int64_t>(extra, 0);
  int32_t first = 0;
  while (first < end && items[first].width == 0) ++first;
  for (int32_t i = first; i < end; ++i) {
    if (items[i].node != nullptr && items[i].node->IsTab() != 0) {
      first = i + 1;
      break;
    }
  }
  const int32_t taking = end - first;
  if (taking < 2) return;
  const double gap = static_cast<double>(extra) / (taking - 1);
  for (int32_t i = 1; i < taking; ++i) {
    hostabi::LineItem& item = items[first + i];
    const double shift = std::min(std::trunc(i * gap), static_cast<double>(INT32_MAX) * 2);
    item.x = SaturateToInt32(item.x + static_cast<int64_t>(shift));
  }
  for (int32_t i = end; i < n; ++i) {
    items[i].x = width;
    items[i].width = 0;
  }
}

}  // namespace

NodeSize MeasurePartAlone(CLayoutNode* node, hostabi::IGraphicsContext* context, int32_t start, int32_t count) {
  NodeSize size{0, 0, 0};
  if (node == nullptr) return size;
  LineContext alone;
  alone.context = context;
  alone.remaining = kUnlimitedRoom;
  alone.flags = 0;
  alone.start = start;
  alone.countLimit = count;
  int32_t placed = 0;
  node->Layout(&alone, &size, &placed);
  size.width = std::max(size.width, 0);
  size.height = std::max(size.height, 0);
  return size;
}

void TrimTrailingSpaces(CLayoutLine& line, hostabi::IGraphicsContext* context) {
  CDynArrayOf<hostabi::LineItem>& items = line.Items();
  const int32_t n = items.Count();
  if (n == 0) return;
  int32_t index = n - 1;
  if (n >= 2 && items[index].node != nullptr && items[index].node->IsLineFeedItem(&items[index]) != 0) --index;
  hostabi::LineItem item = items[index];
  if (item.node == nullptr) return;
  CPlainString scratch;
  const char16_t* text = item.node->GetPartText(item.start, item.count, &scratch);
  const int32_t length = TextLength(text);
  if (length <= 1) return;
  int32_t spaces = 0;
  while (spaces < length && text[length - 1 - spaces] == u' ') ++spaces;
  if (spaces == 0) return;
  // The item's positions are its text's (a count of -1 resolved), less
  // the spaces; the widths never go below 0 (a justified part's width is
  // its room, not its text's). The room of a part split at the line's end
  // may be narrower than its text with the spaces, so the item keeps at
  // least its kept text's width (up to what it had): the text is drawn
  // inside its rectangle.
  const int32_t kept = length - spaces;
  const int32_t spaceStart = SaturateToInt32(int64_t{item.start} + kept);
  const int32_t spaceWidth = MeasurePartAlone(item.node, context, spaceStart, spaces).width;
  const int32_t keptWidth = std::min(MeasurePartAlone(item.node, context, item.start, kept).width, item.width);
  const int32_t width = SaturateToInt32(std::max<int64_t>({int64_t{item.width} - spaceWidth, keptWidth, 0}));
  line.totalWidth = SaturateToInt32(std::max<int64_t>(int64_t{line.totalWidth} - (item.width - width), 0));
  item.count = kept;
  item.width = width;
  items[index] = item;
  const hostabi::LineItem tail{item.node, spaceStart, spaces, 0, item.height, item.descent,
                               SaturateToInt32(int64_t{item.x} + item.width), 0};
  line.InsertItem(index + 1, tail);
}

void AlignLine(CLayoutLine& line, int32_t width) {
  CDynArrayOf<hostabi::LineItem>& items = line.Items();
  if (items.Count() == 0) return;
  MirrorRightToLeft(items);
  const uint16_t alignment = LineAlignment(items);
  if (alignment == kAlignNone || alignment == kAlignLeft || line.totalWidth >= width) return;
  const int64_t free = int64_t{width} - line.totalWidth;
  switch (alignment) {
    case kAlignRight:
      ShiftAll(items, free);
      break;
    case kAlignCentre:
      ShiftAll(items, free / 2);
      break;
    case kAlignJustified:
      Justify(line, width);
      break;
    default:
      break;
  }
}

}  // namespace vl
