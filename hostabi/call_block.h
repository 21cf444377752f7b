// The call frame of a language function: the host calls the entry named in
// the language-function table with its call block, the calling component
// object and the array of argument values. The entry hands its result back
// through the host interface found in the call block.
#pragma once
#include <cstdint>

#include "hostabi/placeholder_slots.h"

namespace vl::hostabi {

struct IComponentObject;

// The host interface of a call. Only its result operation is the
// component's business; the slots before it are the host's.
struct IHostCallInterface {
#define VL_SLOT VL_PLACEHOLDER_SLOT
  VL_SLOTS_100()                                               // 0-99
  VL_SLOTS_10(10) VL_SLOTS_10(11) VL_SLOTS_10(12) VL_SLOTS_10(13)  // 100-139
  VL_SLOT(140) VL_SLOT(141) VL_SLOT(142) VL_SLOT(143) VL_SLOT(144)
  VL_SLOT(145) VL_SLOT(146) VL_SLOT(147) VL_SLOT(148)
#undef VL_SLOT
  // slot 149: hands the result to the host. `resultHandle` is the call
  // block's result word; `result` points to the result (a CRefString holder,
  // that is a pointer to the string data, or a host value record, by the
  // type code); the host takes its own reference before the entry releases
  // its one.
  virtual uint32_t DeliverResult(void* resultHandle, const void* result, uint32_t typeCode) = 0;
};

inline constexpr int kDeliverResultSlot = 149;

// The host's call block: the host interface in its first word, the result
// handle in its fifth; the words between are the host's.
struct HostCallBlock {
  IHostCallInterface* host;
  uintptr_t hostWord1;
  uintptr_t hostWord2;
  uintptr_t hostWord3;
  void* resultHandle;
};

// One argument: the host's value record of the argument, whose first word is
// the value's data (for a text parameter, the UTF-16 text).
struct HostArgument {
  const void* data;
};

// A language-function entry; answers 0 to the host.
using LanguageEntryFn = uint32_t (*)(HostCallBlock* block, IComponentObject* context,
                                     HostArgument* const* arguments);

}  // namespace vl::hostabi
