// The entries of the six conversion functions of the host language, as the
// language-function table names them (host/language_functions.h declares
// them; this file says how they read their arguments).
//
// Arguments: the host ends the argument array with a null pointer, so an
// entry that serves two overloads sees whether the optional character set
// is there. A text parameter's record holds the UTF-16 text in its data
// word; the character set's holds the integer itself; an HTML parameter's
// holds a pointer to the host value record, whose own type decides how it
// is read (UTF-16 text, or bytes of type 19 or 28).
//
// Each entry computes its result with its worker, hands it to the host
// through the call block with the result's type code, releases its own
// reference and answers 0. Memory running out gives an empty result.
#pragma once
#include <cstdint>

#include "hostabi/call_block.h"
#include "hostabi/host_value.h"

namespace vl {

// The optional character-set argument at index, or -1 (the host's current
// one) when the array ends before it.
int32_t CharsetArgument(hostabi::HostArgument* const* args, size_t index);

// The host value record of an HTML argument, or null.
hostabi::HostValueRecord* ValueArgument(hostabi::HostArgument* const* args, size_t index);

}  // namespace vl
