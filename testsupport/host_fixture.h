// The in-process host stand-in of the unit tests.
//
// The shared test main installs the stand-in allocator and string service
// into the component's service globals before the tests run, puts every
// control of both back to its default before each test, and fails any test
// after which a string buffer is still alive. Tests reach the stand-ins
// through Allocator() and StringService() to set versions, inject failures,
// change the current code page or count live buffers.
#pragma once
#include <cstdint>

#include "hostabi/host_allocator.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_string_service.h"

namespace vl::test {

hoststub::StubAllocator& Allocator();
hoststub::StubStringService& StringService();

// Installs the stand-ins into gHostAllocator / gHostStringManager and resets
// their controls. The test main calls it before every test; a program with
// its own main calls it once before using strings.
void InstallHostStandIn();

inline int64_t LiveBuffers() { return Allocator().LiveBuffers(); }

// The header in front of a string buffer, by its data pointer.
inline const hostabi::RefStringHeader& HeaderOf(const void* data) {
  return *(static_cast<const hostabi::RefStringHeader*>(data) - 1);
}

// The same for any one-pointer holder (CRefString): `holder.data`.
template <typename Holder>
  requires requires(const Holder& h) { h.data; }
const hostabi::RefStringHeader& HeaderOf(const Holder& holder) {
  return HeaderOf(static_cast<const void*>(holder.data));
}

template <typename Holder>
uint32_t RefCountOf(const Holder& holder) { return HeaderOf(holder).refCount; }
template <typename Holder>
uint32_t CapacityOf(const Holder& holder) { return HeaderOf(holder).capacity; }
template <typename Holder>
uint32_t LengthOf(const Holder& holder) { return HeaderOf(holder).length; }
template <typename Holder>
uint32_t FlagsOf(const Holder& holder) { return HeaderOf(holder).flags; }

}  // namespace vl::test
