/*
 * Turns the colour indexes of one cell definition into COLORREF values, with -1 for no colour. The
 * left border first takes over the neighbour's right index, then the borders, background and
 * foreground are resolved in turn.
 */
#include "rtflayout/table_cell_colors.h"

#include "platform/win_types.h"
#include "rtflayout/color_shading.h"

namespace vl {
namespace {

void ResolveBorder(TableBorderDef& border, RtfColorTableView colors) {
  if (border.colorIndex > 0 || border.colorIndex < -1)
    border.color = TableColorAt(colors, border.colorIndex);
}

int32_t ResolvePattern(int32_t index, RtfColorTableView colors) {
  return index == -1 ? -1 : TableColorAt(colors, index);
}

}  // namespace

int32_t TableColorAt(RtfColorTableView colors, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= colors.size()) return -1;
  const uint32_t rgb = colors[static_cast<size_t>(index)];
  // Table entries keep red in the high byte and COLORREF keeps it in the low one: 0xFF8000 becomes
  // 0x000080FF.
  return static_cast<int32_t>(RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8),
                                  static_cast<BYTE>(rgb)));
}

void ResolveCellColors(ResolvedCellDef& cell, const TableCellDef* previous, RtfColorTableView colors) {
  TableCellDef& def = cell.def;
  // Has to come before the loop below, or the left side would carry the shared index with the
  // colour of its old one.
  if (previous != nullptr) {
    const int32_t shared = previous->borders[kTableSideRight].colorIndex;
    if (shared != -1 && shared != def.borders[kTableSideLeft].colorIndex)
      def.borders[kTableSideLeft].colorIndex = shared;
  }
  for (TableBorderDef& border : def.borders) ResolveBorder(border, colors);
  cell.background = ResolvePattern(def.backgroundIndex, colors);
  if (cell.background != -1)
    cell.background = static_cast<int32_t>(ShadeColor(static_cast<COLORREF>(cell.background), def.shading));
  cell.foreground = ResolvePattern(def.foregroundIndex, colors);
}

}  // namespace vl
