/*
 * Collects the host modules the web engine needs and makes paths, fonts, images and a measuring
 * canvas from them. CreateHostServicesBundle builds the object and runs Connect, and hands it out
 * only when the required modules were found. The objects made here belong to the caller, except
 * the measuring canvas, which the bundle keeps and shares. Resource bytes obtained through the VM
 * module likewise stay in a buffer of the bundle.
 */
#include "htmllayout/host_services.h"

#include <new>

#include "foundation/host_services.h"
#include "host/host_painter.h"
#include "host/host_services_bundle.h"
#include "host/library_object.h"
#include "host/module_globals.h"
#include "htmllayout/draw_path.h"
#include "htmllayout/host_image.h"
#include "htmllayout/null_services.h"
#include "htmllayout/painter_handle.h"
#include "htmllayout/web_canvas.h"
#include "platform/interlocked.h"

namespace vl {
namespace {

void* Module(uint32_t first, uint32_t second, const char* name, void* errorContext) {
  hostabi::IHostModuleManager* modules = HostModuleManager();
  return modules != nullptr ? modules->GetModule(first, second, name, errorContext) : nullptr;
}

}  // namespace

// Painter, Unicode and VM modules are required, and the first one missing ends the call with 0.
// What was obtained by then stays in its member, so a repeated call asks only for the rest, and
// the destructor releases it. Archive and XML are optional and do not change the result.
uint32_t CHostServices::Connect(void* errorContext) {
  using namespace hostabi;
  if (painter_ == nullptr) {
    painter_ = static_cast<IHostPainterModule*>(
        Module(kPainterModuleFirst, kPainterModuleSecond, kPainterModuleName, errorContext));
    if (painter_ == nullptr) return 0;
  }
  if (unicode_ == nullptr) {
    if (auto* module = static_cast<IUnicodeModule*>(
            Module(kUnicodeModuleFirst, kUnicodeModuleSecond, kUnicodeModuleName, errorContext))) {
      IHostModuleService* service = module->GetService();
      if (service != nullptr) {
        if (unicode_ != nullptr) unicode_->Release();
        unicode_ = service;
      }
      // Only the service is kept; the module was needed just to reach it. The painter and VM
      // modules are held themselves.
      module->Release();
    }
    if (unicode_ == nullptr) return 0;
  }
  if (vm_ == nullptr) {
    vm_ = static_cast<IVmModule*>(Module(kVmModuleFirst, kVmModuleSecond, kVmModuleName, errorContext));
    if (vm_ == nullptr) return 0;
  }
  if (archive_ == nullptr) {
    if (auto* module =
            static_cast<IArchiveModule*>(Module(kArchiveModuleFirst, kArchiveModuleSecond, kArchiveModuleName, nullptr))) {
      archive_ = module->GetService();
      module->Release();
    }
    // A null object takes the place of the missing service.
    if (archive_ == nullptr) archive_ = new (std::nothrow) CNullArchiver;
  }
  if (xml_ == nullptr) {
    if (auto* module = static_cast<IXmlModule*>(Module(kXmlModuleFirst, kXmlModuleSecond, kXmlModuleName, nullptr))) {
      xml_ = module->GetService();
      module->Release();
    }
    if (xml_ == nullptr) xml_ = new (std::nothrow) CNullXmlService;
  }
  return 1;
}

CHostServices::~CHostServices() {
  // Only what was obtained: a bundle whose Connect failed half-way holds less.
  if (unicode_ != nullptr) unicode_->Release();
  if (painter_ != nullptr) painter_->Release();
  if (vm_ != nullptr) vm_->Release();
  resource_.Resize(0);
  if (canvas_ != nullptr) canvas_->Release();
  if (xml_ != nullptr) xml_->Release();
  if (archive_ != nullptr) archive_->Release();
}

uint32_t CHostServices::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CHostServices::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CHostServices::DeletingDestructor(uint32_t flags) {
  this->~CHostServices();
  if (flags & 1) ::operator delete(this);
  return this;
}

// Fetches the module at first use if Connect has not stored one; the destructor releases it in
// either case.
hostabi::IHostPainterModule* CHostServices::PainterModule() {
  if (painter_ == nullptr) painter_ = GetPainterModule(nullptr);
  return painter_;
}

void* CHostServices::NewPath() { return static_cast<hostabi::IDrawPath*>(new (std::nothrow) CDrawPath); }

void* CHostServices::NewFontHandle() {
  hostabi::IHostPainterModule* module = PainterModule();
  if (module == nullptr) return nullptr;
  hostabi::IHostFont* font = module->NewFont();
  if (font == nullptr) return nullptr;
  auto* handle = new (std::nothrow) CPainterHandle(font);
  // Drops the reference from NewFont whether or not the handle could be made, so a failed
  // allocation does not leak the font.
  font->Release();
  return static_cast<hostabi::IPainterHandle*>(handle);
}

// Made at the first call and returned again by later ones without an added reference, so callers
// borrow it and must not use it after the bundle is gone. The painter behind it is 1 by 1. If the
// canvas could not be allocated, the next call tries again.
void* CHostServices::MeasuringCanvas() {
  if (canvas_ == nullptr) {
    const hostabi::PainterSizeRecord size{1, 1, 0, 0};
    hostabi::IHostPainter* painter = CreateHostPainter(&size, 3, 0, nullptr);
    canvas_ = new (std::nothrow) CWebCanvas(painter, nullptr, 0, 0);
    if (painter != nullptr) painter->Release();
  }
  return static_cast<hostabi::IWebCanvas*>(canvas_);
}

void* CHostServices::NewImage(uintptr_t a, uintptr_t, int32_t width, int32_t height) {
  hostabi::IHostPainterModule* module = PainterModule();
  if (module == nullptr) return nullptr;
  hostabi::IHostImage* image = module->NewImage(0, 1, 0);
  if (image == nullptr) return nullptr;
  const int32_t size[2] = {width, height};
  image->SetSize(a, 0, size, 0);
  auto* holder = new (std::nothrow) CHostImage(image, nullptr);
  // The holder took its own reference in its constructor. If the holder could not be allocated,
  // this release frees the image.
  image->Release();
  return static_cast<hostabi::IHostImageHolder*>(holder);
}

void* CHostServices::NewImageFromBytes(const void* data, uint32_t count, const char16_t* name) {
  // The size is checked before anything is copied, so an oversized input costs no memory.
  if (data == nullptr || count == 0 || count > kMaxImageBytes) return nullptr;
  hostabi::IHostPainterModule* module = PainterModule();
  if (module == nullptr) return nullptr;
  CByteBlob bytes;
  if (!bytes.Assign(data, count)) return nullptr;
  hostabi::IHostImage* image = module->NewImage(0, 1, 0);
  if (image == nullptr) return nullptr;
  image->Load(&bytes, hostabi::kImageLoadBytes, nullptr);
  auto* holder = new (std::nothrow) CHostImage(image, name);
  image->Release();
  return static_cast<hostabi::IHostImageHolder*>(holder);
}

// A library client, when there is one, answers alone: its refusal is final and the VM module is
// not asked. Otherwise the VM module fills resource_, and success needs status 1 and at least one
// byte.
uint32_t CHostServices::LoadResource(const char16_t* address, const void** data, uint32_t* size) {
  if (address == nullptr || *address == 0) return 0;
  CLibraryObject* library = gLibraryObject.load(std::memory_order_acquire);
  if (library != nullptr && library->Client() != nullptr)
    return library->Client()->LoadResource(address, data, size) != 0 ? 1 : 0;
  if (vm_ == nullptr) return 0;
  // Emptied first, so that bytes from an earlier request cannot pass for this one's answer.
  resource_.Resize(0);
  hostabi::VmResourceRequest request;
  request.address = address;
  request.buffer = &resource_;
  const hostabi::VmCallResult* result = vm_->Request(&request);
  // No result object is no answer.
  if (result == nullptr || result->status != 1 || resource_.IsEmpty()) return 0;
  // The pointer leads into resource_, so it holds only until the next request through the VM
  // module or the end of the bundle; callers that need the bytes longer must copy them.
  if (data != nullptr) *data = resource_.Data();
  if (size != nullptr) *size = resource_.Size();
  return 1;
}

hostabi::IHostServicesBundle* CreateHostServicesBundle(void* errorContext) {
  auto* bundle = new (std::nothrow) CHostServices;
  if (bundle == nullptr) return nullptr;
  if (bundle->Connect(errorContext) == 0) {
    // Destroys the half-connected bundle, whose destructor gives back the modules it did get.
    bundle->Release();
    return nullptr;
  }
  return bundle;
}

}  // namespace vl
