// Test helper: the component module and the stand-in host module loaded
// with the system loader, exactly as the host has them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostabi/host_entry.h"
#include "hoststub/services/component_loader.h"
#include "hoststub/services/raw_slot_call.h"

namespace vl::test {

inline std::string LibraryDir() { return std::string(VL_BINARY_DIR) + "/lib"; }

using hoststub::CallSlot;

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

  std::vector<uintptr_t> ServicesAsked() { return hoststub::ServicesAsked(Control()); }
  size_t EndNotices() { return hoststub::CountEntryCalls(Control(), hostabi::kHostComponentEnds); }
  // Unloads the component alone; the host module stays for inspection.
  void UnloadComponent() { session_.component.reset(); }

  hoststub::HostSession session_;
};

}  // namespace vl::test
