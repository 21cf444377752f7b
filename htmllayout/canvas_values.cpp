/*
 * Checks the range before converting, because casting NaN or an out-of-range double to an integer
 * is undefined in C++.
 */
#include "htmllayout/canvas_values.h"

#include <cmath>

namespace vl {

int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace vl
