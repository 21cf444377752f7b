#include "foundation/host_services.h"

#include "platform/codepage.h"

namespace vl {

namespace {
constexpr char16_t kProductName[] = u"Velnor";
}

std::atomic<hostabi::IHostAllocator*> gHostAllocator{nullptr};
std::atomic<hostabi::IHostStringManager*> gHostStringManager{nullptr};
std::atomic<hostabi::IHostModuleManager*> gHostModuleManager{nullptr};
std::atomic<hostabi::IHostVersionedService*> gHostVersionedService{nullptr};

std::atomic<uintptr_t> gHostServiceWords[kHostServiceNumbers] = {
    0, 0, 12, reinterpret_cast<uintptr_t>(kProductName), 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0};

void ResetHostServiceWords() {
  for (uint32_t n = 0; n < kHostServiceNumbers; ++n) gHostServiceWords[n].store(0);
  gHostServiceWords[2].store(12);
  gHostServiceWords[3].store(reinterpret_cast<uintptr_t>(kProductName));
  gHostServiceWords[8].store(20);
}

uint32_t HostCurrentCodePage() {
  hostabi::IHostStringManager* service = HostStringManager();
  return service != nullptr ? service->CurrentCodePage(0, 0) : GetACP();
}

}  // namespace vl
