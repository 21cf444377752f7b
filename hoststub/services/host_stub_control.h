// What a test or the front end can see and set of the stand-in host module
// (libhoststub.so), which hands this interface out through its exported
// HostStubControl(). It records every call of the host entry, lets the
// answers to service requests be replaced, and reaches the stand-in's
// services and module registry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hostabi/host_entry.h"

namespace vl::hoststub {

// The exported name of the control entry: IHostStubControl* (*)().
inline constexpr const char* kHostStubControlEntry = "HostStubControl";

struct HostEntryCall {
  uint32_t code;
  uintptr_t number;
};

struct ModuleRequestRecord {
  uint32_t first;
  uint32_t second;
  char name[64];  // cut to fit, zero-terminated
  void* errorContext;
};

class IHostStubControl {
 public:
  // Calls of the host entry, in order.
  virtual size_t EntryCallCount() = 0;
  virtual HostEntryCall EntryCall(size_t index) = 0;
  virtual void ClearEntryCalls() = 0;

  // The answer to a service request (3053). By default: 13 the allocator,
  // 12 the string service, 7 the module manager, 9 the versioned service,
  // every other number from 1 to 15 a sentinel object of its own, 0 beyond.
  virtual uintptr_t DefaultService(uint32_t number) = 0;
  virtual void SetServiceAnswer(uint32_t number, uintptr_t value) = 0;
  // Puts every answer, the services' controls, the module registry and the
  // recorded calls back to their first state.
  virtual void Reset() = 0;

  virtual void SetVersionedServiceVersion(uint32_t version) = 0;
  virtual int64_t LiveStringBuffers() = 0;
  virtual void SetCodePage(uint32_t codePage) = 0;
  virtual void SetCharset(int32_t charset) = 0;

  // The module registry of the module manager.
  virtual void RegisterModule(const char* name, void* module) = 0;
  virtual size_t ModuleRequestCount() = 0;
  virtual ModuleRequestRecord ModuleRequest(size_t index) = 0;

  // The standard modules (painting, Unicode, virtual machine) are registered
  // at start and after every Reset; 0 removes them now and keeps them away
  // after Resets, 1 brings them back.
  virtual void UseStandardModules(uint32_t on) = 0;

  // Whether the allocator fills fresh buffer memory with its fill byte (on
  // at start and after every Reset; it shows a reader of unwritten memory).
  // A caller whose buffers are written whole before they are read turns it
  // off and saves a pass over every buffer.
  virtual void SetAllocatorFill(bool on) = 0;

 protected:
  ~IHostStubControl() = default;
};

using HostStubControlFn = IHostStubControl* (*)();

// The recorded calls of the host entry with `code`.
inline size_t CountEntryCalls(IHostStubControl& control, uint32_t code) {
  size_t n = 0;
  for (size_t i = 0; i < control.EntryCallCount(); ++i)
    if (control.EntryCall(i).code == code) ++n;
  return n;
}

// The numbers of the services asked for (code 3053), in order.
inline std::vector<uintptr_t> ServicesAsked(IHostStubControl& control) {
  std::vector<uintptr_t> asked;
  for (size_t i = 0; i < control.EntryCallCount(); ++i) {
    HostEntryCall call = control.EntryCall(i);
    if (call.code == hostabi::kHostGetService) asked.push_back(call.number);
  }
  return asked;
}

}  // namespace vl::hoststub
