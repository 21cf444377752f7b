// CHostServices: the bundle of host services given to the host's web engine
// (fonts, images, paths, a measuring canvas and resource data). It connects
// to the painting module, the Unicode service and the virtual machine, which
// are required, and to the archive and XML services, which stand-bys replace
// when the host has none.
#pragma once
#include <cstdint>

#include "foundation/byte_blob.h"
#include "hostabi/deleting_destructor.h"
#include "hostabi/host_painter.h"
#include "hostabi/host_service_modules.h"
#include "hostabi/host_services_bundle.h"

namespace vl {

class CWebCanvas;

// Byte counts above this make no image.
inline constexpr uint32_t kMaxImageBytes = 64u * 1024 * 1024;

class CHostServices final : public hostabi::IHostServicesBundle, public hostabi::IDeletingDestructor {
 public:
  CHostServices() = default;
  CHostServices(const CHostServices&) = delete;
  CHostServices& operator=(const CHostServices&) = delete;

  // Obtains what is not held yet; 1 when every required module is there,
  // else 0 (what was obtained stays held and is released with the bundle).
  uint32_t Connect(void* errorContext);

  uint32_t GetVersion() override { return hostabi::kHostServicesBundleVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  void* XmlService() override { return xml_; }
  void* ArchiveService() override { return archive_; }
  void* UnicodeService() override { return unicode_; }
  void* NewPath() override;
  void* NewFontHandle() override;
  void* MeasuringCanvas() override;
  void* NewImage(uintptr_t a, uintptr_t ignored, int32_t width, int32_t height) override;
  void* NewImageFromBytes(const void* data, uint32_t count, const char16_t* name) override;
  uint32_t LoadResource(const char16_t* address, const void** data, uint32_t* size) override;

  void* DeletingDestructor(uint32_t flags) override;

 private:
  ~CHostServices();
  // The painting module, obtained again when it was lost.
  hostabi::IHostPainterModule* PainterModule();

  uint32_t refCount_ = 1;
  hostabi::IHostModuleService* unicode_ = nullptr;
  hostabi::IHostModuleService* archive_ = nullptr;
  hostabi::IHostModuleService* xml_ = nullptr;
  hostabi::IHostPainterModule* painter_ = nullptr;
  hostabi::IVmModule* vm_ = nullptr;
  CWebCanvas* canvas_ = nullptr;
  CByteBlob resource_;
};

}  // namespace vl
