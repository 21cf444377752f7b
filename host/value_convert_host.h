// Conversion of a value to another host type through the host's own
// conversion entry (handed over by bInitVXConvFromVM).
#pragma once
#include <cstdint>

#include "hostabi/host_value.h"

namespace vl {

// Answer when the host's conversion entries were never handed over.
inline constexpr uint32_t kConversionUnavailable = hostabi::kValueNotSupported;

// 0 when the value already has the target's type code. Otherwise the host
// converts the value bytes into a zeroed result buffer; an answer of 100 or
// more is handed back with the value untouched. Else the value gets the
// target's class, is set from what the host wrote (a text pointer for
// targets 13, 18 and 110, the pointer and length of a view for 29, the
// value itself for the others), keeps the flags 0x100 and 0x400 it had, the
// host releases its temporary (FinConversion), and the host's answer is
// handed back. Without the host's entries: kConversionUnavailable, the
// value untouched.
uint32_t ConvertValueThroughHost(hostabi::HostValueRecord* value, uint32_t targetType, uintptr_t word1,
                                 uintptr_t word2);

}  // namespace vl
