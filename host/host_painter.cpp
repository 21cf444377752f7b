/*
 * Gets painters from the host's painting module. Each creation borrows the module for one call: it
 * is fetched, asked for a painter and released again, and the painter goes to the caller. A
 * missing manager or module ends in null.
 */
#include "host/host_painter.h"

#include "foundation/host_services.h"

namespace vl {

hostabi::IHostPainterModule* GetPainterModule(void* errorContext) {
  hostabi::IHostModuleManager* modules = HostModuleManager();
  if (modules == nullptr) return nullptr;
  return static_cast<hostabi::IHostPainterModule*>(modules->GetModule(
      hostabi::kPainterModuleFirst, hostabi::kPainterModuleSecond, hostabi::kPainterModuleName, errorContext));
}

hostabi::IHostPainter* CreatePainterForDC(const hostabi::PainterDeviceRecord* record, void* errorContext) {
  if (record == nullptr) return nullptr;
  hostabi::IHostPainterModule* module = GetPainterModule(errorContext);
  if (module == nullptr) return nullptr;
  hostabi::IHostPainter* painter =
      record->secondDc != nullptr && record->secondDc != record->dc
          ? module->CreatePainterForTwoDCs(record->dc, record->secondDc, record->flags)
          : module->CreatePainterForDC(record->dc, record->flags);
  // The module's reference goes back whether or not a painter came out; returning early on a null
  // painter would leak it.
  module->Release();
  return painter;
}

hostabi::IHostPainter* CreateHostPainter(const hostabi::PainterSizeRecord* size, uint32_t mode, uint32_t value,
                                         void* errorContext) {
  hostabi::IHostPainterModule* module = GetPainterModule(errorContext);
  if (module == nullptr) return nullptr;
  hostabi::IHostPainter* painter = module->CreatePainterForSize(size, mode, value);
  module->Release();
  return painter;
}

}  // namespace vl
