// The entries of the host's virtual machine that the host hands over through
// the exports bInitVXConvFromVM and bInitVXCalcFromVM: its value-conversion
// entries (used by ConvertValueThroughHost) and its 30 calculation entries
// (kept for the host; the component itself calls none of them).
//
// Both look the entries up by name in the host module the host names and
// accept the host's version pair when major >= 2 and minor <= 2. Either
// every entry is found and all are stored with the module and the versions,
// or the answer is 0 and nothing that was stored before changes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/host_value.h"

namespace vl {

// Finds an exported entry by name in a loaded module; null when missing.
using HostSymbolLookup = void* (*)(void* module, const char* name);
// The system loader's lookup (dlsym), for modules opened with dlopen.
void* LookupModuleSymbol(void* module, const char* name);

int32_t InitVmConversionEntries(void* hostModule, uint32_t major, uint32_t minor,
                         HostSymbolLookup lookup = &LookupModuleSymbol);
int32_t InitVmCalculationEntries(void* hostModule, uint32_t major, uint32_t minor,
                         HostSymbolLookup lookup = &LookupModuleSymbol);

struct VmConversionEntries {
  hostabi::ConversionEntryFn convert = nullptr;
  hostabi::FinishConversionFn finish = nullptr;
  void* module = nullptr;
  uint32_t major = 0;
  uint32_t minor = 0;
};
// Null entries until InitVmConversionEntries succeeded.
VmConversionEntries ConversionEntries();

struct VmCalculationEntries {
  void* entries[hostabi::kCalculationEntryCount] = {};
  void* module = nullptr;
  uint32_t major = 0;
  uint32_t minor = 0;
};
VmCalculationEntries CalculationEntries();
// One calculation entry by its name, or null.
void* CalculationEntry(const char* name);

// Forgets every stored entry (module unload, tests).
void ResetVmEntries();

}  // namespace vl
