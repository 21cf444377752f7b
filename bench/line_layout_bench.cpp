// Line building over 5 000 paragraphs of 80 characters at 600 px, with the
// painter stand-in's fixed metrics and with the pinned Liberation fonts;
// then the fit-count and element walks over the laid-out lines.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_list.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/text_run_node.h"
#include "testsupport/painter_stand_in.h"

namespace {

constexpr int kParagraphs = 5000;
constexpr int32_t kWidth = 600;

// The painting module, a 96-dpi display context and the paragraphs.
class Document {
 public:
  explicit Document(vl::hoststub::FontMetricsMode mode) : host_(mode) {
    // The same sentence serves all paragraphs, so differences between runs come from the metrics
    // mode and not from the text.
    const std::u16string words = u"The quick brown fox jumps over the lazy dog while the cat sleeps in the sun ok";
    for (int i = 0; i < kParagraphs; ++i) {
      vl::CTextRunNode* run = vl::CTextRunNode::New(&nodes_);
      vl::hostabi::CharacterRecord& format = run->CharFormat();
      // The flags name the two fields filled in below; a further field set here needs its flag as
      // well. 240 twips are 12 points, or 16 pixels at 96 dpi.
      format.flags |= vl::hostabi::kCharSizeSet | vl::hostabi::kCharFaceSet;
      format.sizeTwips = 240;
      const char16_t face[] = u"Arial";
      // Six units are the five letters and the terminating zero, so a longer face name needs a
      // larger count.
      std::copy(face, face + 6, format.face);
      // The joined string is a temporary, so the pointer passed here is valid for the duration of
      // the call and no longer.
      run->SetText((words.substr(0, 79) + u"\n").c_str());
      nodes_.Append(run);
    }
  }
  ~Document() {
    // The lines were laid out over these nodes, so they go first. Left to the member destructors,
    // they would be destroyed after ReleaseNodes had run.
    lines_.reset();
    nodes_.ReleaseNodes();
  }
  // Lays the same nodes out into the same line list again, so passes after the first also include
  // replacing the earlier result.
  void LayOut() { lines_->LayOut(nodes_.Nodes(), host_.Context(), kWidth); }
  // The stand-in painter logs every call for tests; the log is emptied
  // between runs so that its growth is not measured.
  void ForgetPainterCalls() { host_.display.Painter().ClearCalls(); }
  vl::CLineList& Lines() { return *lines_; }
  vl::CGdiContext* Context() { return host_.Context(); }

 private:
  vl::bench::PinnedFonts pinnedFonts_;
  vl::testsupport::LayoutStandIn host_;
  vl::CLayoutNodeList nodes_;
  // Held by pointer so that the destructor can drop the lines ahead of the nodes.
  std::unique_ptr<vl::CLineList> lines_ = std::make_unique<vl::CLineList>();
};

void LayOutParagraphs(benchmark::State& state, vl::hoststub::FontMetricsMode mode) {
  Document document(mode);
  for (auto _ : state) {
    document.LayOut();
    benchmark::DoNotOptimize(document.Lines().LineCount());
    // Emptying the log takes time of its own, so the clock is stopped around it.
    state.PauseTiming();
    document.ForgetPainterCalls();
    state.ResumeTiming();
  }
  state.counters["lines"] = document.Lines().LineCount();
}

void BM_LayOutFixedMetrics(benchmark::State& state) { LayOutParagraphs(state, vl::hoststub::FontMetricsMode::kFixed); }
BENCHMARK(BM_LayOutFixedMetrics)->Unit(benchmark::kMillisecond);

void BM_LayOutLiberationFonts(benchmark::State& state) {
  LayOutParagraphs(state, vl::hoststub::FontMetricsMode::kReal);
}
BENCHMARK(BM_LayOutLiberationFonts)->Unit(benchmark::kMillisecond);

void BM_FitCountWalk(benchmark::State& state) {
  Document document(vl::hoststub::FontMetricsMode::kFixed);
  // Laid out once before the loop, so the passes time the walk alone.
  document.LayOut();
  for (auto _ : state) {
    // A new visitor for each pass lets the count start afresh instead of carrying on from the
    // previous walk.
    vl::CFitCountVisitor visitor(INT32_MAX);
    document.Lines().Walk(&visitor, 0);
    benchmark::DoNotOptimize(visitor.Count());
  }
}
BENCHMARK(BM_FitCountWalk)->Unit(benchmark::kMillisecond);

void BM_ElementWalk(benchmark::State& state) {
  Document document(vl::hoststub::FontMetricsMode::kFixed);
  document.LayOut();
  for (auto _ : state) {
    vl::CDynArrayOf<vl::hostabi::ILayoutElement*> elements(64);
    vl::CElementVisitor visitor(&elements, document.Context(), 0, 0, 0);
    document.Lines().Walk(&visitor, 1);
    // The array holds raw pointers, so the elements are released one by one before it goes away;
    // otherwise they would pile up from pass to pass. This happens inside the timed part, so the
    // figure covers creating and releasing the elements as well as the walk.
    for (vl::hostabi::ILayoutElement* element : elements) element->Release();
    benchmark::DoNotOptimize(elements.Count());
  }
}
BENCHMARK(BM_ElementWalk)->Unit(benchmark::kMillisecond);

}  // namespace
