// The layout-result cache and the web-engine stand-in: a Lookup that hits
// an entry of a 1 MB source among 1,000 keys (one hash and one comparison
// over the text), and the stand-in's load, layout and paint of a document
// of 200 paragraphs at 600 pixels into the recording painter.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/module_globals.h"
#include "htmllayout/layout_cache.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/web_configuration.h"
#include "platform/critical_section.h"
#include "testsupport/painter_stand_in.h"
#include "testsupport/web_engine_stand_in.h"

namespace {

struct Host {
  Host() { vl::gLayoutCacheLock.store(&cacheLock); }
  vl::testsupport::WebEngineStandIn web;
  vl::CriticalSection cacheLock;
};

Host& TheHost() {
  static auto* host = new Host;
  return *host;
}

void BM_CacheLookupOfAMegabyteSource(benchmark::State& state) {
  TheHost();
  vl::CLayoutCache* cache = vl::LayoutCacheMadeOnce();
  const vl::testsupport::DeviceContext display;
  vl::CGdiContext* context = display.Context();
  const vl::SIZE size{600, 10000000};
  std::vector<vl::CLayoutCacheHandle*> handles;
  std::u16string source(1024 * 1024, u'x');
  for (int k = 0; k < 1000; ++k) {
    source.replace(0, 8, std::u16string(u"key") + std::u16string(1, char16_t(u'A' + k % 26)) +
                             std::u16string(1, char16_t(u'A' + (k / 26) % 26)) +
                             std::u16string(1, char16_t(u'A' + k / 676)) + u"__");
    vl::CLayoutElementList list;
    vl::CLayoutCacheResult result;
    cache->Store(&list, 16, source, size, context, nullptr, &result);
    handles.push_back(result.handle);
  }
  for (auto _ : state) {
    vl::CLayoutElementList out;
    vl::CLayoutCacheResult result;
    const bool hit = cache->Lookup(source, size, context, &out, &result);
    benchmark::DoNotOptimize(hit);
    if (result.handle != nullptr) result.handle->Release();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size() * 2));
  for (vl::CLayoutCacheHandle* handle : handles)
    if (handle != nullptr) handle->Release();
}
BENCHMARK(BM_CacheLookupOfAMegabyteSource)->Unit(benchmark::kMicrosecond);

void BM_RenderTwoHundredParagraphs(benchmark::State& state) {
  TheHost();
  std::u16string html = u"<html><body>";
  for (int p = 0; p < 200; ++p)
    html += u"<p>Paragraph " + std::u16string(1, char16_t(u'0' + p % 10)) +
            u" of the document, with <b>bold</b> and <i>italic</i> words that wrap over a line or two "
            u"at six hundred pixels.</p>";
  html += u"</body></html>";
  const vl::testsupport::DeviceContext display;
  vl::CGdiContext* context = display.Context();
  vl::CWebConfiguration* configuration = vl::CWebConfiguration::Create(nullptr, 0);
  if (configuration == nullptr) {
    state.SkipWithError("no web configuration");
    return;
  }
  int64_t elements = 0;
  for (auto _ : state) {
    vl::CLayoutElementList list;
    configuration->Page()->SetSize(600, 10000000);
    vl::LoadPageContent(configuration, html.c_str(), -1, nullptr);
    vl::CLayoutRecorder recorder(&list, context, 600, 10000000, vl::CLayoutRecorder::Lifetime::kEmbedded);
    vl::PaintPage(configuration, &recorder, vl::RECT{0, 0, 600, 10000000}, vl::POINT{0, 0}, recorder.ImageSink());
    elements += list.Count();
  }
  state.counters["elements"] = benchmark::Counter(static_cast<double>(elements), benchmark::Counter::kAvgIterations);
  configuration->Release();
}
BENCHMARK(BM_RenderTwoHundredParagraphs)->Unit(benchmark::kMillisecond);

}  // namespace
