// The entry points the component's module exports, as a loader sees them.
// The module also exports DllMain, which whoever loads it calls with reason 1
// right after loading and with reason 0 right before unloading, as the
// system loader of the host's original platform does.
#pragma once
#include <cstdint>

namespace vl::hostabi {

inline constexpr uint32_t kDllProcessDetach = 0;
inline constexpr uint32_t kDllProcessAttach = 1;

using DllMainFn = int32_t (*)(void* module, uint32_t reason, void* reserved);
using InitLibraryFn = int32_t (*)(void* module);
using TermLibraryFn = void (*)();
using ExecutionFn = uint32_t (*)(uint32_t event, uintptr_t argument);
using InfoComposanteFn = uintptr_t (*)(uint32_t code, uint32_t index);
using CommandeComposanteFn = uint32_t (*)(uint32_t command, uintptr_t argument);
using QueryProxyFn = void* (*)(uint32_t kind);
// (host module, major version, minor version) -> 1 or 0.
using InitFromVmFn = int32_t (*)(void* hostModule, uint32_t major, uint32_t minor);

}  // namespace vl::hostabi
