// The minimal bundle of host services: reference counting and the version,
// with every service absent. It stands in until the HTML layout provides the
// full bundle, whose CreateHostServicesBundle replaces this weak one.
#include <new>

#include "foundation/host_services.h"
#include "host/host_services_bundle.h"
#include "platform/interlocked.h"

namespace vl {
namespace {

class CMinimalHostServices final : public hostabi::IHostServicesBundle,
                                   public hostabi::IDeletingDestructor {
 public:
  uint32_t GetVersion() override { return hostabi::kHostServicesBundleVersion; }
  uint32_t AddRef() override { return InterlockedIncrement(&refCount_); }
  uint32_t Release() override {
    uint32_t count = InterlockedDecrement(&refCount_);
    if (count == 0) DeletingDestructor(1);
    return count;
  }
  void* XmlService() override { return nullptr; }
  void* ArchiveService() override { return nullptr; }
  void* UnicodeService() override { return nullptr; }
  void* NewPath() override { return nullptr; }
  void* NewFontHandle() override { return nullptr; }
  void* MeasuringCanvas() override { return nullptr; }
  void* NewImage(uintptr_t, uintptr_t, int32_t, int32_t) override { return nullptr; }
  void* NewImageFromBytes(const void*, uint32_t, const char16_t*) override { return nullptr; }
  uint32_t LoadResource(const char16_t*, const void**, uint32_t*) override { return 0; }

  void* DeletingDestructor(uint32_t flags) override {
    this->~CMinimalHostServices();
    if (flags & 1) ::operator delete(this);
    return this;
  }

 private:
  uint32_t refCount_ = 1;
};

}  // namespace

[[gnu::weak]] hostabi::IHostServicesBundle* CreateHostServicesBundle(void*) {
  // The full bundle connects to the host's modules; without a module
  // manager there is nothing to connect to.
  if (!HostModuleManager()) return nullptr;
  return new (std::nothrow) CMinimalHostServices;
}

}  // namespace vl
