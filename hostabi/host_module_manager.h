// The host's module manager (host service 7): hands out host modules by name
// and numbers, and creates host objects by class name. A module is a host
// object whose interface depends on the module; callers cast the answer to
// the interface of the module they asked for.
#pragma once
#include <cstdint>

namespace vl::hostabi {

struct IHostModuleManager {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  virtual void Placeholder3() = 0;
  virtual void Placeholder4() = 0;
  virtual void Placeholder5() = 0;
  virtual void Placeholder6() = 0;
  // slot 7: the module `name` with its two numbers, or null. When an error
  // context (an error object of the component) is given, the host puts its
  // error there.
  virtual void* GetModule(uint32_t first, uint32_t second, const char* name,
                          void* errorContext) = 0;
  virtual void Placeholder8() = 0;
  virtual void Placeholder9() = 0;
  virtual void Placeholder10() = 0;
  virtual void Placeholder11() = 0;
  virtual void Placeholder12() = 0;
  // slot 13: a new host object of the class `className` of a module, or null.
  virtual void* CreateObject(uint32_t a, uint32_t b, uint32_t c, uint32_t d,
                             const char* className, uint32_t e, void* errorContext) = 0;
};

}  // namespace vl::hostabi
