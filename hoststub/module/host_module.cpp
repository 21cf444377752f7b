// libhoststub.so: the stand-in host module. It exports the host's own entry
// "Execution", which the component finds by name in the module named in
// its attach record, and the control entry of the tests and the front end.
#include <cstdint>

#include "hoststub/services/stub_host.h"

#define VL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Destroyed when the module is unloaded, after the component that used it.
vl::hoststub::StubHost& Host() {
  static vl::hoststub::StubHost host;
  return host;
}

}  // namespace

VL_EXPORT uintptr_t Execution(uint32_t code, uintptr_t number) {
  return Host().Execution(code, number);
}

VL_EXPORT vl::hoststub::IHostStubControl* HostStubControl() { return &Host(); }
