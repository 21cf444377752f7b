// The range copy over the tokenizer: a source whose font and colour tables
// are long (every entry goes into the target's format list, and every
// reference is renumbered through the maps), and a long ordinary body.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "richtext/rtf_copy_filter.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

using namespace vl;

// N fonts, N colours, and a body that refers to every one of them.
std::string LongTables(int n) {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl";
  for (int i = 0; i < n; ++i)
    rtf += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 Font Face " + std::to_string(i) + ";}";
  rtf += "}{\\colortbl;";
  for (int i = 0; i < n; ++i)
    rtf += "\\red" + std::to_string(i & 255) + "\\green" + std::to_string((i >> 8) & 255) + "\\blue" +
           std::to_string((i >> 16) & 255) + ";";
  rtf += "}\n";
  for (int i = 0; i < n; ++i) rtf += "\\f" + std::to_string(i) + "\\cf" + std::to_string(i + 1) + " x";
  rtf += "}";
  return rtf;
}

std::string LongBody(size_t bytes) {
  const std::string paragraph =
      "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 The quick brown fox jumps over the lazy dog, "
      "{\\b bold words} and {\\i\\cf1 italic red ones}, caf\\'e9 cr\\'e8me, then more plain text "
      "that runs on for a while as ordinary documents do.\\par\n";
  return vl::bench::RepeatedParagraphRtf(paragraph, bytes);
}

void Copy(benchmark::State& state, const std::string& rtf, uint32_t start, int32_t hasLength, uint32_t length) {
  size_t output = 0;
  int32_t entries = 0;
  for (auto _ : state) {
    CRtfFormatList target;
    CRtfCopyFilter filter(start, hasLength, length);
    filter.SetTargetList(&target);
    CRtfTextTokenizer tok;
    tok.AddSink(&filter);
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    if (!tok.Begin() || !tok.Run()) state.SkipWithError("the copy failed");
    tok.End();
    output = filter.OutputLength();
    entries = target.Count();
    benchmark::DoNotOptimize(filter.GetOutput());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
  state.counters["output_chars"] = static_cast<double>(output);
  state.counters["target_entries"] = entries;
}

// Run at several sizes so that the fitted complexity shows the copy stays
// linear in the number of table entries.
void BM_CopyLongTables(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string rtf = LongTables(n);
  Copy(state, rtf, 0, 0, 0);
  state.SetComplexityN(n);
}
BENCHMARK(BM_CopyLongTables)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

void BM_CopyBody10MB(benchmark::State& state) {
  static const std::string rtf = LongBody(10u << 20);
  Copy(state, rtf, 0, 0, 0);
}
BENCHMARK(BM_CopyBody10MB)->Unit(benchmark::kMillisecond);

// A short range in the middle: the rest of the body is read and counted,
// but only its formatting is written.
void BM_CopyBody10MBMiddleRange(benchmark::State& state) {
  static const std::string rtf = LongBody(10u << 20);
  Copy(state, rtf, 4u << 20, 1, 4096);
}
BENCHMARK(BM_CopyBody10MBMiddleRange)->Unit(benchmark::kMillisecond);

}  // namespace
