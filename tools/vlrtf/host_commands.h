// `vlrtf host ...`: diagnostics of the host boundary. Each loads the host
// module and the component as the host does, attaches, runs its query
// through the exported entry points, prints what the component answered,
// detaches and unloads (the component first).
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kHostUsage =
    "host attach-trace [--record-version N] [--no-host-entry] [--attaches N]\n"
    "  host unload-trace\n"
    "  host info CODE [INDEX]\n"
    "  host msg ID [CAPACITY]\n"
    "  host kind ID\n"
    "  host proxy KIND...";

int RunHostCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
