#include "host/object_factory.h"

#include "host/component_object.h"
#include "host/library_object.h"
#include "host/module_globals.h"

namespace vl {

[[gnu::weak]] void* NewRtfExportDriver() { return nullptr; }
[[gnu::weak]] void* NewConversionService() { return nullptr; }
[[gnu::weak]] void* NewLayoutFactory() { return nullptr; }

void* QueryProxy(uint32_t kind) {
  switch (kind) {
    case kProxyRtfExportDriver:
      return NewRtfExportDriver();
    case kProxyConversionService:
      return NewConversionService();
    case kProxyLayoutFactory:
      return NewLayoutFactory();
    case kProxyLibraryObject: {
      CLibraryObject* library = gLibraryObject.load();
      if (!library) return nullptr;
      library->AddRef();
      return static_cast<hostabi::ILibraryObject*>(library);
    }
    case kProxyComponentObject:
      return static_cast<hostabi::IComponentObject*>(CComponentObject::Create());
    default:
      return nullptr;
  }
}

}  // namespace vl
