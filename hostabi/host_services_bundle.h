// The bundle of host services the component gives to the host's web-engine
// component when the engine is first obtained: fonts, images, paths, a
// measuring canvas and resource data for the engine, which owns none of its
// own. Reference counted; the engine keeps its own reference.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"

namespace vl::hostabi {

inline constexpr uint32_t kHostServicesBundleVersion = 5;

struct IHostServicesBundle {
  virtual uint32_t GetVersion() = 0;                   // 0: 5
  virtual uint32_t AddRef() = 0;                       // 1
  virtual uint32_t Release() = 0;                      // 2: destroyed at 0
  virtual void* XmlService() = 0;                      // 3: no reference added
  virtual void* ArchiveService() = 0;                  // 4
  virtual void* UnicodeService() = 0;                  // 5
  virtual void* NewPath() = 0;                         // 6: one reference for the caller
  virtual void* NewFontHandle() = 0;                   // 7
  virtual void* MeasuringCanvas() = 0;                 // 8: kept by the bundle
  virtual void* NewImage(uintptr_t a, uintptr_t ignored, int32_t width, int32_t height) = 0;  // 9
  virtual void* NewImageFromBytes(const void* data, uint32_t count, const char16_t* name) = 0;  // 10
  // 11: the data of a resource by its address; 1 with data and size set, or 0.
  virtual uint32_t LoadResource(const char16_t* address, const void** data, uint32_t* size) = 0;
};

}  // namespace vl::hostabi
