// What runs when the host process loads and unloads the component and when
// the host attaches it: the module entry, bInitLibrary, TermLibrary and the
// host's events through Execution. component/ exports them under their C names.
#pragma once
#include <cstdint>

namespace vl {

// Reason 1 (process attach) answers InitLibrary(module); reason 0 (process
// detach) runs TermLibrary and answers 1; any other reason answers 1.
int32_t ModuleDllMain(void* module, uint32_t reason, void* reserved);

// Keeps the module handle, sets the initialised flag and makes the library
// object (releasing one left by an earlier call). Always answers 1.
int32_t InitLibrary(void* module);

// Releases the library object, tells the host that the component ends
// (3052) when an attached sink holds the host's entry, destroys the sink and
// clears the initialised flag.
void TermLibrary();

// The host's events: 3985 attach, 4875 detach, 4878 string service
// replaced, and the host's notifications and queries 4879, 4963, 5238,
// 5684, 5864. Any other code answers 0 and changes nothing.
uint32_t Execution(uint32_t event, uintptr_t argument);

}  // namespace vl
