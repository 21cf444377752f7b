// libhoststub.so: the stand-in host module. It exports the host's own entry
// "Execution", which the component finds by name in the module named in
// its attach record, and the control entry of the tests and the front end.
#include <cstdint>

#include "hostabi/host_entry.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_host.h"
#include "hoststub/webengine/web_engine.h"

#define VL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The standard host modules, registered on the host's module manager.
vl::hoststub::StandardModules& Modules() {
  static vl::hoststub::StandardModules modules = [] {
    vl::hoststub::KeepPaintingLibrariesLoaded();
    return vl::hoststub::StandardModules();
  }();
  return modules;
}

// The web-engine component "NRVWebKit" with its class "WebKitConfiguration".
vl::hoststub::StubWebEngine& WebEngine() {
  static vl::hoststub::StubWebEngine engine;
  return engine;
}

// Destroyed when the module is unloaded, after the component that used it
// (and before the modules it registers, which were made first).
vl::hoststub::StubHost& Host() {
  static vl::hoststub::StubHost host([](vl::hoststub::StubModuleManager& manager, bool on) {
    if (on) {
      Modules().ClearOperations();
      Modules().RegisterOn(manager);
      // The services the component handed the engine stay: the component
      // hands them over once per process.
      WebEngine().ClearCounts();
      WebEngine().RegisterOn(manager);
    } else {
      vl::hoststub::StandardModules::RemoveFrom(manager);
      vl::hoststub::StubWebEngine::RemoveFrom(manager);
    }
  });
  return host;
}

}  // namespace

VL_EXPORT uintptr_t Execution(uint32_t code, uintptr_t number) {
  // The component ends: the engine gives back the services it was handed
  // while their code is still loaded.
  if (code == vl::hostabi::kHostComponentEnds) WebEngine().DropHostServices();
  return Host().Execution(code, number);
}

VL_EXPORT vl::hoststub::IHostStubControl* HostStubControl() { return &Host(); }
