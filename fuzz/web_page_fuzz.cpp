// The web-engine stand-in over arbitrary bytes read as UTF-8 HTML: the page
// loads, lays out at 300 pixels and paints through the canvas into the
// recording painter without crashing, hanging or reading files (it has no
// base folder).
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostabi/web_engine.h"
#include "hoststub/webengine/engine_text.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/web_canvas.h"
#include "testsupport/painter_stand_in.h"
#include "testsupport/web_engine_stand_in.h"

namespace {

constexpr int32_t kWidth = 300;
constexpr int32_t kTall = 10000000;

struct Host {
  vl::testsupport::WebEngineStandIn web;
  vl::testsupport::DeviceContext display;
};

Host& TheHost() {
  static auto* host = new Host;
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Host& host = TheHost();
  auto* object = static_cast<vl::hostabi::IWebConfigurationObject*>(
      host.web.painting.manager.CreateObject(42, 5, 1, 1, vl::hostabi::kWebConfigurationClass, 5, nullptr));
  if (object == nullptr) __builtin_trap();
  vl::hostabi::IWebView* view = object->CreateView(nullptr);
  object->Release();
  vl::hostabi::IWebPage* page = view->GetPage();
  const std::u16string html = vl::hoststub::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
  page->SetSize(kWidth, kTall);
  page->Load(html.c_str(), u"");
  {
    vl::CLayoutElementList list;
    vl::CLayoutRecorder recorder(&list, host.display.Context(), kWidth, kTall, vl::CLayoutRecorder::Lifetime::kEmbedded);
    auto* canvas = new vl::CWebCanvas(&recorder, recorder.ImageSink(), 0, 0, false);
    page->Paint(canvas, vl::RECT{0, 0, kWidth, kTall});
    canvas->Destroy();
  }
  page->Release();
  view->Release();
  // The recording painter, the modules and the module manager log every
  // call; the logs are dropped after each input so the process does not grow
  // with the run.
  host.display.Painter().ClearCalls();
  host.web.painting.ForgetCalls();
  return 0;
}
