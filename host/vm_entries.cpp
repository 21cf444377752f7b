/*
 * Keeps two independent sets of host entry points, one for conversion and one for calculation, in
 * process-wide atomics. An initialisation checks the version, resolves its names into locals and
 * only then stores them; the getters hand out copies, and ResetVmEntries empties both sets.
 */
#include "host/vm_entries.h"

#include <dlfcn.h>

#include <atomic>
#include <cstring>

namespace vl {
namespace {

using namespace hostabi;

// Written by the two initialisations, read by conversions on any thread.
std::atomic<ConversionEntryFn> gConversionEntry{nullptr};
std::atomic<FinishConversionFn> gFinishConversionEntry{nullptr};
std::atomic<void*> gConversionModule{nullptr};
std::atomic<uint32_t> gConversionMajor{0};
std::atomic<uint32_t> gConversionMinor{0};

// Slot i belongs to kCalculationEntryNames[i]; storing and lookup by name both depend on that
// shared order.
std::atomic<void*> gCalculationEntries[kCalculationEntryCount];
std::atomic<void*> gCalculationModule{nullptr};
std::atomic<uint32_t> gCalculationMajor{0};
std::atomic<uint32_t> gCalculationMinor{0};

bool VersionAccepted(uint32_t major, uint32_t minor) { return major >= kVmMinMajor && minor <= kVmMaxMinor; }

}  // namespace

void* LookupModuleSymbol(void* module, const char* name) {
  // A null handle must not reach dlsym: on Linux it equals RTLD_DEFAULT and would search the whole
  // process instead of one module.
  return module ? dlsym(module, name) : nullptr;
}

int32_t InitVmConversionEntries(void* hostModule, uint32_t major, uint32_t minor, HostSymbolLookup lookup) {
  if (!VersionAccepted(major, minor) || lookup == nullptr) return 0;
  void* convert = lookup(hostModule, kConversionEntryName);
  void* finish = lookup(hostModule, kFinishConversionEntryName);
  if (!convert || !finish) return 0;
  // The cast checks nothing: the function behind each name must really have the signature of its
  // type.
  gConversionEntry.store(reinterpret_cast<ConversionEntryFn>(convert));
  gFinishConversionEntry.store(reinterpret_cast<FinishConversionFn>(finish));
  gConversionModule.store(hostModule);
  gConversionMajor.store(major);
  gConversionMinor.store(minor);
  return 1;
}

int32_t InitVmCalculationEntries(void* hostModule, uint32_t major, uint32_t minor, HostSymbolLookup lookup) {
  if (!VersionAccepted(major, minor) || lookup == nullptr) return 0;
  // All of them or none: a module lacking one entry leaves the stored ones alone.
  void* found[kCalculationEntryCount];
  for (size_t i = 0; i < kCalculationEntryCount; ++i) {
    found[i] = lookup(hostModule, kCalculationEntryNames[i]);
    if (!found[i]) return 0;
  }
  for (size_t i = 0; i < kCalculationEntryCount; ++i) gCalculationEntries[i].store(found[i]);
  gCalculationModule.store(hostModule);
  gCalculationMajor.store(major);
  gCalculationMinor.store(minor);
  return 1;
}

VmConversionEntries ConversionEntries() {
  return {gConversionEntry.load(), gFinishConversionEntry.load(), gConversionModule.load(),
          gConversionMajor.load(), gConversionMinor.load()};
}

VmCalculationEntries CalculationEntries() {
  VmCalculationEntries e;
  for (size_t i = 0; i < kCalculationEntryCount; ++i) e.entries[i] = gCalculationEntries[i].load();
  e.module = gCalculationModule.load();
  e.major = gCalculationMajor.load();
  e.minor = gCalculationMinor.load();
  return e;
}

void* CalculationEntry(const char* name) {
  // strcmp needs a non-null name. A null answer can mean an unknown name or a known entry that is
  // not stored yet.
  if (!name) return nullptr;
  for (size_t i = 0; i < kCalculationEntryCount; ++i)
    if (std::strcmp(kCalculationEntryNames[i], name) == 0) return gCalculationEntries[i].load();
  return nullptr;
}

void ResetVmEntries() {
  // Only the stored pointers are cleared; the module is not closed. Copies handed out earlier keep
  // their old values and are usable only while that module stays loaded.
  gConversionEntry.store(nullptr);
  gFinishConversionEntry.store(nullptr);
  gConversionModule.store(nullptr);
  gConversionMajor.store(0);
  gConversionMinor.store(0);
  for (auto& e : gCalculationEntries) e.store(nullptr);
  gCalculationModule.store(nullptr);
  gCalculationMajor.store(0);
  gCalculationMinor.store(0);
}

}  // namespace vl
