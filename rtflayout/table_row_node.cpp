/*
 * Turns the content and definition of a table row into cells, and measures, lays out, draws and
 * walks them. Nodes enter through AddNode into cells made on demand; ApplyDefinition then sets
 * widths and colours, PrepareLocked lays out each cell's lines, and HeightTwipsLocked reads the
 * row height back from those lines. CellRectangles turns the cells into device rectangles for
 * layout, drawing and elements alike. Draw, AddInnerElements and WalkInner call EnsurePreparedFor
 * first, so the lines suit the asking context. The lock has to be recursive, because these methods
 * call CellRectangles, which takes it again.
 */
#include "rtflayout/table_row_node.h"

#include <algorithm>
#include <new>
#include <utility>

#include "hostabi/host_painter.h"
#include "rtflayout/box_element.h"
#include "rtflayout/device_units.h"
#include "rtflayout/layout_line.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/system_colors.h"
#include "rtflayout/table_cell_def.h"

namespace vl {
namespace {

constexpr uint8_t kOpaque = 255;
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);

// Appends with geometric growth, so rows of many cells fill in linear time.
template <typename T>
bool AppendGrowing(CDynArrayOf<T>& array, const T& value) {
  // The request is the present count, but at least 4, so an empty array asks for 4 and a full one
  // of 8 asks for 8. False leaves the value with the caller, who still has to free or release it.
  if (array.Count() == array.Capacity() && !array.ReserveMore(std::max(array.Count(), 4))) return false;
  return array.Append(value);
}

int32_t Clamped(int64_t value) { return SaturateToInt32(value); }

// One side is widened before the subtraction: a right edge of 2147483647 with a left edge of -1
// would overflow in 32 bits.
int64_t Width(const RECT& r) { return int64_t{r.right} - r.left; }
int64_t Height(const RECT& r) { return int64_t{r.bottom} - r.top; }

hostabi::PainterRect PainterRectOf(int64_t x, int64_t y, int64_t width, int64_t height) {
  // A negative extent becomes 0. DrawCellFrame relies on this when it takes 1 off the size of a
  // cell that is 0 wide or high.
  return hostabi::PainterRect{Clamped(x), Clamped(y), Clamped(std::max<int64_t>(width, 0)),
                              Clamped(std::max<int64_t>(height, 0))};
}

// The pen of one side: width 1 in the side's colour, or style "none" with
// width 0 for a side that draws no line.
hostabi::PenRecord SidePen(const TableCellDefinition& cell, int32_t side) {
  hostabi::PenRecord pen{};
  pen.size = hostabi::kPenRecordSize;
  pen.opacity = kOpaque;
  pen.join = 2;
  pen.miterLimit = 10.0;
  // The colour alone decides whether the side has a line. It is compared with kNoColor before it
  // goes through ResolveSystemColor, so only a real colour is resolved.
  const COLORREF color = CellSideColor(cell, side);
  if (color == kNoColor) {
    pen.style = hostabi::kPenStyleNone;
    pen.width = 0;
    pen.color = 0;
  } else {
    pen.style = 0;
    pen.width = 1;
    pen.color = ResolveSystemColor(color);
  }
  return pen;
}

void DrawCellFrame(hostabi::IHostPainter* painter, const TableCellDefinition& cell, const RECT& r) {
  // The fill comes before the borders, so that the lines are painted over it and not hidden by it.
  if (cell.backgroundColor != kNoColor && HasCellBackground(cell)) {
    hostabi::BrushRecord brush{};
    brush.size = hostabi::kBrushRecordSize;
    brush.style = hostabi::kBrushStyleSolid;
    brush.color = ResolveSystemColor(cell.backgroundColor);
    brush.opacity = kOpaque;
    // Inset by one at the top-left, so the fill leaves the top and left lines.
    const hostabi::PainterRect area = PainterRectOf(int64_t{r.left} + 1, int64_t{r.top} + 1, Width(r) - 1, Height(r) - 1);
    painter->FillRectangle(&brush, nullptr, &area);
  }
  // With equal borders any side can speak for all four, so the top side's pen draws the whole
  // outline in one call. Otherwise each side needs its own line and pen.
  if (CellBordersUniform(cell.def)) {
    const hostabi::PenRecord pen = SidePen(cell, hostabi::kSideTop);
    const hostabi::PainterRect area = PainterRectOf(r.left, r.top, Width(r), Height(r));
    painter->RectangleOutline(&pen, &area);
    return;
  }
  const POINT leftTop{r.left, r.top};
  const POINT rightTop{r.right, r.top};
  const POINT rightBottom{r.right, r.bottom};
  const POINT leftBottom{r.left, r.bottom};
  // The one pen record is filled anew before each line. The order decides the corners: where two
  // sides meet, the one drawn later covers the earlier, so the right side comes out on top at both
  // its ends.
  hostabi::PenRecord pen = SidePen(cell, hostabi::kSideTop);
  painter->Line(&pen, leftTop, rightTop);
  pen = SidePen(cell, hostabi::kSideBottom);
  painter->Line(&pen, rightBottom, leftBottom);
  pen = SidePen(cell, hostabi::kSideLeft);
  painter->Line(&pen, leftBottom, leftTop);
  pen = SidePen(cell, hostabi::kSideRight);
  painter->Line(&pen, rightBottom, rightTop);
}

// The plain text of a cell's nodes: empty texts skipped, a lone line feed
// of the first or the last node skipped, every other line feed written as
// a carriage return and a line feed.
bool AppendPlainText(const CDynArrayOf<CLayoutNode*>& nodes, CPlainString* out) {
  const int32_t count = nodes.Count();
  for (int32_t i = 0; i < count; ++i) {
    const char16_t* text = nodes[i]->GetText();
    if (text == nullptr || text[0] == 0) continue;
    // Only a text that is exactly one line feed is skipped, and only at the ends. Nodes "\n", "a",
    // "\n", "b\n" give "a", CR LF, "b", CR LF: the first is dropped, while the third stays because
    // it lies in the middle.
    if (text[0] == u'\n' && text[1] == 0 && (i == 0 || i == count - 1)) continue;
    for (const char16_t* c = text; *c != 0; ++c) {
      // The carriage return goes out first and the line feed follows through the common append
      // below. On a failure the text written so far stays in out, and GetText still uses it.
      if (*c == u'\n' && !out->AppendChar(u'\r')) return false;
      if (!out->AppendChar(*c)) return false;
    }
  }
  return true;
}

}  // namespace

TableCell::~TableCell() {
  // Gives back the one reference per node that AddNode took over from its caller.
  for (CLayoutNode* node : nodes) node->Release();
}

CTableRowNode* CTableRowNode::New(CLayoutNodeList* owner) { return new (std::nothrow) CTableRowNode(owner); }

CTableRowNode::~CTableRowNode() {
  // The row owns its cells through plain pointers; deleting a cell in turn releases its nodes.
  for (TableCell* cell : m_cells) delete cell;
}

void* CTableRowNode::DeletingDestructor(uint32_t flags) {
  // The destructor is run by hand so that destroying and freeing stay separate steps. When bit 0
  // is set the answer is only an address, since the memory behind it has been freed.
  this->~CTableRowNode();
  if (flags & 1) ::operator delete(this);
  return this;
}

// ---- filling ----------------------------------------------------------------------

TableCell* CTableRowNode::CellAt(int32_t index) {
  // Fills every gap up to the index: asking an empty row for index 2 makes cells 0, 1 and 2.
  // AddNode and ApplyDefinition hold the lock while calling this.
  if (index < 0) return nullptr;
  while (m_cells.Count() <= index) {
    TableCell* cell = new (std::nothrow) TableCell;
    if (cell == nullptr) return nullptr;
    // Until the append succeeds nothing else owns the new cell, so it must be deleted here on
    // failure.
    if (!AppendGrowing(m_cells, cell)) {
      delete cell;
      return nullptr;
    }
    const int32_t created = m_cells.Count() - 1;
    // Cell 0 has no cell before it, so a pattern stays pending while that one is made. With
    // pattern 5 pending, making cell 1 stores 5 in cell 0; the reset to -1 keeps further cells of
    // the same loop from passing it on again.
    if (created > 0 && m_pendingPattern != -1) {
      m_cells[created - 1]->definition.pendingPattern = m_pendingPattern;
      m_pendingPattern = -1;
    }
  }
  return m_cells[index];
}

bool CTableRowNode::AddNode(CLayoutNode* node) {
  if (node == nullptr) return false;
  std::lock_guard lock(m_lock);
  // Cells are made only when content arrives, because EndCell merely moves the index. Trailing
  // cells without content therefore do not exist until ApplyDefinition names them.
  TableCell* cell = CellAt(m_cellIndex);
  return cell != nullptr && AppendGrowing(cell->nodes, node);
}

void CTableRowNode::EndCell() {
  // Stops at the largest index, since signed overflow is undefined. The content flag is set even
  // if the cell got no node, so a row of blank cells does not count as empty.
  if (m_cellIndex < INT32_MAX) ++m_cellIndex;
  m_hasContent = true;
}

void CTableRowNode::EndCellAt(int32_t index) {
  // A negative index is taken as the first cell.
  m_cellIndex = std::max(index, 0);
  m_hasContent = true;
}

bool CTableRowNode::ApplyDefinition(const TableRowDef& row, std::span<const TableCellDef> cells,
                                    RtfColorTableView colors) {
  std::lock_guard lock(m_lock);
  m_row = row;
  // A pattern still pending belongs to the cell its word appeared in.
  if (m_pendingPattern != -1 && m_cellIndex < m_cells.Count()) {
    m_cells[m_cellIndex]->definition.pendingPattern = m_pendingPattern;
    m_pendingPattern = -1;
  }
  // Checked before the cast, which could otherwise turn a huge size into a negative count.
  if (cells.size() > static_cast<size_t>(INT32_MAX)) return false;
  const int32_t count = static_cast<int32_t>(cells.size());
  // Asking for the last cell makes all the missing ones, so the loop can index m_cells without a
  // test. Cells beyond the given definitions keep the width and definition they had.
  if (count > 0 && CellAt(count - 1) == nullptr) return false;
  // Widths are differences of right edges measured against the furthest edge so far. Edges 1000,
  // 3000, 2500, 4000 give widths 1000, 2000, 0, 1000. The first width counts from 0 and not from
  // the row's left edge; ContentWidthTwips and CellRectangles take that edge off later.
  int64_t previousEdge = 0;
  for (int32_t i = 0; i < count; ++i) {
    TableCell& cell = *m_cells[i];
    ResolvedCellDef resolved;
    resolved.def = cells[static_cast<size_t>(i)];
    // A pattern kept on the cell outranks the background index of the definition. It has to be put
    // in before the colours are resolved from that index.
    if (cell.definition.pendingPattern != -1) resolved.def.backgroundIndex = cell.definition.pendingPattern;
    // The previous cell's definition was stored by the round before, so the cells must be handled
    // from left to right.
    ResolveCellColors(resolved, i > 0 ? &m_cells[i - 1]->definition.def : nullptr, colors);
    cell.definition.def = resolved.def;
    cell.definition.backgroundColor = static_cast<COLORREF>(resolved.background);
    cell.definition.foregroundColor = static_cast<COLORREF>(resolved.foreground);
    cell.definition.pendingPattern = -1;
    const int64_t edge = cells[static_cast<size_t>(i)].rightEdge;
    cell.width = Clamped(std::max<int64_t>(edge - previousEdge, 0));
    previousEdge = std::max(previousEdge, edge);
  }
  return true;
}

bool CTableRowNode::HoldsNoContent() const {
  if (m_hasContent) return false;
  // Cells may exist without nodes, as ApplyDefinition makes them too, so the number of cells
  // proves nothing.
  for (const TableCell* cell : m_cells) {
    if (cell->nodes.Count() > 0) return false;
  }
  return true;
}

// ---- geometry ---------------------------------------------------------------------

const TableCell* CTableRowNode::Cell(int32_t index) const {
  TableCell* const* cell = m_cells.AtOrNull(index);
  return cell != nullptr ? *cell : nullptr;
}

int32_t CTableRowNode::ContentWidthTwips(int32_t index) const {
  const TableCell* cell = Cell(index);
  if (cell == nullptr) return 0;
  // For the first cell of width 3000 with a left edge of -100 and a gap of 108, the content gets
  // 3000 + 100 - 216 = 2884 twips. The paddings count only when there is no gap.
  int64_t width = cell->width;
  if (index == 0) width -= m_row.leftEdge;
  if (width <= 0) return 0;
  if (m_row.gap > 0) {
    width -= 2 * int64_t{m_row.gap};
  } else {
    width -= int64_t{m_row.padLeft} + m_row.padRight;
  }
  return Clamped(std::max<int64_t>(width, 0));
}

void CTableRowNode::CellRectangles(hostabi::IGraphicsContext* context, CDynArrayOf<TableCellRects>* rects) const {
  if (rects == nullptr) return;
  std::lock_guard lock(m_lock);
  // Cleared before the early returns, so a caller finds an empty list and not old rectangles when
  // there is no context, no cell or no memory.
  rects->RemoveAll();
  if (context == nullptr || m_cells.Count() == 0) return;
  if (!rects->ReserveMore(m_cells.Count())) return;
  // The second argument of the conversions is 0 for heights and 1 for widths throughout this code.
  const int32_t height = context->TwipsToDevice(HeightTwipsLocked(), 0);
  const int32_t inset = context->TwipsToDevice(m_row.gap > 0 ? m_row.gap : m_row.padLeft, 1);
  const int32_t below =
      context->TwipsToDevice(Clamped(int64_t{m_row.borders[kTableSideTop].width} + m_row.padTop), 0);
  // A row that starts left of the margin is drawn from 0. Its first cell still gets the extra
  // width, because the negative left edge is subtracted below.
  int64_t x = std::max(context->TwipsToDevice(m_row.leftEdge, 1), 0);
  for (int32_t i = 0; i < m_cells.Count(); ++i) {
    int64_t widthTwips = m_cells[i]->width;
    if (i == 0) widthTwips = std::max<int64_t>(widthTwips - m_row.leftEdge, 0);
    // Each right edge becomes the next cell's left edge, so neighbours meet without a gap even
    // when the conversion rounds.
    const int64_t right = x + context->TwipsToDevice(Clamped(widthTwips), 1);
    TableCellRects r;
    r.cell = RECT{Clamped(x), 0, Clamped(right), height};
    const int64_t contentLeft = x + inset;
    r.content = RECT{Clamped(contentLeft), below,
                     Clamped(contentLeft + context->TwipsToDevice(ContentWidthTwips(i), 1)), height};
    rects->Append(r);
    x = right;
  }
}

int32_t CTableRowNode::HeightTwips() const {
  std::lock_guard lock(m_lock);
  return HeightTwipsLocked();
}

int32_t CTableRowNode::HeightTwipsLocked() const {
  // A negative height is exact: -400 gives 400 twips whatever the cells hold. A positive one is a
  // minimum: height 300 with content 500 and frame 40 gives 540.
  if (m_empty) return 0;
  if (m_row.height < 0) return Clamped(-int64_t{m_row.height});
  const int64_t frame = int64_t{m_row.padTop} + m_row.padBottom + m_row.borders[kTableSideTop].width +
                        m_row.borders[kTableSideBottom].width;
  int64_t height = m_row.height;
  for (const TableCell* cell : m_cells) {
    hostabi::IGraphicsContext* context = cell->lines.Context();
    int64_t content = 0;
    // A cell that was not laid out has no context and adds only the frame. The others are
    // converted with the context they were laid out on, which need not be the one asking.
    if (context != nullptr) {
      // Takes off the shift that PrepareLocked added to the line tops, so that centring a cell
      // does not make the row higher.
      const int32_t device = Clamped(int64_t{cell->lines.GetContentHeight()} - cell->centringShift);
      content = context->DeviceToTwips(device, 0);
    }
    height = std::max(height, content + frame);
  }
  return Clamped(std::max<int64_t>(height, 0));
}

// ---- layout -----------------------------------------------------------------------

void CTableRowNode::Prepare(hostabi::IGraphicsContext* context, int32_t, int32_t, int32_t) {
  // The width and place handed in are not used, as the row's own definition fixes where its cells
  // lie.
  std::lock_guard lock(m_lock);
  PrepareLocked(context);
}

void CTableRowNode::PrepareLocked(hostabi::IGraphicsContext* context) {
  if (context == nullptr) return;
  CDynArrayOf<TableCellRects> rects;
  // The cells' origins do not depend on their heights: lay them out first.
  CellRectangles(context, &rects);
  for (int32_t i = 0; i < m_cells.Count() && i < rects.Count(); ++i) {
    TableCell& cell = *m_cells[i];
    // Reset together with the new layout; a shift left from the last one would make
    // HeightTwipsLocked come out too small.
    cell.centringShift = 0;
    cell.lines.SetOrigin(rects[i].content.left, rects[i].content.top);
    cell.lines.LayOut(cell.nodes, context, Clamped(Width(rects[i].content)));
  }
  // Centred cells move down by half of what their content leaves free.
  const int64_t rowHeight = context->TwipsToDevice(HeightTwipsLocked(), 0);
  const int64_t frame = context->TwipsToDevice(
      Clamped(int64_t{m_row.padTop} + m_row.padBottom + m_row.borders[kTableSideTop].width +
              m_row.borders[kTableSideBottom].width),
      0);
  for (TableCell* cell : m_cells) {
    if (cell->definition.def.verticalAlign != kTableAlignCentre) continue;
    // With a row height of 100, content of 40 and a frame of 10, the lines move down by 25.
    // Content that fills the row gives 0 or less and stays at the top.
    const int64_t shift = (rowHeight - cell->lines.GetContentHeight() - frame) / 2;
    if (shift <= 0) continue;
    cell->centringShift = Clamped(shift);
    for (int32_t l = 0; l < cell->lines.LineCount(); ++l) {
      CLayoutLine* line = cell->lines.Line(l);
      line->top = Clamped(int64_t{line->top} + shift);
    }
  }
}

void CTableRowNode::EnsurePreparedFor(hostabi::IGraphicsContext* context) {
  if (context == nullptr) return;
  CDynArrayOf<TableCellRects> rects;
  CellRectangles(context, &rects);
  for (int32_t i = 0; i < m_cells.Count() && i < rects.Count(); ++i) {
    const CLineList& lines = m_cells[i]->lines;
    // One cell that does not match is enough to lay out the whole row, since the row height and
    // the centring depend on all cells. The width is compared in the form in which PrepareLocked
    // hands it to LayOut.
    if (lines.Context() == nullptr || context->IsSameDevice(lines.Context()) == 0 ||
        lines.Width() != Clamped(Width(rects[i].content))) {
      PrepareLocked(context);
      return;
    }
  }
}

int32_t CTableRowNode::Layout(const LineContext* line, NodeSize* size, int32_t* placed) {
  std::lock_guard lock(m_lock);
  hostabi::IGraphicsContext* context = line != nullptr ? line->context : nullptr;
  int32_t width = 0;
  int32_t height = 0;
  if (context != nullptr) {
    // The cells end at the furthest right edge (a last edge that does not
    // grow gives its cell no width, not the row).
    int32_t lastEdge = 0;
    // Edges 3000 and 2500 make the row 3000 twips wide, the same rule by which ApplyDefinition
    // gives the second cell no width.
    for (const TableCell* cell : m_cells) lastEdge = std::max(lastEdge, cell->definition.def.rightEdge);
    width = std::max(context->TwipsToDevice(lastEdge, 1), 0);
    height = std::max(context->TwipsToDevice(HeightTwipsLocked(), 0), 0);
  }
  if (size != nullptr) *size = NodeSize{width, height, 0};
  // The row is placed as a whole, never in parts, so its full length is reported.
  if (placed != nullptr) *placed = GetLength(0, -1);
  // A row always ends its line; one wider than the room left is placed anyway.
  return line != nullptr && width > line->remaining ? kLayoutSplitLineFull : kLayoutEndsLine;
}

// ---- drawing and elements ---------------------------------------------------------

void CTableRowNode::Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t, int32_t) {
  if (context == nullptr || rect == nullptr) return;
  std::lock_guard lock(m_lock);
  EnsurePreparedFor(context);
  hostabi::IHostPainter* painter = context->GetPainter();
  CDynArrayOf<TableCellRects> rects;
  // Taken only after EnsurePreparedFor, because a new layout can change the row height and with it
  // every rectangle.
  CellRectangles(context, &rects);
  for (int32_t i = 0; i < rects.Count(); ++i) {
    const TableCell& cell = *m_cells[i];
    const RECT box = MovedRect(rects[i].cell, rect->left, rect->top);
    // Without a painter the frames are left out, but the content is still walked.
    if (painter != nullptr) DrawCellFrame(painter, cell.definition, box);
    const RECT content = MovedRect(rects[i].content, rect->left, rect->top);
    CDrawVisitor draw(context, content.left, content.top, content.bottom);
    cell.lines.Walk(&draw, 0);
  }
}

void CTableRowNode::AddInnerElements(hostabi::IGraphicsContext* context,
                                     CDynArrayOf<hostabi::ILayoutElement*>* elements, int32_t x, int32_t y) {
  if (context == nullptr || elements == nullptr) return;
  std::lock_guard lock(m_lock);
  EnsurePreparedFor(context);
  CDynArrayOf<TableCellRects> rects;
  CellRectangles(context, &rects);
  for (int32_t i = 0; i < rects.Count(); ++i) {
    const TableCell& cell = *m_cells[i];
    if (CRtfBoxElement* box = CRtfBoxElement::New(this, cell.definition, MovedRect(rects[i].cell, x, y))) {
      // This reference goes to the list together with the box, and is given back if the list
      // cannot grow. The cell's content is added even when its box could not be made.
      box->AddRef();
      if (!AppendGrowing<hostabi::ILayoutElement*>(*elements, box)) box->Release();
    }
    // The cell's lines carry the content's place inside the row as their
    // origin; the walk adds only the row's place.
    CElementVisitor visitor(elements, context, x, y, 0);
    cell.lines.Walk(&visitor, 0);
  }
}

int32_t CTableRowNode::WalkInner(ILineVisitor* visitor, int32_t descend) {
  if (visitor == nullptr) return 1;
  std::lock_guard lock(m_lock);
  // A visitor without a context walks the lines as they are.
  EnsurePreparedFor(visitor->Context());
  for (const TableCell* cell : m_cells) {
    // A 0 from one cell ends the walk for the cells after it too, and is passed on to the caller.
    if (cell->lines.Walk(visitor, descend) == 0) return 0;
  }
  return 1;
}

// ---- text -------------------------------------------------------------------------

int32_t CTableRowNode::GetLength(int32_t, int32_t) {
  int64_t length = 0;
  for (const TableCell* cell : m_cells) {
    // A negative node length counts as 0. Nodes of 3 and 4 positions give 7, and a row without
    // content still takes up 1.
    for (CLayoutNode* node : cell->nodes) length += std::max(node->GetLength(0, -1), 0);
  }
  return Clamped(std::max<int64_t>(length, 1));
}

CLayoutNode* CTableRowNode::CopyPart(int32_t, int32_t) {
  // The row is not cloned, so a later change to it shows in every place that holds it.
  AddRef();
  return this;
}

const char16_t* CTableRowNode::GetText() {
  std::lock_guard lock(m_lock);
  CPlainString text;
  for (const TableCell* cell : m_cells) {
    if (!AppendPlainText(cell->nodes, &text)) break;
  }
  // The answer points into this member, so it lasts only until the next GetText call or the end of
  // the row. Cells "a" and "b" give "ab", with no separator.
  m_plainText = std::move(text);
  return m_plainText.CStr();
}

}  // namespace vl
