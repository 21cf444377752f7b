// The host event sink: made by the first attach, it holds the host module
// and the host's entry, and receives the host's events. Every operation of
// this component's sink is empty; the table fixes what each event reaches
// and what it answers.
#pragma once
#include <cstdint>

#include "hostabi/host_entry.h"

namespace vl {

class CComponentEventSink final {
 public:
  virtual uint32_t OnServicesImported() { return 1; }         // 0
  virtual void OnAttach(uintptr_t, uintptr_t) {}               // 1
  virtual void OnDetach() {}                                   // 2
  virtual void OnEvent4879() {}                                // 3
  virtual void OnEvent5684() {}                                // 4
  virtual void OnEvent5864() {}                                // 5
  virtual uint32_t Accepts4963(uintptr_t) { return 1; }        // 6
  virtual uint32_t Accepts5238(uintptr_t) { return 0; }        // 7

  void* hostModule = nullptr;                         // from the attach record
  hostabi::HostExecutionFn hostExecution = nullptr;   // the host's "Execution", or null
  uint32_t detached = 0;                              // 1 after the last detach
};

}  // namespace vl
