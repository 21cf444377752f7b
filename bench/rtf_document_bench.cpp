// An RTF document of about 100 pages (headings, justified and formatted
// paragraphs, a two-column table and a picture on each page) at 794 x 1123
// px with the pinned Liberation fonts: the first Layout (parse and lines),
// and the paging the front end does, CountFitting and Clone(n, -1) per page,
// which lays the rest out again each time; and the front end's page loop
// with its dumps, over the whole rest and over a window of a few pages.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "foundation/host_services.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_module_manager.h"
#include "platform/gdi.h"
#include "rtflayout/layout_factory.h"
#include "tools/vlrtf/dump/element_dump.h"
#include "tools/vlrtf/dump/page_loop.h"

namespace {

constexpr int32_t kWidth = 794;
constexpr int32_t kHeight = 1123;

std::string ReportRtf() {
  std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
      "{\\colortbl;\\red0\\green0\\blue160;\\red192\\green0\\blue0;}\n";
  const std::string words =
      "The layout engine breaks each paragraph into lines at the page width and measures every run. ";
  for (int page = 0; page < 100; ++page) {
    rtf += "\\pard\\sb240\\f0\\fs28\\b Section " + std::to_string(page + 1) + "\\b0\\par\n";
    for (int p = 0; p < 12; ++p)
      rtf += "\\pard\\qj\\f1\\fs22 " + words + words + "{\\i italic words} and {\\cf2\\b red bold} " + words + words +
             words + "\\par\n";
    rtf += "\\trowd\\cellx4000\\cellx8000\\pard\\intbl\\f0\\fs20 Item\\cell Value\\cell\\row\n";
    rtf += "\\pard{\\pict\\pngblip\\picwgoal1440\\pichgoal720 00}\\par\n";
  }
  return rtf + "}";
}

class Setup {
 public:
  Setup() {
#ifdef VL_FONTCONFIG_FILE
    setenv("FONTCONFIG_FILE", VL_FONTCONFIG_FILE, 0);
#endif
    vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kReal);
    vl::SetScreenResolution(96);
    modules_.RegisterOn(manager_);
    vl::gHostModuleManager.store(&manager_);
    dc_ = vl::CreateDeviceMemoryDC(vl::DT_RASDISPLAY, 96, 96);
    factory_ = vl::CLayoutFactory::New();
    context_ = factory_->CreateGraphicsContext(dc_, -1, -1, nullptr);
    rtf_ = ReportRtf();
  }
  ~Setup() {
    context_->Release();
    factory_->Release();
    vl::DeleteDC(dc_);
    vl::gHostModuleManager.store(nullptr);
  }
  vl::hostabi::ILayoutBlock* NewDocument() { return factory_->CreateRtfDocument(rtf_.c_str(), 0, -1); }
  vl::hostabi::IGraphicsContext* Context() { return context_; }

 private:
  vl::hoststub::StubModuleManager manager_;
  vl::hoststub::StandardModules modules_;
  vl::HDC dc_ = nullptr;
  vl::CLayoutFactory* factory_ = nullptr;
  vl::hostabi::IGraphicsContext* context_ = nullptr;
  std::string rtf_;
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

void BM_FirstLayout(benchmark::State& state) {
  Setup& setup = TheSetup();
  for (auto _ : state) {
    vl::hostabi::ILayoutBlock* document = setup.NewDocument();
    const vl::SIZE size{kWidth, kHeight};
    benchmark::DoNotOptimize(document->Layout(setup.Context(), &size));
    document->Release();
  }
}
BENCHMARK(BM_FirstLayout)->Unit(benchmark::kMillisecond);

void BM_PagingByClone(benchmark::State& state) {
  Setup& setup = TheSetup();
  int pages = 0;
  for (auto _ : state) {
    vl::hostabi::ILayoutBlock* current = setup.NewDocument();
    const vl::SIZE size{kWidth, kHeight};
    pages = 0;
    while (current->Layout(setup.Context(), &size) == 1 && current->GetContentHeight(setup.Context(), kWidth) > 0) {
      const int32_t n = current->CountFitting(setup.Context(), &size);
      if (n <= 0) break;
      vl::hostabi::ILayoutBlock* rest = current->Clone(n, -1);
      current->Release();
      current = rest;
      ++pages;
    }
    current->Release();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_PagingByClone)->Unit(benchmark::kMillisecond);

// The front end's loop, each page dumped; the argument is the slicing.
void BM_FrontEndPageLoop(benchmark::State& state) {
  Setup& setup = TheSetup();
  const auto slicing = static_cast<vl::vlrtf::PageSlicing>(state.range(0));
  int pages = 0;
  for (auto _ : state) {
    vl::hostabi::ILayoutBlock* document = setup.NewDocument();
    std::string dump;
    const vl::vlrtf::PageLoopOutcome outcome = vl::vlrtf::RunPageLoop(
        document, setup.Context(), kWidth, kHeight,
        [&](int page, vl::hostabi::ILayoutBlock* shown) {
          vl::vlrtf::DumpPage(page, shown, &dump);
          return true;
        },
        slicing);
    pages = outcome.pages;
    benchmark::DoNotOptimize(dump.size());
    document->Release();
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_FrontEndPageLoop)
    ->Arg(static_cast<int>(vl::vlrtf::PageSlicing::kWholeRest))
    ->Arg(static_cast<int>(vl::vlrtf::PageSlicing::kWindow))
    ->Unit(benchmark::kMillisecond);

}  // namespace
