// MulDiv: number * numerator / denominator with a 64-bit intermediate
// product, rounded half away from zero; -1 when the denominator is 0 or the
// result does not fit in 32 bits.
#pragma once

#include <cstdint>

namespace vl {

int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator);

}  // namespace vl
