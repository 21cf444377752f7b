// A sentinel object: what the stand-in host hands out for the services the
// component keeps without using. Each service number gets its own object;
// any call through it traps and names the service.
#pragma once
#include <cstdint>
#include <string>

#include "hoststub/services/stub_trap_slots.h"

namespace vl::hoststub {

struct ISentinelSlots {
#define VL_SLOT VL_PLACEHOLDER_SLOT
  VL_SLOTS_10() VL_SLOTS_10(1) VL_SLOTS_10(2) VL_SLOTS_10(3)
#undef VL_SLOT
};

class StubSentinelService final : public ISentinelSlots {
 public:
  StubSentinelService() = default;
  void SetNumber(uint32_t number) {
    number_ = number;
    name_ = "host service " + std::to_string(number);
  }
  uint32_t Number() const { return number_; }

#define VL_SLOT VL_TRAP_SLOT
  VL_SLOTS_10() VL_SLOTS_10(1) VL_SLOTS_10(2) VL_SLOTS_10(3)
#undef VL_SLOT

 private:
  [[noreturn]] void TrapSlot(int slot) { TrapUnusedSlot(name_.c_str(), slot); }

  uint32_t number_ = 0;
  std::string name_ = "host service";
};

}  // namespace vl::hoststub
