// Test helper: the component module and the stand-in host module loaded
// with the system loader, exactly as the host has them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostabi/host_entry.h"
#include "hoststub/services/component_loader.h"

namespace vl::test {

inline std::string LibraryDir() { return std::string(VL_BINARY_DIR) + "/lib"; }

// Calls slot `slot` of an object's operation table, passing the object first
// as the host does.
template <typename R, typename... A>
R CallSlot(void* object, int slot, A... args) {
  auto* table = *reinterpret_cast<void* const* const*>(object);
  return reinterpret_cast<R (*)(void*, A...)>(table[slot])(object, args...);
}

class LoadedComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session_ = hoststub::OpenSession(LibraryDir(), &error);
    ASSERT_TRUE(session_.component) << error;
    Control().Reset();
  }
  void TearDown() override { session_.Close(); }

  hoststub::IHostStubControl& Control() { return session_.host->Control(); }
  hoststub::ComponentLibrary& Component() { return *session_.component; }
  const hoststub::ComponentEntries& Entries() { return session_.component->Entries(); }
  void* HostModule() { return session_.host->Handle(); }
  uint32_t Attach(uint32_t version = 11) { return Component().Attach(HostModule(), version); }

  std::vector<uintptr_t> ServicesAsked() {
    std::vector<uintptr_t> asked;
    for (size_t i = 0; i < Control().EntryCallCount(); ++i) {
      auto call = Control().EntryCall(i);
      if (call.code == hostabi::kHostGetService) asked.push_back(call.number);
    }
    return asked;
  }
  size_t EndNotices() {
    size_t n = 0;
    for (size_t i = 0; i < Control().EntryCallCount(); ++i)
      if (Control().EntryCall(i).code == hostabi::kHostComponentEnds) ++n;
    return n;
  }
  // Unloads the component alone; the host module stays for inspection.
  void UnloadComponent() { session_.component.reset(); }

  hoststub::HostSession session_;
};

}  // namespace vl::test
