// Laying table rows out into lines of 600 px on a 96-dpi display context
// through the painting-module stand-in (fixed metrics): every row lays its
// cells out into their own lines, then the rows hand out their elements.
//
// - BM_PagesOfTables: 100 pages, each a paragraph followed by a table of
//   20 rows of 5 cells with a few words each (10 000 cells in all).
// - BM_CellsPerRow: one row of state.range(0) cells.
// - BM_RowsOfCells: state.range(0) rows of 1 000 cells.
// The time per cell (items) stays flat as the rows grow longer or more
// numerous.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/line_list.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/table_row_node.h"
#include "rtflayout/text_run_node.h"
#include "testsupport/painter_stand_in.h"

namespace {

constexpr int32_t kWidth = 600;
const uint32_t kColors[] = {0x000000, 0xFF0000, 0x0000FF};

class Setting {
 public:
  Setting() : host_(vl::hoststub::FontMetricsMode::kFixed) {}
  ~Setting() {
    lines_.Clear();
    list_.ReleaseNodes();
  }

  vl::CTextRunNode* NewRun(const char16_t* text) {
    vl::CTextRunNode* run = vl::CTextRunNode::New(&list_);
    run->CharFormat().flags |= vl::hostabi::kCharSizeSet;
    run->CharFormat().sizeTwips = 240;
    run->SetText(text);
    return run;
  }
  void AddParagraph(const char16_t* text) {
    list_.Append(NewRun(text));
    list_.Append(vl::CLineBreakNode::New(&list_));
  }
  // A row of `cells` cells of `twips` each, every cell holding the text.
  void AddRow(int32_t cells, int32_t twips, const char16_t* text) {
    vl::CTableRowNode* row = vl::CTableRowNode::New(&list_);
    std::vector<vl::TableCellDef> defs(static_cast<size_t>(cells));
    for (int32_t i = 0; i < cells; ++i) {
      if (i > 0) row->EndCell();
      row->AddNode(NewRun(text));
      defs[static_cast<size_t>(i)].rightEdge = (i + 1) * twips;
      for (vl::TableBorderDef& border : defs[static_cast<size_t>(i)].borders) border.width = 15;
    }
    vl::TableRowDef def;
    def.gap = 108;
    row->ApplyDefinition(def, defs, kColors);
    list_.Append(row);
  }

  // Lays the list out and makes every element; answers the elements made.
  int64_t LayOutAndCollect() {
    lines_.LayOut(list_.Nodes(), host_.Context(), kWidth);
    vl::CDynArrayOf<vl::hostabi::ILayoutElement*> elements{64};
    vl::CElementVisitor visitor(&elements, host_.Context(), 0, 0, 0);
    lines_.Walk(&visitor, 0);
    const int64_t count = elements.Count();
    for (vl::hostabi::ILayoutElement* element : elements) element->Release();
    host_.display.Painter().ClearCalls();
    return count;
  }

 private:
  vl::bench::PinnedFonts pinnedFonts_;
  vl::testsupport::LayoutStandIn host_;
  vl::CLayoutNodeList list_;
  vl::CLineList lines_;
};

void Run(benchmark::State& state, Setting& setting, int64_t cells) {
  int64_t elements = 0;
  for (auto _ : state) elements = setting.LayOutAndCollect();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * cells);
  state.counters["elements"] = static_cast<double>(elements);
}

void BM_PagesOfTables(benchmark::State& state) {
  Setting setting;
  for (int page = 0; page < 100; ++page) {
    setting.AddParagraph(u"A page of the report: the figures of the quarter follow in the table below.");
    for (int row = 0; row < 20; ++row) setting.AddRow(5, 1800, u"Cell text of a few words");
  }
  Run(state, setting, 100 * 20 * 5);
}
BENCHMARK(BM_PagesOfTables)->Unit(benchmark::kMillisecond);

void BM_CellsPerRow(benchmark::State& state) {
  Setting setting;
  setting.AddRow(static_cast<int32_t>(state.range(0)), 480, u"x");
  Run(state, setting, state.range(0));
}
BENCHMARK(BM_CellsPerRow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RowsOfCells(benchmark::State& state) {
  Setting setting;
  for (int64_t row = 0; row < state.range(0); ++row) setting.AddRow(1000, 480, u"x");
  Run(state, setting, state.range(0) * 1000);
}
BENCHMARK(BM_RowsOfCells)->Arg(10)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
