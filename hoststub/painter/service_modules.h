// Stand-ins of the host's Unicode module "Tessily" and virtual machine "VM"
// as the bundle of host services uses them. Tessily hands out a Unicode
// service (reference counted; the live ones are counted). The VM serves
// resource requests for file:// addresses of regular files up to 16 MiB and
// answers nothing for any other address. Both record their operations.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "hostabi/host_service_modules.h"
#include "hostabi/host_value.h"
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
  // Function 297 of family 8 answers its text argument unchanged into the
  // named result (or does what a test set instead); any other function fails.
  void SetResult(hostabi::HostValueRecord* result) override;
  uint32_t CallFunction(uint32_t family, uint32_t function, uint32_t a, uint32_t argumentCount,
                        uint32_t b) override;
  void PushText(const char16_t* text, uint32_t flags) override;

  // What function 297 does with its argument and the result; null: the default.
  using AddressFunction = std::function<uint32_t(const std::u16string& argument, hostabi::HostValueRecord* result)>;
  void SetAddressFunction(AddressFunction function);

  std::vector<int> Operations() const { return log_.Operations(); }
  // The addresses of the resource requests served or refused, in order.
  std::vector<std::u16string> RequestedAddresses() const;
  // Forgets the operations, the addresses and the test's address function.
  void ClearOperations();

#define VL_TRAP(n) \
  void Placeholder##n() override { Trap(n); }
  VL_TRAP(0) VL_TRAP(1) VL_TRAP(2) VL_TRAP(3) VL_TRAP(4) VL_TRAP(5) VL_TRAP(6) VL_TRAP(7) VL_TRAP(8) VL_TRAP(9)
  VL_TRAP(10) VL_TRAP(12) VL_TRAP(13) VL_TRAP(14) VL_TRAP(15) VL_TRAP(16) VL_TRAP(17) VL_TRAP(18) VL_TRAP(19)
  VL_TRAP(20) VL_TRAP(21) VL_TRAP(22) VL_TRAP(23) VL_TRAP(24) VL_TRAP(25) VL_TRAP(26) VL_TRAP(27) VL_TRAP(28)
  VL_TRAP(29) VL_TRAP(30) VL_TRAP(31) VL_TRAP(32) VL_TRAP(33) VL_TRAP(34) VL_TRAP(35) VL_TRAP(36) VL_TRAP(37)
  VL_TRAP(38) VL_TRAP(39) VL_TRAP(40) VL_TRAP(41) VL_TRAP(42) VL_TRAP(43) VL_TRAP(44) VL_TRAP(45) VL_TRAP(46)
  VL_TRAP(47) VL_TRAP(48) VL_TRAP(49) VL_TRAP(50) VL_TRAP(51) VL_TRAP(53) VL_TRAP(54) VL_TRAP(55) VL_TRAP(56)
  VL_TRAP(57) VL_TRAP(59) VL_TRAP(60) VL_TRAP(61) VL_TRAP(62) VL_TRAP(63) VL_TRAP(64) VL_TRAP(65) VL_TRAP(66)
  VL_TRAP(67) VL_TRAP(68) VL_TRAP(69) VL_TRAP(70) VL_TRAP(71)
#define VL_TRAP10(t) VL_TRAP(t##0) VL_TRAP(t##1) VL_TRAP(t##2) VL_TRAP(t##3) VL_TRAP(t##4) VL_TRAP(t##5) \
  VL_TRAP(t##6) VL_TRAP(t##7) VL_TRAP(t##8) VL_TRAP(t##9)
  VL_TRAP(73) VL_TRAP(74) VL_TRAP(75) VL_TRAP(76) VL_TRAP(77) VL_TRAP(78) VL_TRAP(79)
  VL_TRAP10(8) VL_TRAP10(9) VL_TRAP10(10) VL_TRAP10(11) VL_TRAP10(12) VL_TRAP10(13) VL_TRAP10(14) VL_TRAP10(15)
  VL_TRAP(160) VL_TRAP(161) VL_TRAP(162) VL_TRAP(163) VL_TRAP(164) VL_TRAP(165) VL_TRAP(166)
#undef VL_TRAP10
#undef VL_TRAP

 private:
  [[noreturn]] static void Trap(int slot);
  void Note(int operation) { log_.Note(operation); }

  OperationLog log_;
  mutable std::mutex mutex_;  // guards what follows
  std::vector<std::u16string> addresses_;
  std::u16string argument_;
  hostabi::HostValueRecord* result_ = nullptr;
  AddressFunction addressFunction_;
};

}  // namespace vl::hoststub
