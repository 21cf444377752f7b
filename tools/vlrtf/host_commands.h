// `vlrtf host ...`: diagnostics of the host boundary. Each loads the host
// module and the component as the host does, attaches, runs its query
// through the exported entry points, prints what the component answered,
// detaches and unloads (the component first).
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kHostUsage = "host attach-trace|unload-trace|info|msg|kind|proxy ARGS...";

inline constexpr const char* kHostHelp =
    "Loads the host stand-in (libhoststub.so) and the component as the host does,\n"
    "asks the component one thing through its exported entry points, prints the\n"
    "answer, and unloads both (the component first).\n"
    "\n"
    "  host attach-trace [--record-version N] [--no-host-entry] [--attaches N]\n"
    "      the host services the component imports when it is attached, in order,\n"
    "      and the attaches it accepted (record version 11 by default; without a\n"
    "      host entry the import is retried, so two attaches are shown)\n"
    "  host unload-trace\n"
    "      the calls the host sees when the component is unloaded with and without\n"
    "      detaching first\n"
    "  host info CODE [INDEX]\n"
    "      what InfoComposante answers: 0 table count, 1 component number, 33 the\n"
    "      language functions, 23 the constants, 39 a string, 40 the description block\n"
    "  host msg ID [CAPACITY]\n"
    "      a message text of the component (its messages are in French), cut to\n"
    "      CAPACITY characters (1024 by default)\n"
    "  host kind ID\n"
    "      the kind of a message\n"
    "  host proxy KIND...\n"
    "      the objects pQueryProxy makes of each kind (0 export driver, 1 conversion\n"
    "      service, 2 layout factory, 42 library object, 60 component object)\n"
    "\n"
    "Exit status: 0 done, 1 when a module cannot be loaded or attached, 2 for a\n"
    "usage error.\n";

int RunHostCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
