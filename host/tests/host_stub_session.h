// Test helper: the stand-in host module loaded as the host process has it,
// for tests that drive the component's host boundary in-process. Restores
// the component's module globals and service globals after each test.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/host_services.h"
#include "hostabi/attach_record.h"
#include "host/module_entry.h"
#include "host/module_globals.h"
#include "hoststub/services/component_loader.h"
#include "testsupport/host_fixture.h"

namespace vl::test {

inline std::string LibraryPath(const char* file) {
  return std::string(VL_BINARY_DIR) + "/lib/" + file;
}

class HostStubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    host_ = hoststub::HostModuleLibrary::Open(LibraryPath(hoststub::kHostModuleFile), &error);
    ASSERT_TRUE(host_) << error;
    Control().Reset();
    ClearServices();
  }

  void TearDown() override {
    // Back to the state of a module that was never attached.
    while (gEventSink.load() || gAttachCount.load()) Execution(hostabi::kEventDetach, 0);
    TermLibrary();
    ClearServices();
    InstallHostStandIn();
    host_.reset();
  }

  static void ClearServices() {
    gHostModuleManager.store(nullptr);
    gHostVersionedService.store(nullptr);
    ResetHostServiceWords();
  }

  hoststub::IHostStubControl& Control() { return host_->Control(); }
  void* HostModule() { return host_->Handle(); }

  uint32_t Attach(uint32_t version = 11, hostabi::IHostModuleManager* manager = nullptr) {
    return AttachTo(HostModule(), version, manager);
  }
  static uint32_t AttachTo(void* module, uint32_t version = 11,
                           hostabi::IHostModuleManager* manager = nullptr) {
    hostabi::AttachRecord record{version, module, 0, 0, manager};
    return Execution(hostabi::kEventAttach, reinterpret_cast<uintptr_t>(&record));
  }

  std::vector<uintptr_t> ServicesAsked() { return hoststub::ServicesAsked(Control()); }
  size_t EndNotices() { return hoststub::CountEntryCalls(Control(), hostabi::kHostComponentEnds); }

 private:
  std::unique_ptr<hoststub::HostModuleLibrary> host_;
};

}  // namespace vl::test
