/*
 * Runs a table through MulDiv, which answers number * numerator / denominator rounded to the
 * nearest integer. The product may exceed 32 bits as long as the quotient fits.
 */
#include "platform/muldiv.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(MulDiv, RoundsHalfAwayFromZeroAndReportsOverflow) {
  // Results reach from -INT32_MAX to INT32_MAX. 46341 * 46341 = 2147488281 lies just above
  // 2147483647, so that row expects -1.
  const struct {
    // A result of -1 is ambiguous: -1 * 1 / 2 = -0.5 rounds to it, and a zero denominator or an
    // overflow is reported with it too.
    int32_t number, numerator, denominator, result;
  } cases[] = {
      {-96, 12, 72, -16},  // a 12-point font at 96 dpi
      {-96, 18, 72, -24},
      {1, 1, 2, 1},        // 0.5 -> 1
      {-1, 1, 2, -1},      // -0.5 -> -1
      {1, -1, 2, -1},
      {-1, -1, 2, 1},
      {3, 1, 2, 2},        // 1.5 -> 2
      {5, 1, 2, 3},        // 2.5 -> 3
      {-5, 1, 2, -3},
      {1, 1, -2, -1},
      {1, 1, 3, 0},        // 0.33 -> 0
      {2, 1, 3, 1},        // 0.67 -> 1
      {-2, 1, 3, -1},
      {0, 5, 7, 0},
      {10, 1440, 96, 150},
      {150, 96, 1440, 10},
      {7, 96, 1440, 0},    // 0.47 -> 0
      {8, 96, 1440, 1},    // 0.53 -> 1
      {1, 1, 0, -1},       // no divisor
      {0, 0, 0, -1},
      {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},  // the product needs 62 bits
      {INT32_MAX, 2, 1, -1},                          // too large
      {INT32_MIN, 1, 1, -1},                          // -2^31 is not answered
      {INT32_MIN, -1, 1, -1},
      {INT32_MIN, 1, -1, -1},
      {INT32_MIN, 1, 2, -1073741824},
      {-INT32_MAX, 1, 1, -INT32_MAX},
      {65536, 65536, 65536, 65536},
      {46341, 46341, 1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.result)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
}  // namespace vl
