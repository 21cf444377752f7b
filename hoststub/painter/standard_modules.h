// The host modules the stand-in offers by default: the painting module
// "Quorvel", the Unicode module "Tessily" and the virtual machine "VM".
// libhoststub.so registers them on its module manager at start and after
// every Reset; unit tests register them on an in-process manager.
#pragma once

#include "hoststub/painter/painter_module.h"
#include "hoststub/painter/service_modules.h"
#include "hoststub/services/stub_module_manager.h"

namespace vl::hoststub {

class StandardModules {
 public:
  StandardModules() = default;
  StandardModules(const StandardModules&) = delete;
  StandardModules& operator=(const StandardModules&) = delete;

  // Registers the three modules under their names (for any numbers).
  void RegisterOn(StubModuleManager& manager);
  // Removes the three registrations (other modules stay).
  static void RemoveFrom(StubModuleManager& manager);
  // Forgets the operations the modules recorded.
  void ClearOperations();

  StubPainterModule& Painter() { return painter_; }
  StubUnicodeModule& Unicode() { return unicode_; }
  StubVmModule& Vm() { return vm_; }

 private:
  StubPainterModule painter_;
  StubUnicodeModule unicode_;
  StubVmModule vm_;
};

// Keeps the painting libraries (Cairo, pixman, fontconfig, FreeType,
// libpng) loaded for the rest of the process. They keep allocations of their
// own for the process's life; a module that links them and is unloaded would
// otherwise unmap the only pointers to those, and the leak checker would
// report them.
void KeepPaintingLibrariesLoaded();

}  // namespace vl::hoststub
