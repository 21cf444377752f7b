#include "foundation/module_descriptor.h"

#include <cstdint>

namespace vl {

// The entry points live in the host boundary, above this library. Weak
// references keep the foundation linkable on its own (its unit tests); in the
// component they resolve to the real functions.
[[gnu::weak]] int32_t InitLibrary(void* module);
[[gnu::weak]] void TermLibrary();
[[gnu::weak]] void* QueryProxy(uint32_t kind);
[[gnu::weak]] uintptr_t InfoComposante(uint32_t code, uint32_t index);
[[gnu::weak]] uint32_t Execution(uint32_t event, uintptr_t argument);

const ModuleDescriptor gModuleDescriptor = {
    gstErrorDef,
    kErrorDefinitionCount,
    kComponentNumber,
    kModuleFileName,
    kModuleVersionText,
    LookupMessageResource,
    reinterpret_cast<const void*>(&InitLibrary),
    reinterpret_cast<const void*>(&TermLibrary),
    1,
    reinterpret_cast<const void*>(&QueryProxy),
    0,
    reinterpret_cast<const void*>(&InfoComposante),
    reinterpret_cast<const void*>(&Execution),
};

}  // namespace vl
