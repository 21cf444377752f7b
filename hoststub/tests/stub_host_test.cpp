// The stand-in host: its entry hands out the services by number, records
// every call, and its module manager answers registered modules only.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "hostabi/host_entry.h"
#include "hoststub/services/component_loader.h"
#include "hoststub/services/stub_host.h"

namespace vl::hoststub {
namespace {

TEST(StubHostTest, ServicesByNumber) {
  StubHost host;
  auto ask = [&](uint32_t n) { return host.Execution(hostabi::kHostGetService, n); };
  EXPECT_EQ(ask(13), reinterpret_cast<uintptr_t>(static_cast<hostabi::IHostAllocator*>(&host.Allocator())));
  EXPECT_EQ(ask(12), reinterpret_cast<uintptr_t>(
                         static_cast<hostabi::IHostStringManager*>(&host.StringService())));
  EXPECT_EQ(ask(7), reinterpret_cast<uintptr_t>(
                        static_cast<hostabi::IHostModuleManager*>(&host.ModuleManager())));
  EXPECT_EQ(ask(9), reinterpret_cast<uintptr_t>(
                        static_cast<hostabi::IHostVersionedService*>(&host.VersionedService())));
  std::set<uintptr_t> seen;
  for (uint32_t n = 1; n < 16; ++n) {
    uintptr_t service = ask(n);
    EXPECT_NE(service, 0u) << n;
    EXPECT_TRUE(seen.insert(service).second) << "service " << n << " is not distinct";
    EXPECT_EQ(service, host.DefaultService(n));
  }
  for (uint32_t n : {0u, 16u, 100u}) EXPECT_EQ(ask(n), 0u) << n;
}

TEST(StubHostTest, EveryCallIsRecorded) {
  StubHost host;
  host.Execution(hostabi::kHostGetService, 9);
  EXPECT_EQ(host.Execution(hostabi::kHostComponentEnds, 0), 0u);
  EXPECT_EQ(host.Execution(1234, 5), 0u);
  ASSERT_EQ(host.EntryCallCount(), 3u);
  EXPECT_EQ(host.EntryCall(0).code, 3053u);
  EXPECT_EQ(host.EntryCall(0).number, 9u);
  EXPECT_EQ(host.EntryCall(1).code, 3052u);
  EXPECT_EQ(host.EntryCall(2).number, 5u);
  EXPECT_EQ(host.EntryCall(3).code, 0u) << "past the end";
  host.ClearEntryCalls();
  EXPECT_EQ(host.EntryCallCount(), 0u);
}

TEST(StubHostTest, AnswersCanBeReplacedAndReset) {
  StubHost host;
  host.SetServiceAnswer(8, 30);
  host.SetServiceAnswer(13, 0);
  EXPECT_EQ(host.Execution(hostabi::kHostGetService, 8), 30u);
  EXPECT_EQ(host.Execution(hostabi::kHostGetService, 13), 0u);
  host.SetVersionedServiceVersion(1);
  EXPECT_EQ(host.VersionedService().Version(), 1u);
  host.SetAllocatorFill(false);
  EXPECT_FALSE(host.Allocator().FillsFresh());
  host.Reset();
  EXPECT_EQ(host.Execution(hostabi::kHostGetService, 8), host.DefaultService(8));
  EXPECT_EQ(host.VersionedService().Version(), 2u);
  EXPECT_TRUE(host.Allocator().FillsFresh());
  EXPECT_EQ(host.EntryCallCount(), 1u);
}

TEST(StubModuleManagerTest, RegisteredModulesOnly) {
  StubModuleManager modules;
  int painter = 0;
  modules.RegisterModule("Quorvel", &painter);
  int context = 0;
  EXPECT_EQ(modules.GetModule(47, 61, "Quorvel", &context), &painter);
  EXPECT_EQ(modules.GetModule(1983, 73, "NRVWebKit", nullptr), nullptr);
  EXPECT_EQ(modules.GetModule(0, 0, nullptr, nullptr), nullptr);
  auto requests = modules.ModuleRequests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].first, 47u);
  EXPECT_EQ(requests[0].second, 61u);
  EXPECT_EQ(requests[0].name, "Quorvel");
  EXPECT_EQ(requests[0].errorContext, &context);
  EXPECT_EQ(requests[2].name, "");
  modules.RegisterModule("Quorvel", nullptr);
  EXPECT_EQ(modules.GetModule(47, 61, "Quorvel", nullptr), nullptr);
}

TEST(StubModuleManagerTest, ObjectsByClassName) {
  StubModuleManager modules;
  int made = 0;
  modules.RegisterClass("WebKitConfiguration", [&](const ObjectRequest& r) -> void* {
    EXPECT_EQ(r.words[0], 42u);
    EXPECT_EQ(r.words[4], 5u);
    return &made;
  });
  EXPECT_EQ(modules.CreateObject(42, 5, 1, 1, "WebKitConfiguration", 5, nullptr), &made);
  EXPECT_EQ(modules.CreateObject(42, 5, 1, 1, "Other", 5, nullptr), nullptr);
  EXPECT_EQ(modules.ObjectRequests().size(), 2u);
  EXPECT_EQ(modules.GetModule(1, 2, "Quorvel", nullptr), nullptr);
  modules.ClearRequests();
  EXPECT_TRUE(modules.ObjectRequests().empty());
  EXPECT_TRUE(modules.ModuleRequests().empty());
  EXPECT_EQ(modules.CreateObject(42, 5, 1, 1, "WebKitConfiguration", 5, nullptr), &made);
  EXPECT_EQ(modules.ObjectRequests().size(), 1u);
  modules.Reset();
  EXPECT_EQ(modules.CreateObject(42, 5, 1, 1, "WebKitConfiguration", 5, nullptr), nullptr);
}

std::string LibraryPath(const char* file) { return std::string(VL_BINARY_DIR) + "/lib/" + file; }

TEST(HostModuleLibraryTest, ExportsTheEntryOfItsHost) {
  std::string error;
  auto host = HostModuleLibrary::Open(LibraryPath(kHostModuleFile), &error);
  ASSERT_TRUE(host) << error;
  host->Control().Reset();
  auto* entry = reinterpret_cast<hostabi::HostExecutionFn>(dlsym(host->Handle(), "Execution"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(hostabi::kHostGetService, 13), host->Control().DefaultService(13));
  EXPECT_EQ(host->Control().EntryCallCount(), 1u);
}

TEST(HostModuleLibraryTest, LoadFailuresAreReported) {
  std::string error;
  EXPECT_FALSE(HostModuleLibrary::Open(LibraryPath("libnothing.so"), &error));
  EXPECT_NE(error.find("cannot load"), std::string::npos);
  error.clear();
  // A module without the control entry is no host stand-in.
  EXPECT_FALSE(HostModuleLibrary::Open(LibraryPath(kComponentFile), &error));
  EXPECT_NE(error.find("HostStubControl"), std::string::npos);
  error.clear();
  EXPECT_FALSE(ComponentLibrary::Open(LibraryPath(kHostModuleFile), &error));
  EXPECT_NE(error.find("missing entry point"), std::string::npos);
  HostSession session = OpenSession("/nonexistent", &error);
  EXPECT_FALSE(session.host);
  EXPECT_FALSE(session.component);
}

}  // namespace
}  // namespace vl::hoststub
