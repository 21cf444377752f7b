// Trapping overrides for the placeholder slots of a host interface, for the
// stand-in objects: every slot the component is not expected to call names
// itself and aborts. A stand-in class defines `[[noreturn]] void TrapSlot(int)`
// and expands, for example:
//
//   #define VL_SLOT VL_TRAP_SLOT
//     VL_SLOTS_100()
//   #undef VL_SLOT
#pragma once

#include "hostabi/placeholder_slots.h"
#include "hoststub/services/stub_trap.h"

namespace vl::hoststub {

// The slot number of a placeholder's decimal token ("07" is 7).
constexpr int SlotNumber(const char* digits) {
  int n = 0;
  for (; *digits >= '0' && *digits <= '9'; ++digits) n = n * 10 + (*digits - '0');
  return n;
}
static_assert(SlotNumber("07") == 7 && SlotNumber("149") == 149);

}  // namespace vl::hoststub

#define VL_TRAP_SLOT(n) \
  void Placeholder##n() override { TrapSlot(::vl::hoststub::SlotNumber(#n)); }
