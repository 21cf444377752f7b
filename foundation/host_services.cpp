#include "foundation/host_services.h"

namespace vl {

hostabi::IHostAllocator* gHostAllocator = nullptr;
hostabi::IHostStringManager* gHostStringManager = nullptr;

}  // namespace vl
