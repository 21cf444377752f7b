// The definitions the table sink collects for one RTF table row: the row's
// own words and one record per cell. They are handed to the layout when the
// row ends, where the cells' borders, backgrounds and paddings are drawn and
// measured. Lengths are twips as the document gives them; colours are
// indexes into the document's colour table until they are resolved.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

// Sides in the order the definitions keep them.
enum TableSide : int32_t {
  kTableSideTop = 0,
  kTableSideLeft = 1,
  kTableSideBottom = 2,
  kTableSideRight = 3,
};

// One border: five words.
struct TableBorderDef {
  int32_t width = 0;        // \brdrw
  int32_t style = 1;        // TableBorderStyle
  int32_t spacing = 0;      // \brsp
  int32_t colorIndex = -1;  // \brdrcf, -1 none
  int32_t color = 0;        // the resolved colour (COLORREF, -1 none)

  bool operator==(const TableBorderDef&) const = default;
};
static_assert(sizeof(TableBorderDef) == 5 * 4);

// Vertical alignments of a cell's content.
enum TableCellAlign : int32_t {
  kTableAlignTop = 0,     // \clvertalt
  kTableAlignCentre = 1,  // \clvertalc
  kTableAlignBottom = 2,  // \clvertalb
};

// One cell of a row definition: thirty 32-bit words.
struct TableCellDef {
  TableBorderDef borders[4];    // words 0-19, by TableSide
  int32_t verticalAlign = kTableAlignTop;  // word 20
  int32_t patternCode = 0;      // word 21, \clbg... (TablePatternCodeOf)
  int32_t backgroundIndex = -1; // word 22, \clcbpat, -1 none
  int32_t foregroundIndex = -1; // word 23, \clcfpat, -1 none
  int32_t rightEdge = 0;        // word 24, \cellx
  int32_t shading = 0;          // word 25, \clshdng, hundredths of a percent
  int32_t padLeft = 0;          // words 26-29, \clpadl \clpadt \clpadr \clpadb
  int32_t padTop = 0;
  int32_t padRight = 0;
  int32_t padBottom = 0;

  bool operator==(const TableCellDef&) const = default;
};
static_assert(sizeof(TableCellDef) == 30 * 4, "a cell definition is 30 words");
static_assert(offsetof(TableCellDef, borders[kTableSideLeft]) == 5 * 4);
static_assert(offsetof(TableCellDef, borders[kTableSideRight]) == 15 * 4);
static_assert(offsetof(TableCellDef, verticalAlign) == 20 * 4);
static_assert(offsetof(TableCellDef, backgroundIndex) == 22 * 4);
static_assert(offsetof(TableCellDef, rightEdge) == 24 * 4);
static_assert(offsetof(TableCellDef, padLeft) == 26 * 4);

// The row's own words.
struct TableRowDef {
  int32_t gap = 0;              // \trgaph
  TableBorderDef borders[5];    // \trbrdrt \trbrdrl \trbrdrb \trbrdrr by TableSide, then a fifth
  int32_t patternCode = 0;      // \trbg...
  int32_t backgroundIndex = -1; // \trcbpat, -1 none
  int32_t foregroundIndex = -1; // \trcfpat, -1 none
  int32_t padLeft = 0;          // \trpaddl \trpaddt \trpaddr \trpaddb
  int32_t padTop = 0;
  int32_t padRight = 0;
  int32_t padBottom = 0;
  int32_t height = 0;           // \trrh: negative is an exact height
  int32_t leftEdge = 0;         // \trleft

  bool operator==(const TableRowDef&) const = default;
};

}  // namespace vl
