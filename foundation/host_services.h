// The host's service interfaces as the component keeps them after an attach.
// They are written by the attach path (host/) and read everywhere after it;
// the host may replace the string service while other threads read it, so
// every service value is atomic. Unit tests install the stand-in's services.
#pragma once
#include <atomic>
#include <cstdint>

#include "hostabi/host_allocator.h"
#include "hostabi/host_module_manager.h"
#include "hostabi/host_string_manager.h"
#include "hostabi/host_versioned_service.h"

namespace vl {

extern std::atomic<hostabi::IHostAllocator*> gHostAllocator;                 // service 13
extern std::atomic<hostabi::IHostStringManager*> gHostStringManager;         // service 12
extern std::atomic<hostabi::IHostModuleManager*> gHostModuleManager;         // service 7
extern std::atomic<hostabi::IHostVersionedService*> gHostVersionedService;   // service 9

inline hostabi::IHostAllocator* HostAllocator() {
  return gHostAllocator.load(std::memory_order_acquire);
}
// The host's current code page; before an attach, or without a string
// service, the platform's current code page (CP_ACP).
uint32_t HostCurrentCodePage();

inline hostabi::IHostStringManager* HostStringManager() {
  return gHostStringManager.load(std::memory_order_acquire);
}
inline hostabi::IHostModuleManager* HostModuleManager() {
  return gHostModuleManager.load(std::memory_order_acquire);
}
inline hostabi::IHostVersionedService* HostVersionedService() {
  return gHostVersionedService.load(std::memory_order_acquire);
}

// The services the component keeps without using them (1 to 5, 8, 10, 14,
// 15), by number. Before the first attach service 2 holds 12, service 3 the
// product's name (the wide text "Velnor") and service 8 holds 20.
inline constexpr uint32_t kHostServiceNumbers = 16;
extern std::atomic<uintptr_t> gHostServiceWords[kHostServiceNumbers];

inline uintptr_t HostServiceWord(uint32_t number) {
  return number < kHostServiceNumbers ? gHostServiceWords[number].load(std::memory_order_acquire)
                                      : 0;
}
inline void SetHostServiceWord(uint32_t number, uintptr_t value) {
  if (number < kHostServiceNumbers) gHostServiceWords[number].store(value, std::memory_order_release);
}
// Puts the kept words back to their values before the first attach.
void ResetHostServiceWords();

}  // namespace vl
