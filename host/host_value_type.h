// The host type code of a host value record, as far as the module reads it.
#pragma once
#include <cstdint>

#include "hostabi/component_object.h"

namespace vl {

// Host type 16: UTF-16 text held in a reference-counted string.
inline constexpr uint32_t kHostTypeRefString = 16;

// The type code (the low byte of the record's type word); 0 for a null
// record. The module does not yet hold the value classes of the host's
// virtual machine and reads no record until it does: every record answers 0.
uint32_t HostValueTypeCode(const hostabi::HostValueRecord* value);

}  // namespace vl
