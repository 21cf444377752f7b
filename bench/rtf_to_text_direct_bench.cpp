// RTF to text read directly, on about 1 MB of dense RTF (a format change
// every few words) and of prose (long paragraphs, hardly a format change):
// the text written straight from the tag tree against the text of the
// parser's tree built from it. Throughput in bytes of RTF per second.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "convert/rtf_to_text_direct.h"
#include "foundation/ref_string.h"

namespace {

using namespace vl;

constexpr size_t kInputBytes = 1 << 20;

using vl::bench::InstallServices;

constexpr const char* kHead =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20\n";

std::string DenseRtf(size_t bytes) {
  std::string out = kHead;
  while (out.size() < bytes)
    out += "\\pard\\sa120 The figures of this part are shown {\\b below}, with {\\i caf\\'e9} and "
           "{\\cf1 r\\'e9sum\\'e9} notes\\line second line {\\f1\\fs24 in Times}.\\par\n";
  return out + "}";
}

std::string ProseRtf(size_t bytes) {
  std::string out = kHead;
  while (out.size() < bytes)
    out += "\\pard It was the best of times, it was the worst of times, it was the age of wisdom, it was the "
           "age of foolishness, and so the letter goes on, line after line, with hardly a format change.\\par\n";
  return out + "}";
}

void Run(benchmark::State& state, const std::string& rtf, RtfTextStart start) {
  InstallServices();
  const CRefString wide = CRefString::FromMultiByte(rtf.data(), 1252, static_cast<int32_t>(rtf.size()));
  for (auto _ : state) {
    CRefString text;
    RtfToTextDirect(nullptr, wide.View(), text, nullptr, nullptr, start);
    benchmark::DoNotOptimize(text.Length());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * rtf.size()));
}

void BM_DenseFromTagTree(benchmark::State& state) {
  Run(state, DenseRtf(kInputBytes), RtfTextStart::kTagTreeText);
}
void BM_DenseFromParserTree(benchmark::State& state) {
  Run(state, DenseRtf(kInputBytes), RtfTextStart::kParserTree);
}
void BM_ProseFromTagTree(benchmark::State& state) {
  Run(state, ProseRtf(kInputBytes), RtfTextStart::kTagTreeText);
}
void BM_ProseFromParserTree(benchmark::State& state) {
  Run(state, ProseRtf(kInputBytes), RtfTextStart::kParserTree);
}

}  // namespace

BENCHMARK(BM_DenseFromTagTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DenseFromParserTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProseFromTagTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProseFromParserTree)->Unit(benchmark::kMillisecond);
