// The host's service interfaces as the component keeps them after an attach.
// They are written by the attach path (host/) and read everywhere after it;
// unit tests install the stand-in's services directly.
#pragma once
#include "hostabi/host_allocator.h"
#include "hostabi/host_string_manager.h"

namespace vl {

extern hostabi::IHostAllocator* gHostAllocator;          // service 13
extern hostabi::IHostStringManager* gHostStringManager;  // service 12

}  // namespace vl
