// The host stand-in's web engine in process, for the programs that render
// HTML without the host library (the benchmarks and the fuzz targets): the
// stand-in allocator and string service installed, the standard modules
// with the engine beside them on the host's module manager, fixed font
// metrics, and the component's bundle of host services handed to the
// engine. A program makes it once and keeps it for the process's life.
#pragma once

#include "foundation/host_services.h"
#include "host/host_services_bundle.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_string_service.h"
#include "hoststub/webengine/web_engine.h"
#include "testsupport/painter_stand_in.h"

namespace vl::testsupport {

struct WebEngineStandIn {
  WebEngineStandIn() {
    gHostAllocator.store(&allocator);
    gHostStringManager.store(&strings);
    hoststub::SetFontMetricsMode(hoststub::FontMetricsMode::kFixed);
    engine.RegisterOn(painting.manager);
    hostabi::IHostServicesBundle* bundle = CreateHostServicesBundle(nullptr);
    engine.SetHostServices(bundle);
    if (bundle != nullptr) bundle->Release();
  }
  WebEngineStandIn(const WebEngineStandIn&) = delete;
  WebEngineStandIn& operator=(const WebEngineStandIn&) = delete;

  hoststub::StubAllocator allocator;
  hoststub::StubStringService strings;
  PainterModules painting;
  hoststub::StubWebEngine engine;
};

}  // namespace vl::testsupport
