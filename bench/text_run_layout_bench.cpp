// Laying text runs out into lines of 600 px on a 96-dpi display context
// through the painting-module stand-in: 1 M characters in runs of a few
// hundred characters each (word breaking), with the fixed metrics and with
// the pinned Liberation fonts; and one paragraph of up to 100 000
// characters, where every line measures only as far as it needs, so the
// time grows with the length and not with its square.
//
// Counters: characters per second (items), lines made, and fonts created
// (painter slot 26), one per distinct LOGFONTW.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_context.h"
#include "rtflayout/text_run_node.h"
#include "testsupport/painter_stand_in.h"

namespace {

constexpr int32_t kWidth = 600;
constexpr size_t kCharacters = size_t{1} << 20;
constexpr size_t kRunLength = 400;

std::u16string Prose(size_t n) {
  return vl::bench::RepeatedText(
      u"The quick brown fox jumps over the lazy dog; caf\u00e9 cr\u00e8me (br\u00fbl\u00e9e) - 12,50%! ", n);
}

// The stand-in host with its painting module, a context and a node list.
class Setting {
 public:
  explicit Setting(vl::hoststub::FontMetricsMode mode) : host_(mode) {}
  ~Setting() { list_.ReleaseNodes(); }
  vl::CTextRunNode* Run(const char16_t* text, size_t n) {
    vl::CTextRunNode* run = vl::CTextRunNode::New(&list_);
    run->CharFormat().flags |= vl::hostabi::kCharSizeSet;
    run->CharFormat().sizeTwips = 240;
    run->SetText(text, static_cast<int32_t>(n));
    list_.Append(run);
    return run;
  }
  // Fonts the painter was asked to create so far; forgets the painter's
  // log, which would otherwise hold every measured text.
  int64_t TakeFontCreations() {
    vl::hoststub::StubPainter& painter = host_.display.Painter();
    for (const auto& call : painter.Calls()) fonts_ += call.slot == 26 ? 1 : 0;
    painter.ClearCalls();
    return fonts_;
  }
  vl::hostabi::IGraphicsContext* Context() { return host_.Context(); }
  vl::CLayoutNodeList& List() { return list_; }

 private:
  vl::bench::PinnedFonts pinnedFonts_;
  vl::testsupport::LayoutStandIn host_;
  vl::CLayoutNodeList list_;
  int64_t fonts_ = 0;
};

// Lays one run out as the line builder does: the room left shrinks as
// parts are placed, a full line starts a new one. Answers the lines begun.
int64_t LayOutRun(Setting& setting, vl::CTextRunNode* run, int32_t* x) {
  int64_t lines = 0;
  vl::LineContext line;
  line.context = setting.Context();
  for (int32_t start = 0; start < run->Length();) {
    line.x = *x;
    line.remaining = kWidth - *x;
    line.flags = vl::kLineBreakWords | (*x > 0 ? vl::kLineHasContent : 0);
    line.start = start;
    vl::NodeSize size{};
    int32_t placed = 0;
    const int32_t code = run->Layout(&line, &size, &placed);
    setting.TakeFontCreations();
    if (code == vl::kLayoutNoRoom) {
      if (*x == 0) placed = 1;  // an empty line takes one character
      *x = 0;
      ++lines;
      start += placed;
      continue;
    }
    start += placed;
    *x += size.width;
    if (code == vl::kLayoutSplitLineFull) {
      *x = 0;
      ++lines;
    }
    if (code == vl::kLayoutFits || placed == 0) break;
  }
  return lines;
}

void Runs(benchmark::State& state, vl::hoststub::FontMetricsMode mode) {
  Setting setting(mode);
  const std::u16string text = Prose(kCharacters);
  std::vector<vl::CTextRunNode*> runs;
  for (size_t at = 0; at < text.size(); at += kRunLength) {
    runs.push_back(setting.Run(text.data() + at, std::min(kRunLength, text.size() - at)));
  }
  int64_t lines = 0;
  for (auto _ : state) {
    int32_t x = 0;
    for (vl::CTextRunNode* run : runs) {
      lines += LayOutRun(setting, run, &x);
      setting.TakeFontCreations();
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  state.counters["lines"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
  state.counters["fonts"] = static_cast<double>(setting.TakeFontCreations());
}

void BM_RunsFixedMetrics(benchmark::State& state) { Runs(state, vl::hoststub::FontMetricsMode::kFixed); }
BENCHMARK(BM_RunsFixedMetrics)->Unit(benchmark::kMillisecond);

void BM_RunsLiberationFonts(benchmark::State& state) { Runs(state, vl::hoststub::FontMetricsMode::kReal); }
BENCHMARK(BM_RunsLiberationFonts)->Unit(benchmark::kMillisecond);

// One paragraph of state.range(0) characters in one run.
void BM_LongParagraph(benchmark::State& state) {
  Setting setting(vl::hoststub::FontMetricsMode::kFixed);
  const std::u16string text = Prose(static_cast<size_t>(state.range(0)));
  vl::CTextRunNode* run = setting.Run(text.data(), text.size());
  for (auto _ : state) {
    int32_t x = 0;
    benchmark::DoNotOptimize(LayOutRun(setting, run, &x));
    setting.TakeFontCreations();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
  state.counters["fonts"] = static_cast<double>(setting.TakeFontCreations());
}
BENCHMARK(BM_LongParagraph)->Arg(10000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
