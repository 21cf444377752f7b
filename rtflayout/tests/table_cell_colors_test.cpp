/*
 * Checks how a cell's colour indexes become colours and how shading darkens them. The table sink
 * supplies the cell definitions, and ResolveCellColors fills in background, foreground and border
 * colours from a colour table, looking at the previous cell for the left border. The shading tests
 * call ShadeColor and the conversion between RGB and hue, lightness and saturation directly.
 * Resolved colours are COLORREF values with red in the lowest byte, so the table's 0xFF0000
 * appears as 0x0000FF, and -1 stands for none.
 */
#include "rtflayout/table_cell_colors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtflayout/color_shading.h"
#include "rtflayout/tests/table_sink_test_util.h"

namespace vl {
namespace {

// The colour table of {\colortbl;\red255\green0\blue0;\red0\green0\blue255;}
// as the writer keeps it: 0xRRGGBB, entry 0 the automatic colour.
const uint32_t kColors[] = {0x000000, 0xFF0000, 0x0000FF};

// The cells of the row that `cells` defines ("\clcbpat1\cellx1000 ..."),
// resolved as a row resolves them, each with the previous cell.
std::vector<ResolvedCellDef> Resolved(const std::string& cells) {
  test::TableSinkFixture f;
  f.Words("\\trowd" + cells + "\\row");
  std::vector<ResolvedCellDef> resolved;
  // Anything but one finished row gives an empty result, which the callers catch by asserting the
  // size before they index.
  if (f.events.rows.size() != 1) return resolved;
  const std::vector<TableCellDef>& defs = f.events.rows[0].cells;
  for (size_t i = 0; i < defs.size(); ++i) {
    resolved.push_back({defs[i]});
    // The previous cell is passed as the sink stored it, before its own colours were resolved.
    ResolveCellColors(resolved.back(), i > 0 ? &defs[i - 1] : nullptr, kColors);
  }
  return resolved;
}

TEST(TableCellColors, Backgrounds) {
  struct Case {
    const char* words;
    int32_t background;
  };
  // The table has three entries, so index 3 is the first outside it. Shading counts in
  // ten-thousandths towards black: 5000 turns 255 into 127.5, rounded to 128 or 0x80. Above 10000
  // the result stays black, at 0 or below the colour is unchanged, and shading without a
  // background gives none.
  const Case cases[] = {
      {"", -1},
      {"\\clcbpat1", 0x0000FF},
      {"\\clcbpat2", 0xFF0000},
      {"\\clcbpat0", 0x000000},
      {"\\clcbpat9", -1},
      {"\\clcbpat3", -1},
      {"\\clcbpat-5", -1},
      {"\\clcbpat-2147483648", -1},
      {"\\clcbpat1\\clshdng5000", 0x000080},
      {"\\clcbpat1\\clshdng10000", 0},
      {"\\clcbpat1\\clshdng20000", 0},
      {"\\clcbpat1\\clshdng0", 0x0000FF},
      {"\\clcbpat1\\clshdng-300", 0x0000FF},
      {"\\clshdng5000", -1},
  };
  for (const Case& c : cases) {
    const std::vector<ResolvedCellDef> cells = Resolved(std::string(c.words) + "\\cellx1000");
    ASSERT_EQ(cells.size(), 1u) << c.words;
    EXPECT_EQ(cells[0].background, c.background) << c.words;
    EXPECT_EQ(cells[0].foreground, -1) << c.words;
    EXPECT_EQ(cells[0].pendingPattern, -1) << c.words;
  }
}

TEST(TableCellColors, ForegroundIsNotShaded) {
  const std::vector<ResolvedCellDef> cells =
      Resolved("\\clcfpat2\\clshdng5000\\cellx1000\\clcfpat7\\cellx2000\\clcfpat-3\\cellx3000");
  ASSERT_EQ(cells.size(), 3u);
  // Entry 2 is blue, 0xFF0000 as a COLORREF; a shading of 5000 would have halved it.
  EXPECT_EQ(cells[0].foreground, 0xFF0000);
  EXPECT_EQ(cells[1].foreground, -1);
  EXPECT_EQ(cells[2].foreground, -1);
}

TEST(TableCellColors, BorderColours) {
  struct Case {
    const char* words;
    int32_t color;
  };
  // Index 0 works differently from a background, where it gives entry 0: a border keeps the colour
  // it had. An index outside the table gives -1 instead.
  const Case cases[] = {
      {"", 0},                  // no colour index: the colour stays
      {"\\brdrcf0", 0},         // the automatic colour: the colour stays
      {"\\brdrcf1", 0x0000FF},
      {"\\brdrcf2", 0xFF0000},
      {"\\brdrcf3", -1},
      {"\\brdrcf-7", -1},
      {"\\brdrcf2147483647", -1},
  };
  for (const Case& c : cases) {
    const std::vector<ResolvedCellDef> cells = Resolved(std::string("\\clbrdrt\\brdrs") + c.words + "\\cellx1000");
    ASSERT_EQ(cells.size(), 1u) << c.words;
    EXPECT_EQ(cells[0].def.borders[kTableSideTop].color, c.color) << c.words;
  }
}

TEST(TableCellColors, ALeftBorderTakesThePreviousRightBorderColour) {
  struct Case {
    const char* second;  // the second cell's left border words
    int32_t index;
    int32_t color;
  };
  // The first cell's right border has index 2. The second cell's left border takes over both index
  // and colour, even when it names 1 itself.
  const Case cases[] = {
      {"\\clbrdrl\\brdrcf1", 2, 0xFF0000},  // differs: the previous right colour wins
      {"", 2, 0xFF0000},                    // none of its own
      {"\\clbrdrl\\brdrcf2", 2, 0xFF0000},  // the same already
  };
  for (const Case& c : cases) {
    const std::vector<ResolvedCellDef> cells =
        Resolved(std::string("\\clbrdrr\\brdrcf2\\cellx1000") + c.second + "\\cellx2000");
    ASSERT_EQ(cells.size(), 2u) << c.second;
    EXPECT_EQ(cells[1].def.borders[kTableSideLeft].colorIndex, c.index) << c.second;
    EXPECT_EQ(cells[1].def.borders[kTableSideLeft].color, c.color) << c.second;
  }
  // A previous right border without a colour index leaves the left one.
  const std::vector<ResolvedCellDef> cells = Resolved("\\cellx1000\\clbrdrl\\brdrcf1\\cellx2000");
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[1].def.borders[kTableSideLeft].colorIndex, 1);
  EXPECT_EQ(cells[1].def.borders[kTableSideLeft].color, 0x0000FF);
  // The first cell has no previous cell.
  EXPECT_EQ(cells[0].def.borders[kTableSideLeft].colorIndex, -1);
}

TEST(TableCellColors, AnEmptyColourTableGivesNoColours) {
  ResolvedCellDef cell;
  cell.def.backgroundIndex = 0;
  cell.def.foregroundIndex = 0;
  // Index 1 is used because 0 would leave the border colour as it was and not show the failed
  // lookup.
  cell.def.borders[kTableSideTop].colorIndex = 1;
  ResolveCellColors(cell, nullptr, {});
  EXPECT_EQ(cell.background, -1);
  EXPECT_EQ(cell.foreground, -1);
  EXPECT_EQ(cell.def.borders[kTableSideTop].color, -1);
}

TEST(ColorShading, HlsOfKnownColours) {
  struct Case {
    COLORREF color;
    double hue, lightness, saturation;
  };
  // Hue is in degrees, lightness and saturation in percent. Lightness is the mean of the largest
  // and smallest channel: for (255, 128, 128) that is 191.5 of 255, or 75.098. Greys have no hue
  // of their own and give 0.
  const Case cases[] = {
      {RGB(255, 0, 0), 0, 50, 100},       {RGB(0, 255, 0), 120, 50, 100}, {RGB(0, 0, 255), 240, 50, 100},
      {RGB(255, 255, 255), 0, 100, 0},    {RGB(0, 0, 0), 0, 0, 0},        {RGB(255, 0, 255), 300, 50, 100},
      {RGB(128, 128, 128), 0, 50.196, 0}, {RGB(255, 128, 128), 0, 75.098, 100},
  };
  for (const Case& c : cases) {
    const HlsColor hls = RgbToHls(c.color);
    EXPECT_NEAR(hls.hue, c.hue, 0.01) << std::hex << c.color;
    EXPECT_NEAR(hls.lightness, c.lightness, 0.01) << std::hex << c.color;
    EXPECT_NEAR(hls.saturation, c.saturation, 0.01) << std::hex << c.color;
  }
}

TEST(ColorShading, RoundTripsEveryCornerAndSomeMixes) {
  // The match is exact, so the model must keep enough precision for each channel to round back to
  // itself.
  for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                         RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255), RGB(18, 52, 86), RGB(200, 150, 100),
                         RGB(1, 2, 3), RGB(254, 253, 1)})
    EXPECT_EQ(HlsToRgb(RgbToHls(color)), color) << std::hex << color;
}

TEST(ColorShading, KeepsHueAndSaturationAndScalesLightness) {
  const COLORREF colors[] = {RGB(255, 0, 0), RGB(51, 102, 204), RGB(200, 180, 20), RGB(90, 90, 90)};
  for (COLORREF color : colors) {
    const HlsColor before = RgbToHls(color);
    // 5000 halves the lightness, hence the division by 2 in the last check.
    const HlsColor after = RgbToHls(ShadeColor(color, 5000));
    // Rounding to whole channel values moves the model by less than a unit.
    EXPECT_NEAR(after.hue, before.hue, 1.5) << std::hex << color;
    EXPECT_NEAR(after.saturation, before.saturation, 1.5) << std::hex << color;
    EXPECT_NEAR(after.lightness, before.lightness / 2, 0.5) << std::hex << color;
  }
  EXPECT_EQ(ShadeColor(RGB(255, 0, 0), 5000), RGB(128, 0, 0));
  // 255 * 0.75 is 191.25, rounded to 191; the 127.5 in the line before rounds up to 128.
  EXPECT_EQ(ShadeColor(RGB(255, 255, 255), 2500), RGB(191, 191, 191));
  EXPECT_EQ(ShadeColor(RGB(12, 34, 56), 10000), 0u);
  EXPECT_EQ(ShadeColor(RGB(12, 34, 56), 0), RGB(12, 34, 56));
}

}  // namespace
}  // namespace vl
