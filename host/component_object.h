// CComponentObject: the host's handle on the component (factory kind 60). It
// keeps the host's call context for the duration of a host call and an error
// object, and it is the call context every language function receives;
// failures are raised on it and read by the host from its error object.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <initializer_list>

#include "foundation/message_text.h"
#include "foundation/module_descriptor.h"
#include "hostabi/component_object.h"

namespace vl {

class CXError;

class CComponentObject final : public hostabi::IComponentObject {
 public:
  // A new object owned by the calling thread, with an error object of the
  // module's descriptor when one can be made; null when memory ran out.
  static CComponentObject* Create();
  // The same with the given error object, whose reference the object takes
  // over; null gives an object without one.
  static CComponentObject* Create(CXError* error);

  // The object behind the call context a language function receives.
  static CComponentObject* From(hostabi::IComponentObject* context) {
    return static_cast<CComponentObject*>(context);
  }

  // IComponentObject
  uint32_t Version() override { return hostabi::kComponentObjectVersion; }
  uint32_t HostQuery1() override { return 2; }
  uint32_t HostQuery2() override { return 5; }
  void HostNotify3() override {}
  void HostNotify4() override {}
  void HostNotify5() override {}
  uint32_t Destroy(hostabi::IComponentObject* object) override;
  uint32_t HostQuery7(uintptr_t, uintptr_t) override { return 0; }
  void HostNotify8(uintptr_t) override {}
  uint32_t HostQuery9() override { return 5; }
  uint32_t GetKind() override { return hostabi::kComponentObjectKind; }
  uint32_t HostQuery11() override { return 1; }
  void HostNotify12(uintptr_t, uintptr_t, uintptr_t) override {}
  void HostNotify13(uintptr_t, uintptr_t, uintptr_t) override {}
  const char16_t* HostText14() override { return u""; }
  CXError* GetError() override { return error_; }
  void SetHostWord(uint32_t value) override { hostWord_ = value; }
  uint32_t Initialise() override { return InitialiseStep(); }
  void Terminate() override { ModuleTeardown(); }
  uint32_t SetProperty(uint32_t key, uintptr_t value) override;
  uintptr_t InfoComposante(uint32_t code, uint32_t index) override;
  hostabi::HostCallContext* SetCallContext(hostabi::HostCallContext* context) override;
  uint32_t RunInContext(hostabi::HostCallContext* context) override;
  uint32_t RunInContext2(hostabi::HostCallContext* context) override;
  uint32_t HostCall24(uintptr_t a) override { return HostCallStep(a); }
  void HostNotify25() override {}
  void HostNotify26() override {}
  void* DeletingDestructor(uint32_t flags) override;
  uint32_t InitialiseStep() override { return 1; }
  void ModuleTeardown() override;
  uint32_t RunStep(uintptr_t) override { return 0; }
  void RunStep2(uintptr_t, uintptr_t) override {}
  uint32_t HostCallStep(uintptr_t) override { return 0; }
  void ResolveCodePage(const hostabi::HostValueRecord* value, int32_t charset, int32_t* codePage,
                       int32_t* outputCodePage) override;

  // Raises a module error: the error object is reset, then given the error
  // of the descriptor's table with the arguments inserted into its message.
  // Nothing happens on an object without an error object.
  void SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                std::initializer_list<MessageInsert> inserts = {});
  void SetError(const ModuleDescriptor& descriptor, uint32_t errorId,
                const MessageArguments& arguments);
  void SetErrorV(const ModuleDescriptor& descriptor, uint32_t errorId, va_list args);

  hostabi::HostCallContext* CallContext() const { return callContext_; }
  uint32_t HostWord() const { return hostWord_; }
  uint32_t OwnerThread() const { return ownerThread_; }
  uint32_t CallerThread() const { return callerThread_; }

 private:
  explicit CComponentObject(CXError* error);
  ~CComponentObject() = default;
  bool ErrorFree() const;

  hostabi::HostCallContext* callContext_ = nullptr;
  CXError* error_ = nullptr;  // one reference held
  uint32_t hostWord_ = 0;
  uint32_t ownerThread_ = 0;
  uint32_t callerThread_ = 0;
};

}  // namespace vl
