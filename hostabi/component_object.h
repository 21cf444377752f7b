// The component object: the host's handle on the component, made by the
// object factory (kind 60). It keeps the host's call context for the current
// call and an error object, and it is the call context that every language
// function receives. The host calls it by slot number; "this" is passed with
// each operation.
#pragma once
#include <cstdint>

#include "hostabi/host_call_context.h"

namespace vl {
class CXError;
}

namespace vl::hostabi {

struct HostValueRecord;

inline constexpr uint32_t kComponentObjectVersion = 7;
inline constexpr uint32_t kComponentObjectKind = 60;
inline constexpr uint32_t kComponentObjectSlots = 34;
// SetProperty keys.
inline constexpr uint32_t kPropertyOwnerThread = 1;

struct IComponentObject {
  virtual uint32_t Version() = 0;                     // 0: answers 7
  virtual uint32_t HostQuery1() = 0;                  // 1: answers 2
  virtual uint32_t HostQuery2() = 0;                  // 2: answers 5
  virtual void HostNotify3() = 0;                     // 3
  virtual void HostNotify4() = 0;                     // 4
  virtual void HostNotify5() = 0;                     // 5
  // 6: destroys `object` (when not null) through its deleting destructor.
  virtual uint32_t Destroy(IComponentObject* object) = 0;
  virtual uint32_t HostQuery7(uintptr_t a, uintptr_t b) = 0;  // 7: answers 0
  virtual void HostNotify8(uintptr_t a) = 0;          // 8
  virtual uint32_t HostQuery9() = 0;                  // 9: answers 5
  virtual uint32_t GetKind() = 0;                     // 10: answers 60
  virtual uint32_t HostQuery11() = 0;                 // 11: answers 1
  virtual void HostNotify12(uintptr_t a, uintptr_t b, uintptr_t c) = 0;  // 12
  virtual void HostNotify13(uintptr_t a, uintptr_t b, uintptr_t c) = 0;  // 13
  virtual const char16_t* HostText14() = 0;           // 14: the empty text
  virtual CXError* GetError() = 0;                    // 15: the error object, or null
  virtual void SetHostWord(uint32_t value) = 0;       // 16
  virtual uint32_t Initialise() = 0;                  // 17: what slot 28 answers
  virtual void Terminate() = 0;                       // 18: runs slot 29
  virtual uint32_t SetProperty(uint32_t key, uintptr_t value) = 0;        // 19
  virtual uintptr_t InfoComposante(uint32_t code, uint32_t index) = 0;    // 20
  // 21: records the calling thread, installs `context`; answers the previous one.
  virtual HostCallContext* SetCallContext(HostCallContext* context) = 0;
  virtual uint32_t RunInContext(HostCallContext* context) = 0;            // 22
  virtual uint32_t RunInContext2(HostCallContext* context) = 0;           // 23
  virtual uint32_t HostCall24(uintptr_t a) = 0;       // 24: what slot 32 answers
  virtual void HostNotify25() = 0;                    // 25
  virtual void HostNotify26() = 0;                    // 26
  // 27: releases the error object, then frees the object when flags bit 0 is set.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
  virtual uint32_t InitialiseStep() = 0;              // 28: answers 1
  virtual void ModuleTeardown() = 0;                  // 29
  virtual uint32_t RunStep(uintptr_t a) = 0;          // 30: answers 0
  virtual void RunStep2(uintptr_t a, uintptr_t b) = 0;  // 31
  virtual uint32_t HostCallStep(uintptr_t a) = 0;     // 32: answers 0
  // 33: the code page of a text value for a character set (-1: the host's
  // current one), and optionally the code page of the output.
  virtual void ResolveCodePage(const HostValueRecord* value, int32_t charset, int32_t* codePage,
                               int32_t* outputCodePage) = 0;
};

}  // namespace vl::hostabi
