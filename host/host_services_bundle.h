// The bundle of host services given to the host's web-engine component.
#pragma once

#include "hostabi/host_services_bundle.h"

namespace vl {

// A new bundle with one reference, connected to the host's modules with the
// error context; null when it cannot be made or connected. The module holds
// a minimal bundle until the HTML layout brings the full one, whose
// definition then takes the place of this one at link time.
hostabi::IHostServicesBundle* CreateHostServicesBundle(void* errorContext);

}  // namespace vl
