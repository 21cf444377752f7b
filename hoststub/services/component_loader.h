// Loading the component as the host does: the host module and the component
// module are loaded with the system loader; the component's DllMain is called
// with reason 1 right after loading and with reason 0 right before unloading;
// the component is attached with the attach record naming the host module,
// and it is unloaded before the host module.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "hostabi/attach_record.h"
#include "hostabi/component_entry_points.h"
#include "hoststub/services/host_stub_control.h"

namespace vl::hoststub {

// A loaded host module (libhoststub.so or a variant).
class HostModuleLibrary {
 public:
  // Null with *error set when the module cannot be loaded or has no control entry.
  static std::unique_ptr<HostModuleLibrary> Open(const std::string& path, std::string* error);
  ~HostModuleLibrary();
  HostModuleLibrary(const HostModuleLibrary&) = delete;
  HostModuleLibrary& operator=(const HostModuleLibrary&) = delete;

  void* Handle() const { return handle_; }
  IHostStubControl& Control() const { return *control_; }

 private:
  HostModuleLibrary(void* handle, IHostStubControl* control) : handle_(handle), control_(control) {}
  void* handle_;
  IHostStubControl* control_;
};

struct ComponentEntries {
  hostabi::DllMainFn dllMain = nullptr;
  hostabi::InitLibraryFn initLibrary = nullptr;
  hostabi::TermLibraryFn termLibrary = nullptr;
  hostabi::ExecutionFn execution = nullptr;
  hostabi::InfoComposanteFn infoComposante = nullptr;
  hostabi::CommandeComposanteFn commandeComposante = nullptr;
  hostabi::QueryProxyFn queryProxy = nullptr;
  hostabi::InitFromVmFn initConvFromVm = nullptr;
  hostabi::InitFromVmFn initCalcFromVm = nullptr;
};

// The loaded component module. Opening calls DllMain(1); destruction calls
// DllMain(0) and unloads it.
class ComponentLibrary {
 public:
  // Null with *error set when the module cannot be loaded or lacks an entry.
  static std::unique_ptr<ComponentLibrary> Open(const std::string& path, std::string* error);
  ~ComponentLibrary();
  ComponentLibrary(const ComponentLibrary&) = delete;
  ComponentLibrary& operator=(const ComponentLibrary&) = delete;

  const ComponentEntries& Entries() const { return entries_; }
  void* Handle() const { return handle_; }
  // What DllMain(1) answered.
  int32_t InitAnswer() const { return initAnswer_; }

  // Sends the attach event with a record of the given version naming the
  // host module and carrying `moduleManager` (read from version 12 on).
  uint32_t Attach(void* hostModule, uint32_t recordVersion = 11,
                  hostabi::IHostModuleManager* moduleManager = nullptr);
  uint32_t Detach();

 private:
  ComponentLibrary(void* handle, const ComponentEntries& entries)
      : handle_(handle), entries_(entries) {}
  void* handle_;
  ComponentEntries entries_;
  int32_t initAnswer_ = 0;
};

// Both modules, unloaded in the host's order: the component first.
struct HostSession {
  std::unique_ptr<HostModuleLibrary> host;
  std::unique_ptr<ComponentLibrary> component;

  HostSession() = default;
  HostSession(HostSession&&) = default;
  HostSession& operator=(HostSession&& other) noexcept {
    if (this != &other) {
      Close();
      host = std::move(other.host);
      component = std::move(other.component);
    }
    return *this;
  }
  ~HostSession() { Close(); }
  void Close() {
    component.reset();
    host.reset();
  }
};

// The library file names, for loaders that know the folder they are in.
inline constexpr const char* kHostModuleFile = "libhoststub.so";
inline constexpr const char* kHostModuleWithoutEntryFile = "libhoststub_noentry.so";
inline constexpr const char* kComponentFile = "libvl200rtf.so";

// Loads host and component from `libraryDir`; on failure the session is
// empty and *error says why.
HostSession OpenSession(const std::string& libraryDir, std::string* error,
                        const char* hostFile = kHostModuleFile);

}  // namespace vl::hoststub
