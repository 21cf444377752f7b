#include "rtflayout/table_cell_def.h"

#include "hostabi/layout.h"

namespace vl {

bool HasCellBackground(const TableCellDefinition& cell) { return cell.def.backgroundColorIndex != -1; }

const BorderRecord* CellSideBorder(const TableCellDefinition& cell, int32_t side) {
  switch (side) {
    case hostabi::kSideTop: return &cell.def.borders[kCellBorderTop];
    case hostabi::kSideRight: return &cell.def.borders[kCellBorderRight];
    case hostabi::kSideBottom: return &cell.def.borders[kCellBorderBottom];
    case hostabi::kSideLeft: return &cell.def.borders[kCellBorderLeft];
    default: return nullptr;
  }
}

COLORREF CellSideColor(const TableCellDefinition& cell, int32_t side) {
  constexpr COLORREF kNone = static_cast<COLORREF>(-1);
  const BorderRecord* border = CellSideBorder(cell, side);
  if (border == nullptr) return kNone;
  const COLORREF color = border->colorIndex > 0 ? border->color : cell.foregroundColor;
  if (color != kNone) return color;
  if (border->width > 0) return 0;
  if ((side == hostabi::kSideRight || side == hostabi::kSideBottom) && HasCellBackground(cell))
    return cell.backgroundColor;
  return kNone;
}

}  // namespace vl
