/*
 * Compares a cell's borders and picks the colour for one side by trying the border or foreground
 * colour, then black, then the background.
 */
#include "rtflayout/table_cell_def.h"

#include "hostabi/layout.h"

namespace vl {

namespace {

bool SameBorder(const TableBorderDef& a, const TableBorderDef& b) {
  return a.width == b.width && a.style == b.style && a.spacing == b.spacing && a.colorIndex == b.colorIndex;
}

}  // namespace

bool CellBordersUniform(const TableCellDef& def) {
  const TableBorderDef* b = def.borders;
  return SameBorder(b[0], b[1]) && SameBorder(b[0], b[2]) && SameBorder(b[0], b[3]);
}

bool HasCellBackground(const TableCellDefinition& cell) { return cell.def.backgroundIndex != -1; }

const TableBorderDef* CellSideBorder(const TableCellDefinition& cell, int32_t side) {
  // Boxes number right 1 and left 3 while TableSide has them the other way round, so side cannot
  // index borders directly.
  switch (side) {
    case hostabi::kSideTop: return &cell.def.borders[kTableSideTop];
    case hostabi::kSideRight: return &cell.def.borders[kTableSideRight];
    case hostabi::kSideBottom: return &cell.def.borders[kTableSideBottom];
    case hostabi::kSideLeft: return &cell.def.borders[kTableSideLeft];
    default: return nullptr;
  }
}

COLORREF CellSideColor(const TableCellDefinition& cell, int32_t side) {
  constexpr COLORREF kNone = static_cast<COLORREF>(-1);
  const TableBorderDef* border = CellSideBorder(cell, side);
  if (border == nullptr) return kNone;
  // A border index above 0 rules out the foreground even when its resolved colour is -1; the width
  // then decides, so width 15 gives 0, black, and width 0 goes on to the background test.
  const COLORREF color = border->colorIndex > 0 ? border->color : cell.foregroundColor;
  if (color != kNone) return color;
  if (border->width > 0) return 0;
  if ((side == hostabi::kSideRight || side == hostabi::kSideBottom) && HasCellBackground(cell))
    return cell.backgroundColor;
  return kNone;
}

}  // namespace vl
