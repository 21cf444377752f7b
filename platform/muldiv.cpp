#include "platform/muldiv.h"

namespace vl {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
  if (denominator == 0) return -1;
  int64_t product = static_cast<int64_t>(number) * numerator;  // fits: |product| <= 2^62
  int64_t divisor = denominator;
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Round half away from zero: move the dividend half a divisor away from
  // zero, then truncate toward zero.
  const int64_t half = divisor / 2;
  const int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  if (result > INT32_MAX || result < -static_cast<int64_t>(INT32_MAX)) return -1;
  return static_cast<int32_t>(result);
}

}  // namespace vl
