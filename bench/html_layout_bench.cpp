// Paging an HTML document of 200 paragraphs at 600 x 800 pixels through the
// layout block: the first page with a cold cache (the engine renders the
// whole text once) and a later page with a warm one (only the page's
// selection, moving and cutting).
#include <benchmark/benchmark.h>

#include <string>

#include "host/module_globals.h"
#include "htmllayout/html_layout.h"
#include "htmllayout/layout_cache.h"
#include "platform/critical_section.h"
#include "testsupport/painter_stand_in.h"
#include "testsupport/web_engine_stand_in.h"

namespace {

struct Host {
  Host() {
    vl::gLayoutCacheLock.store(&cacheLock);
    vl::gHtmlLayoutLock.store(&layoutLock);
    vl::LayoutCacheMadeOnce();
  }
  vl::testsupport::WebEngineStandIn web;
  vl::CriticalSection cacheLock;
  vl::CriticalSection layoutLock;
  vl::testsupport::DeviceContext display;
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
    benchmark::DoNotOptimize(block->Layout(host.display.Context(), &kPage));
    benchmark::DoNotOptimize(block->CountFitting(host.display.Context(), &kPage));
    block->Release();  // the last block over the text: the cached result goes
  }
}
BENCHMARK(BM_FirstPageColdCache)->Unit(benchmark::kMillisecond);

void BM_LaterPageWarmCache(benchmark::State& state) {
  Host& host = TheHost();
  const std::u16string html = Document();
  vl::CHTMLLayout* whole = BlockOver(html, 0);  // keeps the cached result
  const vl::SIZE all{600, -1};
  whole->Layout(host.display.Context(), &all);
  const int32_t middle = whole->GetElementCount() / 2;
  for (auto _ : state) {
    vl::CHTMLLayout* block = BlockOver(html, middle);
    benchmark::DoNotOptimize(block->Layout(host.display.Context(), &kPage));
    benchmark::DoNotOptimize(block->CountFitting(host.display.Context(), &kPage));
    block->Release();
  }
  whole->Release();
}
BENCHMARK(BM_LaterPageWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace
