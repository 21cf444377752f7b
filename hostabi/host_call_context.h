// The host's call context of a component object: set by the host for the
// duration of a call (SetCallContext). Its first word is the host's
// virtual-machine object; the component passes its third and fourth words
// to the run steps of RunInContext and RunInContext2.
#pragma once
#include <cstdint>

#include "hostabi/placeholder_slots.h"

namespace vl::hostabi {

// The host's virtual-machine object as a language function sees it: it
// answers the string-mode query (slot 238) and the text-mode query (slot 246).
struct IHostVirtualMachine {
#define VL_SLOT VL_PLACEHOLDER_SLOT
  VL_SLOTS_100() VL_SLOTS_100(1)                                   // 0-199
  VL_SLOTS_10(20) VL_SLOTS_10(21) VL_SLOTS_10(22)                  // 200-229
  VL_SLOT(230) VL_SLOT(231) VL_SLOT(232) VL_SLOT(233) VL_SLOT(234)
  VL_SLOT(235) VL_SLOT(236) VL_SLOT(237)
  virtual int32_t StringMode() = 0;  // slot 238: 1 and 2 keep the character set's code page
  VL_SLOT(239) VL_SLOT(240) VL_SLOT(241) VL_SLOT(242) VL_SLOT(243)
  VL_SLOT(244) VL_SLOT(245)
#undef VL_SLOT
  virtual int32_t TextMode() = 0;    // slot 246: handed to the RTF writer and the HTML parser
};

inline constexpr int kStringModeSlot = 238;
inline constexpr int kTextModeSlot = 246;

struct HostCallContext {
  IHostVirtualMachine* virtualMachine;
  uintptr_t hostWord1;
  uintptr_t runArgument1;  // third word
  uintptr_t runArgument2;  // fourth word
};

}  // namespace vl::hostabi
