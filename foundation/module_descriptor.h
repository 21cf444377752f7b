// ModuleDescriptor: the static description of the component that the error
// system works from: the error table, the module's file name and version,
// the message lookup and the module's entry points.
#pragma once
#include <cstdint>

#include "foundation/error_table.h"
#include "foundation/message_table.h"

namespace vl {

using MessageResourceLookup = int32_t (*)(MessageRequest* request);

struct ModuleDescriptor {
  const ErrorDefinition* errorTable;
  uint32_t errorCount;
  uint32_t componentNumber;
  const char16_t* moduleFileName;
  const char16_t* versionText;
  MessageResourceLookup lookupMessage;
  // The module's entry points, in the host's order. The error system never
  // calls them; the host boundary hands the host its entry points itself.
  const void* initLibrary;
  const void* termLibrary;
  uint32_t one;
  const void* queryProxy;
  uint32_t zero;
  const void* infoComposante;
  const void* execution;
};

inline constexpr uint32_t kComponentNumber = 5;
inline constexpr char16_t kModuleFileName[] = u"vl200rtf.dll";
inline constexpr char16_t kModuleVersionText[] = u"20.0.22.0";

extern const ModuleDescriptor gModuleDescriptor;

}  // namespace vl
