// The definition of one table cell as the RTF table words describe it (its
// four borders, vertical alignment, background pattern and colours, right
// edge, shading and paddings), the copy a table cell keeps with its
// resolved colours, and the rule that gives each side of a cell the colour
// it is drawn in.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace vl {

// One border: width (twips), style (1 solid, 2 dashed, 3 dotted, 4
// dash-dotted), spacing, colour index (-1 none) and the resolved colour.
struct BorderRecord {
  int32_t width = 0;
  int32_t style = 1;
  int32_t spacing = 0;
  int32_t colorIndex = -1;
  COLORREF color = 0;
};
static_assert(sizeof(BorderRecord) == 20);

// The order of the border records in a cell definition.
enum CellBorder : int32_t { kCellBorderTop = 0, kCellBorderLeft = 1, kCellBorderBottom = 2, kCellBorderRight = 3 };

// 30 words, as the table words fill them.
struct TableCellDef {
  BorderRecord borders[4];             // 0-19: top, left, bottom, right
  int32_t verticalAlignment = 0;       // 20: 0 top, 1 centre, 2 bottom
  int32_t backgroundPattern = 0;       // 21
  int32_t backgroundColorIndex = -1;   // 22: -1 none
  int32_t foregroundColorIndex = -1;   // 23: -1 none
  int32_t rightEdge = 0;               // 24: twips
  int32_t shading = 0;                 // 25: hundredths of a percent
  int32_t paddings[4] = {0, 0, 0, 0};  // 26-29: left, top, right, bottom
};
static_assert(sizeof(TableCellDef) == 30 * 4);

// The copy a table cell keeps: the definition with its colours resolved
// against the document's colour table, and a pending background pattern.
struct TableCellDefinition {
  TableCellDef def;
  COLORREF backgroundColor = static_cast<COLORREF>(-1);
  COLORREF foregroundColor = static_cast<COLORREF>(-1);
  int32_t pendingPattern = -1;
};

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
const BorderRecord* CellSideBorder(const TableCellDefinition& cell, int32_t side);

}  // namespace vl
