// Shading of a colour as RTF table cells use it: the colour keeps its hue
// and saturation and loses lightness in proportion to the shading.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace vl {

// Hue (degrees, 0 to 360), lightness and saturation (0 to 100).
struct HlsColor {
  double hue = 0;
  double lightness = 0;
  double saturation = 0;
};

HlsColor RgbToHls(COLORREF color);
// Each channel rounded to the nearest value.
COLORREF HlsToRgb(const HlsColor& hls);

// A colour shaded by `shading` hundredths of a percent: 0 or less leaves the
// colour, 10000 or more gives black, anything between multiplies its
// lightness by 1 - shading / 10000.
COLORREF ShadeColor(COLORREF color, int32_t shading);

}  // namespace vl
