// The object factory the host calls through pQueryProxy: the component's
// objects by kind.
#pragma once
#include <cstdint>

namespace vl {

enum ProxyKind : uint32_t {
  kProxyRtfExportDriver = 0,
  kProxyConversionService = 1,
  kProxyLayoutFactory = 2,
  kProxyLibraryObject = 42,   // the global library object, one more reference
  kProxyComponentObject = 60, // a new component object
};

// The object of a kind, or null for a kind the component does not know,
// when the object cannot be made or, for kind 42, when there is no library
// object.
void* QueryProxy(uint32_t kind);

// New objects of the subsystems, one reference for the caller. The module
// answers null for each until the subsystem that makes it is linked in; its
// definition then takes the place of the default.
void* NewRtfExportDriver();
void* NewConversionService();
void* NewLayoutFactory();

}  // namespace vl
