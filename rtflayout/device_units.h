// Integer arithmetic of unit conversions: every product is taken in 64 bits
// and every result saturated to int32, so that no RTF value, however large,
// overflows on its way to device units.
#pragma once
#include <cstdint>

namespace vl {

int32_t SaturateToInt32(int64_t value);

// (value x resolution + 720) / 1440, truncated toward zero; 0 for a
// resolution of 0.
int32_t TwipsToDeviceUnits(int32_t value, int32_t resolution);
// (value x 1440 + resolution / 2) / resolution, truncated toward zero; 0
// for a resolution of 0.
int32_t DeviceUnitsToTwips(int32_t value, int32_t resolution);
// value x numerator / denominator rounded half away from zero, as MulDiv
// rounds, but saturated instead of -1 on overflow, and 0 for a denominator
// of 0.
int32_t ScaleRounded(int32_t value, int32_t numerator, int32_t denominator);

}  // namespace vl
