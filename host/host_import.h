// The import of the host's service interfaces through the host's own entry,
// found by name in the host module that the attach record names.
#pragma once
#include <cstdint>

#include "hostabi/host_entry.h"
#include "hostabi/host_module_manager.h"

namespace vl {

class CComponentEventSink;

// The entry named "Execution" in a loaded host module, or null.
hostabi::HostExecutionFn FindHostEntry(void* hostModule);

// The services are asked for in the host's order (9, 10, 12, 13, 15, then 7
// unless `moduleManager` is given, then 1, 5, 2, 3, 4, 8, 14) and kept in
// the service globals; the sink keeps the module and the entry. Answers 1,
// or 0 when the module has no host entry (nothing is then imported). A null
// module imports nothing and answers 1.
uint32_t ImportHostServices(CComponentEventSink& sink, void* hostModule,
                            hostabi::IHostModuleManager* moduleManager);

}  // namespace vl
