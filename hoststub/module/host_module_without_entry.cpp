// libhoststub_noentry.so: a host module that lacks the host entry
// "Execution", for the path on which the component cannot import the
// host's services. Its control entry shows that nothing was asked of it.
#include "hoststub/services/stub_host.h"

#define VL_EXPORT extern "C" __attribute__((visibility("default")))

VL_EXPORT vl::hoststub::IHostStubControl* HostStubControl() {
  static vl::hoststub::StubHost host;
  return &host;
}
