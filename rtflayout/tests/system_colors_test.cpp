// The host's system-colour codes resolved to the system's colours.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "rtflayout/system_colors.h"

namespace vl {
namespace {

TEST(ResolveSystemColor, EveryCodeGivesItsSystemColour) {
  struct Row {
    COLORREF code;
    int index;
  };
  const Row rows[] = {
      {0xF1000000u, 20}, {0xF1800000u, 20}, {0xF2000000u, 15}, {0xF3000000u, 16}, {0xF3800000u, 21},
      {0xF4000000u, 18}, {0xF4800000u, 5},  {0xF5000000u, 13}, {0xF5800000u, 14}, {0xF6000000u, 8},
      {0xF6800000u, 0},  {0xF7000000u, 7},  {0xF7000001u, 4},  {0xF7800000u, 12}, {0xF7900001u, 24},
      {0xF7900002u, 23},
  };
  // The expected colour is asked of the system at run time, so the test holds under any colour
  // scheme.
  for (const Row& row : rows) EXPECT_EQ(ResolveSystemColor(row.code), GetSysColor(row.index)) << std::hex << row.code;
}

TEST(ResolveSystemColor, NoColourCodesAndPlainColours) {
  // No colour is reported as -1, which as a COLORREF is 0xFFFFFFFF.
  for (COLORREF none : {0xFBADC0DEu, 0xFF000000u, 0xFF000001u})
    EXPECT_EQ(ResolveSystemColor(none), static_cast<COLORREF>(-1)) << std::hex << none;
  // Codes must match exactly: 0xF4000001 is one off a known code and comes back unchanged, as does
  // 0xFFFFFFFF, the same value as no colour.
  for (COLORREF plain : {0x00FF0000u, 0u, 0x00FFFFFFu, 0xFFFFFFFFu, 0xF4000001u, 0xF7900000u})
    EXPECT_EQ(ResolveSystemColor(plain), plain) << std::hex << plain;
}

}  // namespace
}  // namespace vl
