/*
 * Connects the three default modules to a module manager under their host names and clears their
 * logs together. The manager is given pointers to members of this object, so RemoveFrom has to run
 * before the object goes away if the manager is still in use.
 */
#include "hoststub/painter/standard_modules.h"

#include <dlfcn.h>

#include "hostabi/host_painter.h"
#include "hostabi/host_service_modules.h"

namespace vl::hoststub {

void StandardModules::RegisterOn(StubModuleManager& manager) {
  manager.RegisterModule(hostabi::kPainterModuleName, static_cast<hostabi::IHostPainterModule*>(&painter_));
  manager.RegisterModule(hostabi::kUnicodeModuleName, static_cast<hostabi::IUnicodeModule*>(&unicode_));
  manager.RegisterModule(hostabi::kVmModuleName, static_cast<hostabi::IVmModule*>(&vm_));
}

void StandardModules::RemoveFrom(StubModuleManager& manager) {
  // Registering null under a name removes it, so no StandardModules object is needed here.
  manager.RegisterModule(hostabi::kPainterModuleName, nullptr);
  manager.RegisterModule(hostabi::kUnicodeModuleName, nullptr);
  manager.RegisterModule(hostabi::kVmModuleName, nullptr);
}

void KeepPaintingLibrariesLoaded() {
  for (const char* name : {"libcairo.so.2", "libpixman-1.so.0", "libfontconfig.so.1", "libfreetype.so.6",
                           "libpng16.so.16"}) {
    // Already loaded as dependencies: this only marks them never to be unloaded.
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
}

void StandardModules::ClearOperations() {
  painter_.ClearOperations();
  unicode_.ClearOperations();
  vm_.ClearOperations();
}

}  // namespace vl::hoststub
