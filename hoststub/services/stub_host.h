// The stand-in host: its "Execution" entry, which hands out the host's
// services by number (code 3053) and takes note of the component's end
// (code 3052), with the service objects themselves. libhoststub.so holds one
// of these and exports its entry; tests may also make their own.
#pragma once
#include <array>
#include <atomic>
#include <functional>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "hoststub/services/host_stub_control.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_module_manager.h"
#include "hoststub/services/stub_sentinel_service.h"
#include "hoststub/services/stub_string_service.h"
#include "hoststub/services/stub_versioned_service.h"

namespace vl::hoststub {

class StubHost final : public IHostStubControl {
 public:
  static constexpr uint32_t kServiceCount = 16;

  // Registers (on = true) or removes the standard host modules on a manager.
  using StandardModuleInstaller = std::function<void(StubModuleManager&, bool on)>;

  StubHost();
  // A host whose module manager has the standard modules at start and after
  // every Reset.
  explicit StubHost(StandardModuleInstaller standardModules);
  StubHost(const StubHost&) = delete;
  StubHost& operator=(const StubHost&) = delete;
  ~StubHost() = default;

  // The host entry. Every call is recorded; 3053 answers the service, 3052
  // answers 0, every other code answers 0.
  uintptr_t Execution(uint32_t code, uintptr_t number);

  StubAllocator& Allocator() { return allocator_; }
  StubStringService& StringService() { return strings_; }
  StubModuleManager& ModuleManager() { return modules_; }
  StubVersionedService& VersionedService() { return versioned_; }

  // IHostStubControl
  size_t EntryCallCount() override;
  HostEntryCall EntryCall(size_t index) override;
  void ClearEntryCalls() override;
  uintptr_t DefaultService(uint32_t number) override;
  void SetServiceAnswer(uint32_t number, uintptr_t value) override;
  void Reset() override;
  void SetVersionedServiceVersion(uint32_t version) override { versioned_.SetVersion(version); }
  int64_t LiveStringBuffers() override { return allocator_.LiveBuffers(); }
  void SetCodePage(uint32_t codePage) override { strings_.SetCodePage(codePage); }
  void SetCharset(int32_t charset) override { strings_.SetCharset(charset); }
  void RegisterModule(const char* name, void* module) override;
  size_t ModuleRequestCount() override;
  ModuleRequestRecord ModuleRequest(size_t index) override;
  void UseStandardModules(uint32_t on) override;
  void SetAllocatorFill(bool on) override { allocator_.SetFillFresh(on); }

 private:
  void InstallStandardModules();

  StubAllocator allocator_;
  StubStringService strings_;
  StubModuleManager modules_;
  StubVersionedService versioned_;
  std::array<StubSentinelService, kServiceCount> sentinels_;
  StandardModuleInstaller standardModules_;
  std::atomic<bool> standardModulesOn_{true};

  std::mutex mutex_;  // guards what follows
  std::array<std::optional<uintptr_t>, kServiceCount> answers_;
  std::vector<HostEntryCall> calls_;
};

}  // namespace vl::hoststub
