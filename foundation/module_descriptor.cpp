#include "foundation/module_descriptor.h"

namespace vl {

const ModuleDescriptor gModuleDescriptor = {
    gstErrorDef,      kErrorDefinitionCount, kComponentNumber, kModuleFileName,
    kModuleVersionText, LookupMessageResource, nullptr,      nullptr,
    1,                nullptr,               0,              nullptr,
    nullptr,
};

}  // namespace vl
