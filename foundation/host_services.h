// The host's service interfaces as the component keeps them after an attach.
// They are written by the attach path (host/) and read everywhere after it;
// the host may replace the string service while other threads read it, so
// the pointers are atomic. Unit tests install the stand-in's services.
#pragma once
#include <atomic>

#include "hostabi/host_allocator.h"
#include "hostabi/host_string_manager.h"

namespace vl {

extern std::atomic<hostabi::IHostAllocator*> gHostAllocator;          // service 13
extern std::atomic<hostabi::IHostStringManager*> gHostStringManager;  // service 12

inline hostabi::IHostAllocator* HostAllocator() {
  return gHostAllocator.load(std::memory_order_acquire);
}
inline hostabi::IHostStringManager* HostStringManager() {
  return gHostStringManager.load(std::memory_order_acquire);
}

}  // namespace vl
