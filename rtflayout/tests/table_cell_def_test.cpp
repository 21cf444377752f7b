// The colour each side of a table cell is drawn in.
#include <gtest/gtest.h>

#include "hostabi/layout.h"
#include "rtflayout/table_cell_def.h"

namespace vl {
namespace {

constexpr COLORREF kNone = static_cast<COLORREF>(-1);

TEST(CellSideColor, BordersForegroundAndBackground) {
  TableCellDefinition bare;
  for (int32_t side = 0; side < 4; ++side) EXPECT_EQ(CellSideColor(bare, side), kNone) << side;

  TableCellDefinition background;
  background.def.backgroundIndex = 2;
  background.backgroundColor = 0x00C0C0C0;
  EXPECT_EQ(CellSideColor(background, hostabi::kSideTop), kNone);
  EXPECT_EQ(CellSideColor(background, hostabi::kSideLeft), kNone);
  EXPECT_EQ(CellSideColor(background, hostabi::kSideRight), 0x00C0C0C0u);
  EXPECT_EQ(CellSideColor(background, hostabi::kSideBottom), 0x00C0C0C0u);

  TableCellDefinition bordered;
  bordered.def.borders[kTableSideTop] = TableBorderDef{15, 1, 0, 0, 0x123456};  // index 0: not a colour
  bordered.def.borders[kTableSideLeft] = TableBorderDef{15, 1, 0, 3, 0x0000FF};
  bordered.def.borders[kTableSideRight] = TableBorderDef{0, 1, 0, 3, 0x00FF00};
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideTop), 0u);  // a width and no colour: black
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideLeft), 0x0000FFu);
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideRight), 0x00FF00u);
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideBottom), kNone);

  bordered.foregroundColor = 0x00ABCDEF;  // stands in for sides without a colour of their own
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideTop), 0x00ABCDEFu);
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideBottom), 0x00ABCDEFu);
  EXPECT_EQ(CellSideColor(bordered, hostabi::kSideLeft), 0x0000FFu);

  for (int32_t side : {-1, 4, INT32_MAX}) EXPECT_EQ(CellSideColor(bordered, side), kNone) << side;
}

}  // namespace
}  // namespace vl
