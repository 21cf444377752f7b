// The host stand-in's painting module in process, for the programs that lay
// text out or paint without the host library (the benchmarks and the fuzz
// targets): the screen and the stand-in's font metrics as a program wants
// them, the standard modules on a module manager that the component reaches
// through its module global, and a memory device context with the graphics
// context over it; LayoutStandIn holds the three in that order, so that the
// device context is made on the screen set up and goes before the modules.
#pragma once
#include <cstdint>

#include "foundation/host_services.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_painter.h"
#include "hoststub/services/stub_module_manager.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"

namespace vl::testsupport {

// A screen of 96 dpi and the font metrics `mode` while this lives; then
// both go back to what the environment says.
class ScreenAndMetrics {
 public:
  explicit ScreenAndMetrics(hoststub::FontMetricsMode mode) {
    hoststub::SetFontMetricsMode(mode);
    SetScreenResolution(96);
  }
  ~ScreenAndMetrics() {
    SetScreenResolution(-1);
    hoststub::UnsetFontMetricsMode();
  }
  ScreenAndMetrics(const ScreenAndMetrics&) = delete;
  ScreenAndMetrics& operator=(const ScreenAndMetrics&) = delete;
};

// The standard modules registered on a manager, which is the host's module
// manager while this lives.
struct PainterModules {
  PainterModules() {
    modules.RegisterOn(manager);
    gHostModuleManager.store(&manager);
  }
  ~PainterModules() { gHostModuleManager.store(nullptr); }
  PainterModules(const PainterModules&) = delete;
  PainterModules& operator=(const PainterModules&) = delete;

  // The modules and the manager log every call; a long run drops the logs
  // so that it does not grow with them.
  void ForgetCalls() {
    modules.ClearOperations();
    manager.ClearRequests();
  }

  hoststub::StubModuleManager manager;
  hoststub::StandardModules modules;
};

// A memory device context of `dpi` dots per inch (a display by default)
// and the graphics context over it, painting through the stand-in painter.
class DeviceContext {
 public:
  explicit DeviceContext(int32_t technology = DT_RASDISPLAY, int32_t dpi = 96)
      : dc_(CreateDeviceMemoryDC(technology, dpi, dpi)), context_(CGdiContext::FromDC(dc_, -1, -1, nullptr)) {}
  ~DeviceContext() {
    context_->Release();
    DeleteDC(dc_);
  }
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  CGdiContext* Context() const { return context_; }
  // The painter logs every call for tests; a long run empties the log.
  hoststub::StubPainter& Painter() const { return *static_cast<hoststub::StubPainter*>(context_->GetPainter()); }

 private:
  HDC dc_;
  CGdiContext* context_;
};

// What text layout runs on: the screen and font metrics, the modules and a
// 96-dpi display context.
struct LayoutStandIn {
  explicit LayoutStandIn(hoststub::FontMetricsMode mode) : screen(mode) {}

  CGdiContext* Context() const { return display.Context(); }
  // Empties the painter's, the modules' and the manager's logs.
  void ForgetCalls() {
    display.Painter().ClearCalls();
    painting.ForgetCalls();
  }

  ScreenAndMetrics screen;
  PainterModules painting;
  DeviceContext display;
};

}  // namespace vl::testsupport
