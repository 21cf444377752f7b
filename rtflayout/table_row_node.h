// CTableRowNode: one RTF table row as a single layout node. The row holds
// its cells; each cell holds the nodes of its content and lays them out
// into a line list of its own, inside the rectangle the row gives it. To
// the line builder the row is one item that always ends its line; it draws
// its cells' backgrounds, borders and content, and hands out a box element
// per cell followed by the elements of the cell's content.
//
// How the layout sink fills a row, in this order:
//   CTableRowNode* row = CTableRowNode::New(list);  // when a row starts
//   row->AddNode(node);         // content, to the current cell (index 0 first)
//   row->EndCell();             // the next content goes to the next cell
//   row->SetPendingPattern(n);  // a cell background colour index (\cbpat)
//   row->SetCentred();          // the row is centred
//   row->ApplyDefinition(rowDef, cellDefs, colors);  // when the row ends
// and row->MarkEmpty() for a row that received nothing.
//
// Geometry. Widths and heights of the definition are twips; rectangles are
// device units of the context asked, relative to the row's top-left corner.
// All sums of definition values are taken in 64 bits and saturated, so no
// RTF value, however large, overflows; a cell whose right edge does not
// grow past the previous one's is 0 wide.
//
// Cell lines are laid out on one context at a time. Drawing, element
// making and searching through lines of another device than the asking
// context (left by a layout on another device, for fitting or a content
// height) lay the cells out again on the asking context first. A row may be
// shared by several documents (a copy of a range shares it), so its cell
// lines are guarded by the row's own lock.
#pragma once
#include <cstdint>
#include <mutex>
#include <span>

#include "foundation/dyn_array.h"
#include "foundation/plain_string.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_list.h"
#include "rtflayout/table_cell_colors.h"
#include "rtflayout/table_cell_def.h"
#include "rtflayout/table_definitions.h"

namespace vl {

// One cell of a row: its width, the nodes of its content (one reference
// each), its definition with resolved colours, and its laid-out lines.
struct TableCell {
  TableCell() = default;
  ~TableCell();
  TableCell(const TableCell&) = delete;
  TableCell& operator=(const TableCell&) = delete;

  int32_t width = 0;  // twips, never below 0
  CDynArrayOf<CLayoutNode*> nodes{1};
  TableCellDefinition definition;
  CLineList lines;
  int32_t centringShift = 0;  // device units the lines were moved down
};

// A cell's rectangle and the rectangle its content is laid out in.
struct TableCellRects {
  RECT cell;
  RECT content;
};

class CTableRowNode final : public CLayoutNode {
 public:
  // A new, empty row with one reference for the caller; null when memory
  // is short.
  static CTableRowNode* New(CLayoutNodeList* owner);

  // ---- filling (the layout sink) ----

  // Appends the node to the current cell, creating the cells up to it
  // first; takes over the caller's reference when it answers true. A cell
  // created while a background pattern is pending hands it to the cell
  // before it. False (the reference stays the caller's) when memory is
  // short.
  bool AddNode(CLayoutNode* node);
  // A cell ended: the following content goes to the next cell.
  void EndCell();
  // A cell ended with the row no longer current: the following content
  // goes to the cell at that index.
  void EndCellAt(int32_t index);
  // A background pattern colour index waiting for its cell (-1: none).
  void SetPendingPattern(int32_t pattern) { m_pendingPattern = pattern; }
  int32_t PendingPattern() const { return m_pendingPattern; }
  void SetCentred() { m_centred = true; }
  void MarkEmpty() { m_empty = true; }
  // Takes the row's definition and one definition per cell (creating the
  // cells it names), with colours resolved against the colour table, and
  // the cells' widths from their right edges. False when memory is short
  // (the cells made so far stay).
  bool ApplyDefinition(const TableRowDef& row, std::span<const TableCellDef> cells, RtfColorTableView colors);
  // The emptiness test: no cell ended and no cell holds a node.
  bool HoldsNoContent() const;

  // ---- geometry ----

  const TableRowDef& Definition() const { return m_row; }
  int32_t CellCount() const { return m_cells.Count(); }
  const TableCell* Cell(int32_t index) const;
  int32_t CurrentCell() const { return m_cellIndex; }
  bool IsCentred() const { return m_centred; }
  // The width the cell's content is laid out at, twips.
  int32_t ContentWidthTwips(int32_t index) const;
  // Both rectangles of every cell, in order (empty when the row has no
  // cell).
  void CellRectangles(hostabi::IGraphicsContext* context, CDynArrayOf<TableCellRects>* rects) const;
  // The row's height in twips, from the cells as last laid out.
  int32_t HeightTwips() const;

  // ---- the node ----

  void* DeletingDestructor(uint32_t flags) override;
  int32_t Layout(const LineContext* context, NodeSize* size, int32_t* placed) override;
  void Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t start, int32_t count) override;
  // The positions of every cell's content, at least 1, whatever part is asked.
  int32_t GetLength(int32_t start, int32_t count) override;
  // The row shares itself: another reference to this node.
  CLayoutNode* CopyPart(int32_t skipFront, int32_t cutBack) override;
  void AddInnerElements(hostabi::IGraphicsContext* context, CDynArrayOf<hostabi::ILayoutElement*>* elements,
                        int32_t x, int32_t y) override;
  // Lays every cell out on the context at its content width, then centres
  // the lines of cells aligned to the centre.
  void Prepare(hostabi::IGraphicsContext* context, int32_t width, int32_t x, int32_t y) override;
  uint16_t GetAlignment() override { return m_centred ? 3 : 1; }
  int32_t WalkInner(ILineVisitor* visitor, int32_t descend) override;
  // The cells' plain texts run together.
  const char16_t* GetText() override;

 private:
  explicit CTableRowNode(CLayoutNodeList* owner) : CLayoutNode(owner) {}
  ~CTableRowNode();

  // The cell at the index, created with every cell before it when needed;
  // null when memory is short or the index is negative.
  TableCell* CellAt(int32_t index);
  void PrepareLocked(hostabi::IGraphicsContext* context);
  // Lays the cells out again when their lines are not of the context's
  // device or not at the widths the context gives.
  void EnsurePreparedFor(hostabi::IGraphicsContext* context);
  int32_t HeightTwipsLocked() const;

  TableRowDef m_row;
  CDynArrayOf<TableCell*> m_cells{1};
  bool m_centred = false;
  int32_t m_cellIndex = 0;
  int32_t m_pendingPattern = -1;
  bool m_empty = false;
  bool m_hasContent = false;
  CPlainString m_plainText;
  mutable std::recursive_mutex m_lock;
};

}  // namespace vl
