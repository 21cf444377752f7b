// The copy of a table cell definition that a table cell keeps with its
// resolved colours, and the rule that gives each side of a cell the colour
// it is drawn in.
#pragma once
#include <cstdint>

#include "platform/win_types.h"
#include "rtflayout/table_definitions.h"

namespace vl {

// The copy a table cell keeps: the definition with its colours resolved
// against the document's colour table, and a pending background pattern.
struct TableCellDefinition {
  TableCellDef def;
  COLORREF backgroundColor = static_cast<COLORREF>(-1);
  COLORREF foregroundColor = static_cast<COLORREF>(-1);
  int32_t pendingPattern = -1;
};

// Whether the four borders agree in width, style, spacing and colour index.
bool CellBordersUniform(const TableCellDef& def);

// Whether the cell has a background pattern colour.
bool HasCellBackground(const TableCellDefinition& cell);

// The colour one side of a cell is drawn in (side as boxes number them: 0
// top, 1 right, 2 bottom, 3 left), before any system-colour code is
// resolved: the border's resolved colour when its colour index is above 0,
// else the cell's foreground pattern colour. When that is -1: black for a
// side with a border width; the background colour for a right or bottom
// side without border of a cell with a background; else -1 (no line).
COLORREF CellSideColor(const TableCellDefinition& cell, int32_t side);

// The border record of a side numbered as boxes number them, or null.
const TableBorderDef* CellSideBorder(const TableCellDefinition& cell, int32_t side);

}  // namespace vl
