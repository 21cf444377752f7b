// Stand-bys for the host's optional archive and XML services: they take
// every request and answer it with nothing, so that the web engine's
// archive and XML requests fail quietly when the host has no such module.
// Each is {operation table, deleting-destructor table, reference count}.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/host_service_modules.h"

namespace vl {

class CNullServiceBase : public hostabi::IHostModuleService, public hostabi::IDeletingDestructor {
 public:
  uint32_t GetVersion() override { return 1; }
  uint32_t AddRef() override;
  uint32_t Release() override;

 protected:
  CNullServiceBase() = default;
  ~CNullServiceBase() = default;

 private:
  uint32_t refCount_ = 1;
};

class CNullArchiver final : public CNullServiceBase {
 public:
  virtual uint32_t Operation3(uintptr_t, uintptr_t, uintptr_t, uintptr_t) { return 0; }
  void* DeletingDestructor(uint32_t flags) override;
};

// Operations 3 to 27, each with as many words as the host passes; those
// that answer something answer 0.
class CNullXmlService final : public CNullServiceBase {
 public:
  using W = uintptr_t;
  virtual uint32_t Operation3(W, W, W, W, W) { return 0; }
  virtual uint32_t Operation4(W, W, W, W) { return 0; }
  virtual uint32_t Operation5(W, W, W, W) { return 0; }
  virtual void Operation6() {}
  virtual uint32_t Operation7(W, W) { return 0; }
  virtual uint32_t Operation8(W, W, W) { return 0; }
  virtual uint32_t Operation9(W, W) { return 0; }
  virtual uint32_t Operation10(W, W) { return 0; }
  virtual void Operation11(W) {}
  virtual void Operation12(W) {}
  virtual uint32_t Operation13(W, W, W, W) { return 0; }
  virtual uint32_t Operation14(W, W) { return 0; }
  virtual uint32_t Operation15(W) { return 0; }
  virtual void Operation16(W, W, W, W, W, W) {}
  virtual uint32_t Operation17(W, W) { return 0; }
  virtual uint32_t Operation18(W) { return 0; }
  virtual void Operation19(W) {}
  virtual void Operation20(W) {}
  virtual void Operation21(W, W, W, W) {}
  virtual void Operation22(W) {}
  virtual uint32_t Operation23(W) { return 0; }
  virtual uint32_t Operation24(W) { return 0; }
  virtual void Operation25(W) {}
  virtual uint32_t Operation26() { return 0; }
  virtual uint32_t Operation27() { return 0; }
  void* DeletingDestructor(uint32_t flags) override;
};

}  // namespace vl
