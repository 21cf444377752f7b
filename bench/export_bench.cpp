// The export driver on a report of 50 pages of 200 elements each (texts in
// five formats, and every fifth line a row of four table cells), written to
// a file, in flow mode and in frames mode. Items are elements.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hostabi/report_host_objects.h"
#include "richtext/text_format.h"
#include "rtfexport/driver_parameters.h"
#include "rtfexport/element_description.h"
#include "rtfexport/export_driver.h"

namespace {

using vl::CElementDescription;
using vl::CRtfExportDriver;

// One Page of elements is built before the timing starts and fed to a new driver in every
// iteration, kPages times over, so the figures cover the driver and its file output but not the
// making of the elements. The elements refer to formats through Holder objects, and Page owns all
// of them for as long as the export runs. For each iteration the driver goes through
// BeginDocument, AddElement and EndPage per page, EndDocument and Destroy, in that order.
constexpr int kPages = 50;
constexpr int kElementsPerPage = 200;
constexpr int kPerLine = 4;

class Holder final : public vl::hostabi::IHostFormatHolder {
 public:
  // Keeps a plain pointer and does not own the format, which has to outlive the holder.
  explicit Holder(vl::ITextFormatProperties* format) : m_format(format) {}
  // The index is ignored: a holder has one format and answers it for every request.
  vl::ITextFormatProperties* GetFormat(int32_t) override { return m_format; }

 private:
  // The placeholders fill the interface's other slots with empty bodies; override makes the
  // compiler reject one that no longer matches a virtual there.
  void Placeholder0() override {}
  void Placeholder1() override {}
  void Placeholder2() override {}
  void Placeholder3() override {}
  void Placeholder4() override {}
  void Placeholder5() override {}
  void Placeholder6() override {}
  void Placeholder7() override {}
  void Placeholder8() override {}
  void Placeholder9() override {}
  void Placeholder10() override {}
  void Placeholder11() override {}
  void Placeholder12() override {}
  void Placeholder13() override {}
  void Placeholder14() override {}
  void Placeholder15() override {}
  void Placeholder16() override {}
  vl::ITextFormatProperties* m_format;
};

struct Page {
  // Members are destroyed in reverse order, so the holders go before the formats they point to,
  // and the elements before the holders.
  std::vector<std::unique_ptr<vl::CTextFormat>> formats;
  std::vector<std::unique_ptr<Holder>> holders;
  std::vector<std::unique_ptr<CElementDescription>> elements;
  std::vector<std::u16string> texts;

  Page() {
    const char16_t* faces[] = {u"Arial", u"Times New Roman", u"Courier New", u"Arial", u"Arial"};
    for (int i = 0; i < 5; ++i) {
      auto f = std::make_unique<vl::CTextFormat>();
      f->SetFace(faces[i]);
      f->SetSize(1, 9 + i);
      // Gives the alignments 1, 2, 3, 1, 2 for the five formats.
      f->SetAlignment(i % 3 + 1);
      if (i % 2) f->SetColor(vl::RGB(40 * i, 0, 200));
      // The holder must be made before f is moved away on the next line. The format itself stays
      // at its address, since only the unique_ptr moves.
      holders.push_back(std::make_unique<Holder>(f->Properties()));
      formats.push_back(std::move(f));
    }
    // With the room reserved, push_back never relocates the strings, so the pointers given to
    // SetText below stay good while the page is filled.
    texts.reserve(kElementsPerPage);
    for (int i = 0; i < kElementsPerPage; ++i) {
      const int line = i / kPerLine;
      const int column = i % kPerLine;
      texts.push_back(u"Element " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                      u" of the report, 100% text");
      auto e = std::make_unique<CElementDescription>();
      e->SetType(0);
      e->SetX(10000 + column * 45000);
      // Lines are 5500 apart and elements 5000 high, columns 45000 apart and 44000 wide, so no two
      // elements overlap. The last of the 50 lines starts at 274500.
      e->SetY(5000 + line * 5500);
      e->SetWidth(44000);
      e->SetHeight(5000);
      e->SetText(texts.back().c_str());
      // Five formats over four columns shift by one on each line, so a column does not keep a
      // single format.
      e->SetFormatHolder(holders[static_cast<size_t>(i % 5)].get());
      if (line % 5 == 4) {
        e->SetInTableFirst(1);
        e->SetInTableSecond(1);
      }
      elements.push_back(std::move(e));
    }
  }
};

void ExportReport(benchmark::State& state, bool frames) {
  Page page;
  // The process id keeps two runs at the same time from writing to one file.
  const std::string path = "/tmp/export_bench_" + std::to_string(::getpid()) + ".rtf";
  // Widening char by char is enough because the path is plain ASCII.
  const std::u16string name(path.begin(), path.end());
  size_t bytes = 0;
  for (auto _ : state) {
    CRtfExportDriver* driver = CRtfExportDriver::Create();
    vl::CDriverParameters* parameters = vl::CDriverParameters::Create();
    parameters->GetBlock()->frames = frames ? 1 : 0;
    if (!driver->BeginDocument(name.c_str(), parameters)) state.SkipWithError("BeginDocument failed");
    parameters->Release();
    for (int p = 0; p < kPages; ++p) {
      for (auto& e : page.elements) driver->AddElement(e.get());
      driver->EndPage();
    }
    if (!driver->EndDocument()) state.SkipWithError("EndDocument failed");
    driver->Destroy();
    std::error_code error;
    // This overload reports a failure through error instead of throwing. The counter shows the
    // size from the last iteration.
    bytes = static_cast<size_t>(std::filesystem::file_size(path, error));
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * kPages * kElementsPerPage);
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_ExportFlow(benchmark::State& state) { ExportReport(state, false); }
void BM_ExportFrames(benchmark::State& state) { ExportReport(state, true); }

BENCHMARK(BM_ExportFlow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFrames)->Unit(benchmark::kMillisecond);

}  // namespace
