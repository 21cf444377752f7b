#include "foundation/host_services.h"

namespace vl {

std::atomic<hostabi::IHostAllocator*> gHostAllocator{nullptr};
std::atomic<hostabi::IHostStringManager*> gHostStringManager{nullptr};

}  // namespace vl
