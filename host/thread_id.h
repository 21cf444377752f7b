// The id of the calling thread, as the component records it (u32).
#pragma once
#include <cstdint>

namespace vl {

uint32_t CurrentThreadId();

}  // namespace vl
