// Recording the web engine's painting: 100,000 canvas calls (text runs of
// 40 characters, filled boxes and lines in turn) recorded as display
// elements through the web canvas on a context of 96 and of 192 dots per
// inch. Reports elements recorded per second.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/host_services.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_allocator.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/painter_handle.h"
#include "htmllayout/web_canvas.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"

namespace {

constexpr int kCalls = 100000;
constexpr int kRunLength = 40;

// Modules are registered before the manager is published through the global pointer, so a lookup
// through that pointer finds them present.
struct Host {
  Host() {
    vl::gHostAllocator.store(&allocator);
    vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kFixed);
    modules.RegisterOn(manager);
    vl::gHostModuleManager.store(&manager);
  }
  vl::hoststub::StubAllocator allocator;
  vl::hoststub::StubModuleManager manager;
  vl::hoststub::StandardModules modules;
};

Host& TheHost() {
  // Built on the first call and not deleted, so the global pointers to its allocator and manager
  // stay valid until the process ends.
  static auto* host = new Host;
  return *host;
}

void BM_RecordCanvasCalls(benchmark::State& state) {
  Host& host = TheHost();
  const int32_t dpi = static_cast<int32_t>(state.range(0));
  vl::HDC dc = vl::CreateDeviceMemoryDC(vl::DT_RASDISPLAY, dpi, dpi);
  vl::CGdiContext* context = vl::CGdiContext::FromDC(dc, -1, -1, nullptr);
  vl::hostabi::IHostFont* font = host.modules.Painter().NewFont();
  vl::LOGFONTW logFont{};
  logFont.lfHeight = -16;
  font->SetLogFont(&logFont);
  auto* handle = new vl::CPainterHandle(font);
  font->Release();
  const std::u16string text(kRunLength, u'x');
  // Forty advances of 8 make a run 320 wide. Text and advances take their length from kRunLength
  // because DrawText is given that one count for both.
  const std::vector<int32_t> advances(kRunLength, 8);

  int64_t elements = 0;
  for (auto _ : state) {
    vl::CLayoutElementList list;
    vl::CLayoutRecorder recorder(&list, context, 800, 10000000, vl::CLayoutRecorder::Lifetime::kEmbedded);
    // The canvas is given the recorder's address and the recorder the list's, so the canvas is
    // released before those two locals go out of scope at the end of the pass.
    auto* canvas = new vl::CWebCanvas(&recorder, recorder.ImageSink(), 0, 0);
    canvas->SetFillColor(0xFF202020, 0);
    for (int i = 0; i < kCalls; ++i) {
      // Integer division puts three consecutive calls on one row: i = 6, 7 and 8 all give y = 40.
      // The last row starts at 666 660, well inside the height of 10 000 000 given to the
      // recorder.
      const float y = static_cast<float>(i / 3 * 20);
      // 100 000 is not a multiple of three, so there are 33 334 text runs but 33 333 boxes and as
      // many lines.
      switch (i % 3) {
        case 0:
          canvas->DrawText(handle, 0, 0, advances.data(), kRunLength, 10, static_cast<int32_t>(y) + 12, text.data(),
                           kRunLength);
          break;
        case 1:
          canvas->FillRectangle(0, y, 400, 20, 0xFFEEEEEE, 0);
          break;
        default:
          canvas->DrawLine(0, y + 19, 400, y + 19, 1, 1, 0xFF000000, 0);
          break;
      }
    }
    canvas->Release();
    // Adds up what the list holds after each pass, which need not equal the number of canvas
    // calls. The sum already covers all passes, so it is not multiplied by the iteration count
    // below.
    elements += list.Count();
    benchmark::DoNotOptimize(list.Data());
  }
  state.SetItemsProcessed(elements);
  state.counters["elements/s"] = benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kIsRate);
  handle->Release();
  context->Release();
  vl::DeleteDC(dc);
}
BENCHMARK(BM_RecordCanvasCalls)->Arg(96)->Arg(192)->Unit(benchmark::kMillisecond);

}  // namespace
