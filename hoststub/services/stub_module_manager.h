// The stand-in for the host's module manager (host service 7): a registry of
// module stand-ins by name and of object factories by class name. A module
// or class that is not registered gives null, as the host does for one it
// cannot load. Every request is recorded for the tests.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "hostabi/host_module_manager.h"

namespace vl::hoststub {

struct ModuleRequest {
  uint32_t first;
  uint32_t second;
  std::string name;
  void* errorContext;
};

struct ObjectRequest {
  uint32_t words[5];  // the four leading words and the one after the class name
  std::string className;
  void* errorContext;
};

class StubModuleManager final : public hostabi::IHostModuleManager {
 public:
  // Makes an object of a class; answers null when it cannot.
  using ObjectFactory = std::function<void*(const ObjectRequest&)>;

  StubModuleManager() = default;
  StubModuleManager(const StubModuleManager&) = delete;
  StubModuleManager& operator=(const StubModuleManager&) = delete;

  // IHostModuleManager
  void* GetModule(uint32_t first, uint32_t second, const char* name, void* errorContext) override;
  void* CreateObject(uint32_t a, uint32_t b, uint32_t c, uint32_t d, const char* className,
                     uint32_t e, void* errorContext) override;

  // Registry. A module is answered as it is registered, for any numbers;
  // registering null removes it.
  void RegisterModule(const std::string& name, void* module);
  void RegisterClass(const std::string& className, ObjectFactory factory);
  // Forgets the registrations and the recorded requests.
  void Reset();
  // Forgets the recorded requests only; the registrations stay.
  void ClearRequests();

  std::vector<ModuleRequest> ModuleRequests() const;
  std::vector<ObjectRequest> ObjectRequests() const;

  void Placeholder0() override { TrapSlot(0); }
  void Placeholder1() override { TrapSlot(1); }
  void Placeholder2() override { TrapSlot(2); }
  void Placeholder3() override { TrapSlot(3); }
  void Placeholder4() override { TrapSlot(4); }
  void Placeholder5() override { TrapSlot(5); }
  void Placeholder6() override { TrapSlot(6); }
  void Placeholder8() override { TrapSlot(8); }
  void Placeholder9() override { TrapSlot(9); }
  void Placeholder10() override { TrapSlot(10); }
  void Placeholder11() override { TrapSlot(11); }
  void Placeholder12() override { TrapSlot(12); }

 private:
  [[noreturn]] static void TrapSlot(int slot);

  mutable std::mutex mutex_;  // guards what follows
  std::map<std::string, void*> modules_;
  std::map<std::string, ObjectFactory> classes_;
  std::vector<ModuleRequest> moduleRequests_;
  std::vector<ObjectRequest> objectRequests_;
};

}  // namespace vl::hoststub
