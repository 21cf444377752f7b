// The global library object (factory kind 42): the one process-wide object
// that holds the host's web-engine component and a client object.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/host_services_bundle.h"

namespace vl::hostabi {

inline constexpr uint32_t kLibraryObjectKind = 42;

// The web-engine module's numbers and name at the module manager.
inline constexpr uint32_t kWebEngineModuleFirst = 1983;
inline constexpr uint32_t kWebEngineModuleSecond = 73;
inline constexpr const char* kWebEngineModuleName = "NRVWebKit";

// The host's web-engine component as the library object uses it.
struct IWebEngineComponent {
  virtual void Placeholder0() = 0;
  virtual void Placeholder1() = 0;
  virtual void Placeholder2() = 0;
  // slot 3: receives the bundle of host services and takes its own reference.
  virtual void SetHostServices(IHostServicesBundle* bundle) = 0;
};

// The client object a host sets on the library object.
struct ILibraryClient {
  virtual uint32_t AddRef() = 0;   // 0
  virtual uint32_t Release() = 0;  // 1
  // 2: resource data by address, asked by the bundle before the host's own.
  virtual uint32_t LoadResource(const char16_t* address, const void** data, uint32_t* size) = 0;
};

struct ILibraryObject {
  virtual uint32_t HostQuery0() = 0;  // 0: answers 1
  virtual uint32_t HostQuery1() = 0;  // 1: answers 1
  virtual uint32_t HostQuery2() = 0;  // 2: answers 5
  virtual void HostNotify3() = 0;     // 3
  virtual void HostNotify4() = 0;     // 4
  virtual void HostNotify5() = 0;     // 5
  // 6: drops one reference; at 0 the object deletes itself. Answers the new count.
  virtual uint32_t Release() = 0;
  // 7: holds `client` instead of the one held (references taken and dropped).
  virtual void SetClient(ILibraryClient* client) = 0;
  // 8: the web-engine component, obtained on first use; null when there is none.
  virtual IWebEngineComponent* GetWebEngine(void* errorContext) = 0;
};

}  // namespace vl::hostabi
