// The web engine's values in the painter's terms: ARGB colours as COLORREF,
// engine stroke styles as pen styles, and engine floats as integers.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace vl {

// The COLORREF that stands for "no colour".
inline constexpr COLORREF kNoColor = 0xFF000000u;

// 0xAARRGGBB -> 0x00BBGGRR; an alpha of 0 gives kNoColor.
constexpr COLORREF ArgbToColorRef(uint32_t argb) {
  if ((argb >> 24) == 0) return kNoColor;
  return ((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu);
}

// Neither kNoColor nor 0xFFFFFFFF.
constexpr bool IsValidColor(COLORREF color) { return color != kNoColor && color != 0xFFFFFFFFu; }

// Engine style 0 (none) -> pen style 6, 1 -> 0 (solid), 2 -> 2, 3 -> 1, others -> 0.
constexpr uint32_t PenStyleFromEngine(uint32_t style) {
  switch (style) {
    case 0:
      return 6;
    case 2:
      return 2;
    case 3:
      return 1;
    default:
      return 0;
  }
}

// Truncation toward zero that is defined for every input: NaN gives 0,
// values beyond int32 (infinities included) the nearest limit.
int32_t TruncateToInt32(double value);

}  // namespace vl
