/*
 * Measures and paints a run of tab characters as one gap. Layout adds up the step of each tab from
 * the line's x, then lets the bullet rule replace that width and the decimal rule reduce it, in
 * that order, before testing it against the room left. Draw and MakeElement act only for a
 * highlighted run, which IsHighlighted reads from the character format.
 */
#include "rtflayout/tab_node.h"

#include <algorithm>
#include <new>

#include "foundation/ref_string.h"
#include "rtflayout/line_context.h"
#include "rtflayout/paragraph_rules.h"
#include "rtflayout/tab_fill_element.h"
#include "rtflayout/text_element.h"

namespace vl {
namespace {

constexpr int32_t kUnlimitedWidth = 0x7FFFFFF;
constexpr uint8_t kOpaque = 255;

bool IsBulletChar(char16_t c) { return c == u'-' || c == 0x00B7; }

// The bullet has to be the whole text from the node's start: "-" passes, while "-a" fails because
// its second character is not the terminator.
bool IsBulletItem(const hostabi::LineItem& item) {
  if (item.node == nullptr || item.start != 0) return false;
  CPlainString scratch;
  const char16_t* text = item.node->GetPartText(item.start, item.count, &scratch);
  return IsBulletChar(text[0]) && text[1] == 0;
}

}  // namespace

CTabNode* CTabNode::New(CLayoutNodeList* owner, int32_t tabs) {
  tabs = std::max(tabs, 1);
  auto* node = new (std::nothrow) CTabNode(owner, tabs);
  if (node == nullptr) return nullptr;
  CPlainString tabText;
  char16_t* text = tabText.Reserve(tabs);
  if (text != nullptr) std::fill(text, text + tabs, u'\t');
  if (text == nullptr || !node->SetText(text, tabs)) {
    node->Release();
    return nullptr;
  }
  return node;
}

void* CTabNode::DeletingDestructor(uint32_t flags) {
  this->~CTabNode();
  if (flags & 1) ::operator delete(this);
  return this;
}

bool CTabNode::IsHighlighted() const {
  const hostabi::CharacterRecord& format = CharFormat();
  return (format.flags & hostabi::kCharBackColorSet) != 0 && format.backColor != static_cast<COLORREF>(-1);
}

// The first stop beyond x wins, hence the increasing order of the stops. With x 100 and a stop at
// 150 the step is 150 - 100 % 150 = 50. With no stop beyond x and an interval of 48 it is 48 - 100
// % 48 = 44, and stop then holds the interval, 48. A negative x gets the whole stop.
int32_t CTabNode::StopWidth(hostabi::IGraphicsContext* context, int32_t x, int32_t* stop) {
  const int32_t interval = context->TwipsToDevice(m_defaultInterval > 0 ? m_defaultInterval : kDefaultInterval, 1);
  *stop = interval;
  for (int32_t twips : m_stops) {
    const int32_t at = context->TwipsToDevice(twips, 1);
    if (at > x) {
      *stop = at;
      break;
    }
  }
  // Keeps the remainder below from dividing by zero when a small distance converts to 0 device
  // units.
  if (*stop <= 0) return 0;
  return *stop - (x >= 0 ? x % *stop : 0);
}

bool CTabNode::FollowsBullet(const CDynArrayOf<hostabi::LineItem>* items) {
  if (items == nullptr) return false;
  if (items->Count() == 1) return IsBulletItem((*items)[0]);
  if (items->Count() != 2) return false;
  const hostabi::LineItem& first = (*items)[0];
  return first.node != nullptr && first.node->IsLineFeedItem(&first) != 0 && IsBulletItem((*items)[1]);
}

int32_t CTabNode::WidthBeforePoint(hostabi::IGraphicsContext* context, CLayoutNode* next) {
  if (next == nullptr) return 0;
  CRefString point;
  if (point.Assign(u".", 1) != 0) return 0;
  const hostabi::FindTextQuery query{point.data, 0, 1, 0};
  const NodePosition from{next, 0};
  NodePosition found{nullptr, 0};
  // Position 2 in "12.50" means two characters to measure; a point at the very start, as in ".5",
  // or none at all leaves nothing to take off.
  if (next->Find(&query, &from, &found) == 0 || found.position <= 0) return 0;
  LineContext alone;
  alone.context = context;
  alone.remaining = kUnlimitedWidth;
  alone.flags = 0;
  alone.countLimit = found.position;
  NodeSize size{0, 0, 0};
  int32_t placed = 0;
  next->Layout(&alone, &size, &placed);
  return size.width;
}

int32_t CTabNode::Layout(const LineContext* line, NodeSize* size, int32_t* placed) {
  NodeSize none{0, 0, 0};
  int32_t placedCount = 0;
  if (size == nullptr) size = &none;
  if (placed == nullptr) placed = &placedCount;
  *size = NodeSize{0, 0, 0};
  *placed = 0;
  if (line == nullptr || line->context == nullptr) return kLayoutFits;
  hostabi::IGraphicsContext* context = line->context;
  const SIZE space = SpaceSize(context);

  int32_t stop = 0;
  int32_t width = 0;
  int32_t x = line->x;
  // Each tab starts where the one before ended: from x 10 with an interval of 48, two tabs give 38
  // and 48, so 86. The sums are made in 64 bits and capped, as they could overflow 32.
  for (int32_t i = 0; i < m_tabs; ++i) {
    const int32_t step = StopWidth(context, x, &stop);
    width = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(width) + step, INT32_MAX));
    x = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(x) + step, INT32_MAX));
  }
  if (ParaFormat().firstLineIndent < 0 && line->x <= stop && FollowsBullet(line->lineItems)) width = space.cx;
  // Pulls the gap back so that the point, not the start of the text, lands on the stop: a gap of
  // 60 before a "12" that is 20 wide becomes 40. Text wider than the gap gives 0.
  if (IsDecimal()) width = std::max(0, width - WidthBeforePoint(context, line->next));

  const int64_t height = static_cast<int64_t>(space.cy) + context->TwipsToDevice(ParaFormat().spaceAfter, 0);
  *size = NodeSize{width, static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX)), 0};
  if (width > line->remaining) {
    *placed = 1;
    return kLayoutSplitLineFull;
  }
  return kLayoutFits;
}

void CTabNode::Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t, int32_t) {
  if (context == nullptr || rect == nullptr || !IsHighlighted()) return;
  hostabi::IHostPainter* painter = context->GetPainter();
  if (painter == nullptr) return;
  hostabi::BrushRecord brush{};
  brush.size = hostabi::kBrushRecordSize;
  brush.style = hostabi::kBrushStyleSolid;
  brush.color = CharFormat().backColor;
  brush.opacity = kOpaque;
  // Taken in 64 bits because the difference of two 32-bit edges may not fit in 32; an inverted
  // rectangle is clamped to an empty one.
  const int64_t width = static_cast<int64_t>(rect->right) - rect->left;
  const int64_t height = static_cast<int64_t>(rect->bottom) - rect->top;
  const hostabi::PainterRect area{rect->left, rect->top, static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX)),
                                  static_cast<int32_t>(std::clamp<int64_t>(height, 0, INT32_MAX))};
  painter->FillRectangle(&brush, nullptr, &area);
}

int32_t CTabNode::GetLength(int32_t start, int32_t count) {
  if (start == 0 && count < 0) return m_tabs;
  return ClampPart(m_tabs, start, count).count;
}

hostabi::ILayoutElement* CTabNode::MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                               hostabi::IGraphicsContext*, int32_t originX, int32_t originY) {
  // A plain tab makes no element, so null is an ordinary answer here as well as the sign of a
  // failed allocation.
  if (item == nullptr || line == nullptr || !IsHighlighted()) return nullptr;
  return CRtfTabFillElement::New(*item, *line, originX, originY);
}

}  // namespace vl
