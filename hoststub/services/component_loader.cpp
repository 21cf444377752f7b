#include "hoststub/services/component_loader.h"

#include <dlfcn.h>

namespace vl::hoststub {
namespace {

std::string LoaderError(const std::string& what) {
  const char* detail = dlerror();
  return detail ? what + ": " + detail : what;
}

template <typename Fn>
bool Find(void* handle, const char* name, Fn* out, std::string* error) {
  *out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (*out) return true;
  if (error) *error = std::string("missing entry point ") + name;
  return false;
}

}  // namespace

std::unique_ptr<HostModuleLibrary> HostModuleLibrary::Open(const std::string& path,
                                                          std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = LoaderError("cannot load " + path);
    return nullptr;
  }
  HostStubControlFn control = nullptr;
  if (!Find(handle, kHostStubControlEntry, &control, error) || !control()) {
    dlclose(handle);
    return nullptr;
  }
  return std::unique_ptr<HostModuleLibrary>(new HostModuleLibrary(handle, control()));
}

HostModuleLibrary::~HostModuleLibrary() { dlclose(handle_); }

std::unique_ptr<ComponentLibrary> ComponentLibrary::Open(const std::string& path,
                                                        std::string* error) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = LoaderError("cannot load " + path);
    return nullptr;
  }
  ComponentEntries e;
  bool ok = Find(handle, "DllMain", &e.dllMain, error) &&
            Find(handle, "bInitLibrary", &e.initLibrary, error) &&
            Find(handle, "TermLibrary", &e.termLibrary, error) &&
            Find(handle, "Execution", &e.execution, error) &&
            Find(handle, "InfoComposante", &e.infoComposante, error) &&
            Find(handle, "CommandeComposante", &e.commandeComposante, error) &&
            Find(handle, "pQueryProxy", &e.queryProxy, error) &&
            Find(handle, "bInitVXConvFromVM", &e.initConvFromVm, error) &&
            Find(handle, "bInitVXCalcFromVM", &e.initCalcFromVm, error);
  if (!ok) {
    dlclose(handle);
    return nullptr;
  }
  std::unique_ptr<ComponentLibrary> library(new ComponentLibrary(handle, e));
  library->initAnswer_ = e.dllMain(handle, hostabi::kDllProcessAttach, nullptr);
  return library;
}

ComponentLibrary::~ComponentLibrary() {
  entries_.dllMain(handle_, hostabi::kDllProcessDetach, nullptr);
  dlclose(handle_);
}

uint32_t ComponentLibrary::Attach(void* hostModule, uint32_t recordVersion,
                                  hostabi::IHostModuleManager* moduleManager) {
  hostabi::AttachRecord record{};
  record.version = recordVersion;
  record.hostModule = hostModule;
  record.moduleManager = moduleManager;  // the component reads it from version 12 on
  return entries_.execution(hostabi::kEventAttach, reinterpret_cast<uintptr_t>(&record));
}

uint32_t ComponentLibrary::Detach() { return entries_.execution(hostabi::kEventDetach, 0); }

HostSession OpenSession(const std::string& libraryDir, std::string* error, const char* hostFile) {
  HostSession session;
  session.host = HostModuleLibrary::Open(libraryDir + "/" + hostFile, error);
  if (!session.host) return session;
  session.component = ComponentLibrary::Open(libraryDir + "/" + kComponentFile, error);
  if (!session.component) session.host.reset();
  return session;
}

}  // namespace vl::hoststub
