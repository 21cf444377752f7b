// Stand-ins of the host's Unicode module "Tessily" and virtual machine "VM"
// as the bundle of host services uses them. Tessily hands out a Unicode
// service (reference counted; the live ones are counted). The VM serves
// resource requests for file:// addresses of regular files up to 16 MiB and
// answers nothing for any other address. Both record their operations.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "hostabi/host_service_modules.h"
#include "hoststub/painter/operation_log.h"

namespace vl::hoststub {

inline constexpr uint64_t kMaxResourceBytes = uint64_t{16} * 1024 * 1024;

class StubUnicodeModule final : public hostabi::IUnicodeModule {
 public:
  void Release() override { Note(6); }
  hostabi::IHostModuleService* GetService() override;

  std::vector<int> Operations() const { return log_.Operations(); }
  void ClearOperations() { log_.Clear(); }
  // Services handed out and not yet released.
  int64_t LiveServices() const { return live_.load(); }

#define VL_TRAP(n) \
  void Placeholder##n() override { Trap(n); }
  VL_TRAP(0) VL_TRAP(1) VL_TRAP(2) VL_TRAP(3) VL_TRAP(4) VL_TRAP(5) VL_TRAP(7) VL_TRAP(8) VL_TRAP(9) VL_TRAP(10)
  VL_TRAP(11) VL_TRAP(12) VL_TRAP(13) VL_TRAP(14) VL_TRAP(15) VL_TRAP(16) VL_TRAP(17) VL_TRAP(18)
#undef VL_TRAP

 private:
  [[noreturn]] static void Trap(int slot);
  void Note(int operation) { log_.Note(operation); }

  OperationLog log_;
  std::atomic<int64_t> live_{0};
};

class StubVmModule final : public hostabi::IVmModule {
 public:
  const hostabi::VmCallResult* Request(hostabi::VmResourceRequest* request) override;
  void Release() override { Note(52); }

  std::vector<int> Operations() const { return log_.Operations(); }
  void ClearOperations() { log_.Clear(); }

#define VL_TRAP(n) \
  void Placeholder##n() override { Trap(n); }
  VL_TRAP(0) VL_TRAP(1) VL_TRAP(2) VL_TRAP(3) VL_TRAP(4) VL_TRAP(5) VL_TRAP(6) VL_TRAP(7) VL_TRAP(8) VL_TRAP(9)
  VL_TRAP(10) VL_TRAP(12) VL_TRAP(13) VL_TRAP(14) VL_TRAP(15) VL_TRAP(16) VL_TRAP(17) VL_TRAP(18) VL_TRAP(19)
  VL_TRAP(20) VL_TRAP(21) VL_TRAP(22) VL_TRAP(23) VL_TRAP(24) VL_TRAP(25) VL_TRAP(26) VL_TRAP(27) VL_TRAP(28)
  VL_TRAP(29) VL_TRAP(30) VL_TRAP(31) VL_TRAP(32) VL_TRAP(33) VL_TRAP(34) VL_TRAP(35) VL_TRAP(36) VL_TRAP(37)
  VL_TRAP(38) VL_TRAP(39) VL_TRAP(40) VL_TRAP(41) VL_TRAP(42) VL_TRAP(43) VL_TRAP(44) VL_TRAP(45) VL_TRAP(46)
  VL_TRAP(47) VL_TRAP(48) VL_TRAP(49) VL_TRAP(50) VL_TRAP(51)
#undef VL_TRAP

 private:
  [[noreturn]] static void Trap(int slot);
  void Note(int operation) { log_.Note(operation); }

  OperationLog log_;
};

}  // namespace vl::hoststub
