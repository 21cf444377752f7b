// The web-engine stand-in over arbitrary bytes read as UTF-8 HTML: the page
// loads, lays out at 300 pixels and paints through the canvas into the
// recording painter without crashing, hanging or reading files (it has no
// base folder).
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/host_services.h"
#include "host/host_services_bundle.h"
#include "hostabi/web_engine.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_painter.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_string_service.h"
#include "hoststub/webengine/engine_text.h"
#include "hoststub/webengine/web_engine.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/web_canvas.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"

namespace {

constexpr int32_t kWidth = 300;
constexpr int32_t kTall = 10000000;

struct Host {
  Host() {
    vl::gHostAllocator.store(&allocator);
    vl::gHostStringManager.store(&strings);
    vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kFixed);
    modules.RegisterOn(manager);
    engine.RegisterOn(manager);
    vl::gHostModuleManager.store(&manager);
    vl::hostabi::IHostServicesBundle* bundle = vl::CreateHostServicesBundle(nullptr);
    engine.SetHostServices(bundle);
    if (bundle != nullptr) bundle->Release();
    dc = vl::CreateDeviceMemoryDC(vl::DT_RASDISPLAY, 96, 96);
    context = vl::CGdiContext::FromDC(dc, -1, -1, nullptr);
  }
  vl::hoststub::StubAllocator allocator;
  vl::hoststub::StubStringService strings;
  vl::hoststub::StubModuleManager manager;
  vl::hoststub::StandardModules modules;
  vl::hoststub::StubWebEngine engine;
  vl::HDC dc = nullptr;
  vl::CGdiContext* context = nullptr;
};

Host& TheHost() {
  static auto* host = new Host;
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Host& host = TheHost();
  auto* object = static_cast<vl::hostabi::IWebConfigurationObject*>(
      host.manager.CreateObject(42, 5, 1, 1, vl::hostabi::kWebConfigurationClass, 5, nullptr));
  if (object == nullptr) __builtin_trap();
  vl::hostabi::IWebView* view = object->CreateView(nullptr);
  object->Release();
  vl::hostabi::IWebPage* page = view->GetPage();
  const std::u16string html = vl::hoststub::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
  page->SetSize(kWidth, kTall);
  page->Load(html.c_str(), u"");
  {
    vl::CLayoutElementList list;
    vl::CLayoutRecorder recorder(&list, host.context, kWidth, kTall, vl::CLayoutRecorder::Lifetime::kEmbedded);
    auto* canvas = new vl::CWebCanvas(&recorder, recorder.ImageSink(), 0, 0, false);
    page->Paint(canvas, vl::RECT{0, 0, kWidth, kTall});
    canvas->Destroy();
  }
  page->Release();
  view->Release();
  // The recording painter, the modules and the module manager log every
  // call; the logs are dropped after each input so the process does not grow
  // with the run.
  static_cast<vl::hoststub::StubPainter*>(host.context->GetPainter())->ClearCalls();
  host.modules.ClearOperations();
  host.manager.ClearRequests();
  return 0;
}
