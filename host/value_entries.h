// The two exports by which the host hands over its value-conversion and
// calculation entry points.
#pragma once
#include <cstdint>

namespace vl {

// (host module, major version, minor version) -> 1 when taken, else 0.
int32_t InitVXConvFromVM(void* hostModule, uint32_t major, uint32_t minor);
int32_t InitVXCalcFromVM(void* hostModule, uint32_t major, uint32_t minor);

}  // namespace vl
