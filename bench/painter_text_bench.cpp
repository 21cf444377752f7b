// Text extent in real metrics: 1 M characters of mixed text (English,
// accented French, some Japanese that falls back to another face) measured
// through the painter stand-in's font. A font keeps the advances of the
// characters it has met, so a warm font measures from its cache; a fresh
// font per run pays for FreeType and the fallback search.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/stub_font.h"

namespace {

constexpr size_t kCharacters = size_t{1} << 20;

std::u16string MixedText() {
  return vl::bench::RepeatedText(
      u"The quick brown fox jumps over the lazy dog. Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, \u00e0 la fran\u00e7aise; "
      u"\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 12,50 \u20ac. ",
      kCharacters);
}

vl::hoststub::StubFont* NewFont() {
#ifdef VL_FONTCONFIG_FILE
  setenv("FONTCONFIG_FILE", VL_FONTCONFIG_FILE, 0);
#endif
  vl::hoststub::SetFontMetricsMode(vl::hoststub::FontMetricsMode::kReal);
  auto* font = new vl::hoststub::StubFont();
  vl::LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfWeight = 400;
  const std::u16string face = u"Arial";
  face.copy(lf.lfFaceName, face.size());
  font->SetLogFont(&lf);
  return font;
}

void BM_TextExtentWarmFont(benchmark::State& state) {
  const std::u16string text = MixedText();
  vl::hoststub::StubFont* font = NewFont();
  font->Measure(text.data(), 1024, nullptr);  // opens the faces
  for (auto _ : state) {
    vl::SIZE size{};
    font->MeasureText(nullptr, text.data(), static_cast<int32_t>(text.size()), &size);
    benchmark::DoNotOptimize(size);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  font->Release();
}
BENCHMARK(BM_TextExtentWarmFont)->Unit(benchmark::kMillisecond);

void BM_TextExtentFreshFont(benchmark::State& state) {
  const std::u16string text = MixedText();
  for (auto _ : state) {
    vl::hoststub::StubFont* font = NewFont();
    vl::SIZE size{};
    font->MeasureText(nullptr, text.data(), static_cast<int32_t>(text.size()), &size);
    benchmark::DoNotOptimize(size);
    font->Release();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TextExtentFreshFont)->Unit(benchmark::kMillisecond);

void BM_TextAdvancesWarmFont(benchmark::State& state) {
  const std::u16string text = MixedText();
  std::basic_string<int32_t> advances(text.size(), 0);
  vl::hoststub::StubFont* font = NewFont();
  font->Measure(text.data(), 1024, nullptr);
  for (auto _ : state) {
    font->GetAdvances(nullptr, text.data(), advances.data(), static_cast<int32_t>(text.size()));
    benchmark::DoNotOptimize(advances.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
  font->Release();
}
BENCHMARK(BM_TextAdvancesWarmFont)->Unit(benchmark::kMillisecond);

}  // namespace
