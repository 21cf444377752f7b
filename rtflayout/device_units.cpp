/*
 * Converts lengths between twips and device units and scales by arbitrary fractions. Each
 * conversion turns away a zero divisor first, adds half the divisor to round, and passes its
 * quotient through SaturateToInt32.
 */
#include "rtflayout/device_units.h"

namespace vl {

int32_t SaturateToInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t TwipsToDeviceUnits(int32_t value, int32_t resolution) {
  if (resolution == 0) return 0;
  return SaturateToInt32((int64_t{value} * resolution + 720) / 1440);
}

int32_t DeviceUnitsToTwips(int32_t value, int32_t resolution) {
  if (resolution == 0) return 0;
  return SaturateToInt32((int64_t{value} * 1440 + resolution / 2) / resolution);
}

int32_t ScaleRounded(int32_t value, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return 0;
  int64_t product = int64_t{value} * numerator;  // |product| <= 2^62
  int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  const int64_t half = divisor / 2;
  // The half takes the product's sign because division truncates toward zero: -5 x 1 / 2 becomes
  // (-5 - 1) / 2 = -3.
  return SaturateToInt32(product >= 0 ? (product + half) / divisor : (product - half) / divisor);
}

}  // namespace vl
