// The entry points of libvl200rtf.so: the host's eight and DllMain, under
// their C names. Everything else in the module is hidden.
#include <cstdint>

#include "host/description_tables.h"
#include "host/message_command.h"
#include "host/module_entry.h"
#include "host/object_factory.h"
#include "host/vm_entries.h"

#define VL_EXPORT extern "C" __attribute__((visibility("default")))

VL_EXPORT int32_t DllMain(void* module, uint32_t reason, void* reserved) {
  return vl::ModuleDllMain(module, reason, reserved);
}

VL_EXPORT int32_t bInitLibrary(void* module) { return vl::InitLibrary(module); }

VL_EXPORT void TermLibrary() { vl::TermLibrary(); }

VL_EXPORT uint32_t Execution(uint32_t event, uintptr_t argument) {
  return vl::Execution(event, argument);
}

VL_EXPORT uintptr_t InfoComposante(uint32_t code, uint32_t index) {
  return vl::InfoComposante(code, index);
}

VL_EXPORT uint32_t CommandeComposante(uint32_t command, uintptr_t argument) {
  return vl::CommandeComposante(command, argument);
}

VL_EXPORT void* pQueryProxy(uint32_t kind) { return vl::QueryProxy(kind); }

VL_EXPORT int32_t bInitVXConvFromVM(void* hostModule, uint32_t major, uint32_t minor) {
  return vl::InitVmConversionEntries(hostModule, major, minor);
}

VL_EXPORT int32_t bInitVXCalcFromVM(void* hostModule, uint32_t major, uint32_t minor) {
  return vl::InitVmCalculationEntries(hostModule, major, minor);
}
