// The display element of one table cell: a box over the cell's rectangle,
// filled with the cell's background and outlined side by side by the
// cell's side-colour rule.
#pragma once
#include <cstdint>

#include "rtflayout/rtf_element.h"
#include "rtflayout/table_cell_def.h"

namespace vl {

class CRtfBoxElement final : public CRtfElement, public hostabi::ILayoutBox {
 public:
  // A box over the cell's rectangle (in block coordinates), with a copy of
  // its definition; `row` (may be null) is the node the cell belongs to and
  // gets a reference. Count 0; null when memory is short.
  static CRtfBoxElement* New(CLayoutNode* row, const TableCellDefinition& cell, const RECT& rect);

  void* DeletingDestructor(uint32_t flags) override;
  hostabi::ILayoutBox* AsBox() override { return this; }
  // The cell's rectangle as it was given.
  void GetRect(RECT* rect) override;

  // -1 without a background pattern colour, else the resolved background
  // colour (a system-colour code resolved).
  COLORREF GetFillColor() override;
  // 1 when the four borders agree in width, style, spacing and colour index.
  int32_t IsUniform() override;
  // 1 when the side draws a line, else 0.
  int32_t GetBorderWidth(int32_t side) override;
  // The side's colour (a system-colour code resolved); -1 for no line.
  COLORREF GetBorderColor(int32_t side) override;
  int32_t GetShape() override { return 0; }

 private:
  CRtfBoxElement(const hostabi::LineItem& item, const TableCellDefinition& cell, const RECT& rect)
      : CRtfElement(item, LineGeometry{}, 0, 0), m_cell(cell), m_rect(rect) {}
  ~CRtfBoxElement() = default;

  TableCellDefinition m_cell;
  RECT m_rect;
};

}  // namespace vl
