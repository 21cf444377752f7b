// Paging an HTML document of 200 paragraphs at 600 x 800 pixels through the
// layout block: the first page with a cold cache (the engine renders the
// whole text once) and a later page with a warm one (only the page's
// selection, moving and cutting).
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/host_services.h"
#include "host/host_services_bundle.h"
#include "host/module_globals.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_string_service.h"
#include "hoststub/webengine/web_engine.h"
#include "htmllayout/html_layout.h"
#include "htmllayout/layout_cache.h"
#include "platform/critical_section.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"

namespace {

struct Host {
  Host() {
    vl::gHostAllocator.store(&allocator);
    vl::gHostStringManager.store(&strings);
    vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kFixed);
    modules.RegisterOn(manager);
    engine.RegisterOn(manager);
    vl::gHostModuleManager.store(&manager);
    vl::gLayoutCacheLock.store(&cacheLock);
    vl::gHtmlLayoutLock.store(&layoutLock);
    vl::hostabi::IHostServicesBundle* bundle = vl::CreateHostServicesBundle(nullptr);
    engine.SetHostServices(bundle);
    if (bundle != nullptr) bundle->Release();
    dc = vl::CreateDeviceMemoryDC(vl::DT_RASDISPLAY, 96, 96);
    context = vl::CGdiContext::FromDC(dc, -1, -1, nullptr);
    vl::LayoutCacheMadeOnce();
  }
  vl::hoststub::StubAllocator allocator;
  vl::hoststub::StubStringService strings;
  vl::hoststub::StubModuleManager manager;
  vl::hoststub::StandardModules modules;
  vl::hoststub::StubWebEngine engine;
  vl::CriticalSection cacheLock;
  vl::CriticalSection layoutLock;
  vl::HDC dc = nullptr;
  vl::CGdiContext* context = nullptr;
};

Host& TheHost() {
  static auto* host = new Host;
  return *host;
}

std::u16string Document() {
  std::u16string html = u"<style>body,p{margin:0}</style>";
  for (int i = 0; i < 200; ++i)
    html += u"<p>Paragraph of the benchmark document, long enough to break into a few lines at six hundred "
            u"pixels, with <b>bold</b> and <i>italic</i> words in it.</p>";
  return html;
}

vl::CHTMLLayout* BlockOver(const std::u16string& html, int32_t first) {
  vl::CHTMLLayout* block = vl::CHTMLLayout::New();
  vl::CRefString text;
  text.Assign(html.c_str(), static_cast<int32_t>(html.size()));
  block->SetSource(text.Detach());
  block->SetRange(first, -1);
  return block;
}

const vl::SIZE kPage{600, 800};

void BM_FirstPageColdCache(benchmark::State& state) {
  Host& host = TheHost();
  const std::u16string html = Document();
  for (auto _ : state) {
    vl::CHTMLLayout* block = BlockOver(html, 0);
    benchmark::DoNotOptimize(block->Layout(host.context, &kPage));
    benchmark::DoNotOptimize(block->CountFitting(host.context, &kPage));
    block->Release();  // the last block over the text: the cached result goes
  }
}
BENCHMARK(BM_FirstPageColdCache)->Unit(benchmark::kMillisecond);

void BM_LaterPageWarmCache(benchmark::State& state) {
  Host& host = TheHost();
  const std::u16string html = Document();
  vl::CHTMLLayout* whole = BlockOver(html, 0);  // keeps the cached result
  const vl::SIZE all{600, -1};
  whole->Layout(host.context, &all);
  const int32_t middle = whole->GetElementCount() / 2;
  for (auto _ : state) {
    vl::CHTMLLayout* block = BlockOver(html, middle);
    benchmark::DoNotOptimize(block->Layout(host.context, &kPage));
    benchmark::DoNotOptimize(block->CountFitting(host.context, &kPage));
    block->Release();
  }
  whole->Release();
}
BENCHMARK(BM_LaterPageWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace
