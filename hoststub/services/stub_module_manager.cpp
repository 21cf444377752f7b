/*
 * Looks up modules and object factories by name and logs each lookup, whether it finds something
 * or not. One mutex guards both tables and both logs, and the getters return copies, so a caller
 * can go through a log while other threads add to it. Module pointers are stored and answered as
 * given; nothing here frees them.
 */
#include "hoststub/services/stub_module_manager.h"

#include <utility>

#include "hoststub/services/stub_trap.h"

namespace vl::hoststub {

void StubModuleManager::TrapSlot(int slot) { TrapUnusedSlot("IHostModuleManager", slot); }

void* StubModuleManager::GetModule(uint32_t first, uint32_t second, const char* name,
                                   void* errorContext) {
  std::lock_guard lock(mutex_);
  std::string key = name ? name : "";
  // Logged before the lookup, so a miss is on record too. The two numbers are only recorded; the
  // name alone picks the module.
  moduleRequests_.push_back({first, second, key, errorContext});
  auto it = modules_.find(key);
  return it == modules_.end() ? nullptr : it->second;
}

void* StubModuleManager::CreateObject(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                                      const char* className, uint32_t e, void* errorContext) {
  ObjectRequest request{{a, b, c, d, e}, className ? className : "", errorContext};
  ObjectFactory factory;
  {
    std::lock_guard lock(mutex_);
    objectRequests_.push_back(request);
    auto it = classes_.find(request.className);
    if (it == classes_.end()) return nullptr;
    // Taken as a copy, so that removing or replacing the class during the call cannot destroy the
    // function while it runs.
    factory = it->second;
  }
  // The factory runs outside the lock: it may ask the manager for modules.
  return factory ? factory(request) : nullptr;
}

void StubModuleManager::RegisterModule(const std::string& name, void* module) {
  std::lock_guard lock(mutex_);
  if (module) {
    modules_[name] = module;
  } else {
    modules_.erase(name);
  }
}

void StubModuleManager::RegisterClass(const std::string& className, ObjectFactory factory) {
  std::lock_guard lock(mutex_);
  // An empty factory removes the class, so the table holds only factories that can be called.
  if (factory) {
    classes_[className] = std::move(factory);
  } else {
    classes_.erase(className);
  }
}

void StubModuleManager::Reset() {
  std::lock_guard lock(mutex_);
  modules_.clear();
  classes_.clear();
  moduleRequests_.clear();
  objectRequests_.clear();
}

void StubModuleManager::ClearRequests() {
  std::lock_guard lock(mutex_);
  moduleRequests_.clear();
  objectRequests_.clear();
}

std::vector<ModuleRequest> StubModuleManager::ModuleRequests() const {
  std::lock_guard lock(mutex_);
  return moduleRequests_;
}

std::vector<ObjectRequest> StubModuleManager::ObjectRequests() const {
  std::lock_guard lock(mutex_);
  return objectRequests_;
}

}  // namespace vl::hoststub
