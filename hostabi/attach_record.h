// The record the host hands to the component's Execution with the attach
// event (3985). Its words were 32 bits wide on the host's original platform;
// the ones that carry a handle or an interface are pointer-sized here.
#pragma once
#include <cstdint>

#include "hostabi/host_module_manager.h"

namespace vl::hostabi {

struct AttachRecord {
  uint32_t version;
  // The host module that exports the host's "Execution" entry (a handle of
  // the system loader), or null: then nothing is imported.
  void* hostModule;
  // Two words handed on to the component's attach notification.
  uintptr_t attachWord1;
  uintptr_t attachWord2;
  // The host's module manager; read only when version >= 12.
  IHostModuleManager* moduleManager;
};

inline constexpr uint32_t kAttachRecordWithModuleManager = 12;

// Event codes of the component's Execution entry.
enum ComponentEvent : uint32_t {
  kEventAttach = 3985,                // argument: AttachRecord*
  kEventDetach = 4875,
  kEventReplaceStringService = 4878,  // argument: the new IHostStringManager*
  kEvent4879 = 4879,
  kEvent4963 = 4963,
  kEvent5238 = 5238,
  kEvent5684 = 5684,
  kEvent5864 = 5864,
};

}  // namespace vl::hostabi
