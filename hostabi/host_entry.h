// The host's own entry point, exported by the host module under the name
// "Execution". The component asks it for the host's services and tells it
// when the component ends.
#pragma once
#include <cstdint>

namespace vl::hostabi {

// HostExecution(code, number): answers a pointer-sized value.
using HostExecutionFn = uintptr_t (*)(uint32_t code, uintptr_t number);

inline constexpr const char* kHostEntryName = "Execution";

// Codes the component sends to the host entry.
inline constexpr uint32_t kHostGetService = 3053;    // number: the service; answers it
inline constexpr uint32_t kHostComponentEnds = 3052;  // number: 0

// Host service numbers.
enum HostService : uint32_t {
  kServiceModuleManager = 7,  // IHostModuleManager
  kServiceLimit8 = 8,         // a number; kept only when larger than the one held
  kServiceVersioned = 9,      // IHostVersionedService: only its version is asked
  kServiceStringManager = 12, // IHostStringManager
  kServiceAllocator = 13,     // IHostAllocator
};

}  // namespace vl::hostabi
