// Resolving the colours of a table cell's definition against the document's
// colour table: border colours, the background (shaded) and the foreground
// pattern colour become COLORREF values, -1 when there is none.
#pragma once
#include <cstdint>
#include <span>

#include "rtflayout/table_definitions.h"

namespace vl {

// The document's colour table, read only: entries 0xRRGGBB in order of
// definition (entry 0 is the automatic colour).
using RtfColorTableView = std::span<const uint32_t>;

// A cell definition as a row's cell keeps it.
struct ResolvedCellDef {
  TableCellDef def;
  int32_t background = -1;      // COLORREF of the background pattern colour, -1 none
  int32_t foreground = -1;      // COLORREF of the foreground pattern colour, -1 none
  int32_t pendingPattern = -1;  // a background pattern index waiting for the cell, -1 none
};

// The entry `index` of the table as a COLORREF; -1 for an index outside it.
int32_t TableColorAt(RtfColorTableView colors, int32_t index);

// Resolves the colours of cell.def in place, with the definition of the
// previous cell of the row (null for the first): a left border takes the
// previous cell's right border colour index when that is set and differs;
// border colour indexes above 0 become their entries (0 and -1 leave the
// colour as it is, other negative indexes give -1); the background pattern
// index, when set, becomes the background, shaded by the cell's shading;
// the foreground pattern index becomes the foreground.
void ResolveCellColors(ResolvedCellDef& cell, const TableCellDef* previous, RtfColorTableView colors);

}  // namespace vl
