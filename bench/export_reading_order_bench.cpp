// The export driver in flow mode with many elements: n texts on one page
// (the page is put into reading order once), and the same n texts one to a
// page (the body grows page by page). The texts stand in lines of four, as
// report columns do, and arrive line by line. Items are elements; the time
// should grow linearly with n.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "rtfexport/driver_parameters.h"
#include "rtfexport/element_description.h"
#include "rtfexport/export_driver.h"

namespace {

using vl::CElementDescription;
using vl::CRtfExportDriver;

constexpr int kPerLine = 4;

// count texts, perPage of them on a page, each page from its top.
std::vector<std::unique_ptr<CElementDescription>> Texts(int count, int perPage, const char16_t* text) {
  std::vector<std::unique_ptr<CElementDescription>> elements;
  elements.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto e = std::make_unique<CElementDescription>();
    e->SetType(0);
    const int onPage = i % perPage;
    e->SetX(10000 + (onPage % kPerLine) * 45000);
    e->SetY(5000 + (onPage / kPerLine) * 5500);
    e->SetWidth(44000);
    e->SetHeight(5000);
    e->SetText(text);
    elements.push_back(std::move(e));
  }
  return elements;
}

void Export(benchmark::State& state, bool pagePerElement) {
  const int count = static_cast<int>(state.range(0));
  const std::u16string text = u"A text of the report";
  auto elements = Texts(count, pagePerElement ? 1 : count, text.c_str());
  const std::string path = "/tmp/export_reading_order_bench_" + std::to_string(::getpid()) + ".rtf";
  const std::u16string name(path.begin(), path.end());
  for (auto _ : state) {
    CRtfExportDriver* driver = CRtfExportDriver::Create();
    vl::CDriverParameters* parameters = vl::CDriverParameters::Create();
    if (!driver->BeginDocument(name.c_str(), parameters)) state.SkipWithError("BeginDocument failed");
    parameters->Release();
    for (auto& e : elements) {
      driver->AddElement(e.get());
      if (pagePerElement) driver->EndPage();
    }
    if (!pagePerElement) driver->EndPage();
    if (!driver->EndDocument()) state.SkipWithError("EndDocument failed");
    driver->Destroy();
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ExportOnOnePage(benchmark::State& state) { Export(state, false); }
void BM_ExportOnePerPage(benchmark::State& state) { Export(state, true); }

BENCHMARK(BM_ExportOnOnePage)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOnePerPage)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

}  // namespace
