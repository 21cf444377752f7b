// Code-page conversion throughput: 1 MB through 1252 both ways, 1 MB of
// UTF-8 into UTF-16, and, for comparison, a double-byte page through ICU.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/codepage.h"

namespace {

// Each case builds its input and output buffers once and then times only the conversion calls over
// them. The input builders return exactly kSize bytes, and an output buffer of kSize units is
// enough because none of these pages gives more UTF-16 units than it has bytes. The 1252 case also
// compares its result with the input, after the timed loop.
constexpr int32_t kSize = 1 << 20;

// Every byte value, in a pattern that is mostly text.
std::string Cp1252Text() {
  std::string s;
  s.reserve(kSize);
  const std::string sentence = "Le c\x9Cur a ses raisons \x96 que la raison ne conna\xEEt point. \x80 12,50 ";
  int high = 0;
  while (s.size() < static_cast<size_t>(kSize)) {
    s += sentence;
    // The sentence is 64 bytes long, so every 65th byte steps through 0x80 to 0xFF and starts
    // over. Some 16,000 rounds fit, which brings in each upper value, also those that 1252 leaves
    // undefined, such as 0x81.
    s += static_cast<char>(0x80 + (high++ % 128));
  }
  s.resize(kSize);
  return s;
}

// French text with accents and some CJK, cut on a character boundary.
std::string Utf8Text() {
  std::string s;
  // The final e of the third word is written \x65 because a plain e would be taken as one more hex
  // digit of \xA9.
  const std::string sentence = "Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\x65, \xE4\xB8\xAD\xE6\x96\x87 text, plain ASCII words. ";
  while (s.size() + sentence.size() <= static_cast<size_t>(kSize)) s += sentence;
  s.append(kSize - s.size(), 'x');
  return s;
}

void BM_Cp1252_RoundTrip(benchmark::State& state) {
  const std::string bytes = Cp1252Text();
  std::u16string wide(kSize, u'\0');
  std::string back(kSize, '\0');
  for (auto _ : state) {
    const int32_t n = vl::MultiByteToWideChar(1252, 0, bytes.data(), kSize, wide.data(), kSize);
    const int32_t m = vl::WideCharToMultiByte(1252, 0, wide.data(), n, back.data(), kSize, nullptr, nullptr);
    benchmark::DoNotOptimize(m);
    benchmark::ClobberMemory();
  }
  // Looks at the last iteration's output only, and outside the timing.
  if (back != bytes) state.SkipWithError("round trip changed the text");
  // The text counts once per iteration although it is converted twice.
  state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}
BENCHMARK(BM_Cp1252_RoundTrip);

void BM_Utf8_ToWide(benchmark::State& state) {
  const std::string bytes = Utf8Text();
  std::u16string wide(kSize, u'\0');
  for (auto _ : state) {
    const int32_t n = vl::MultiByteToWideChar(vl::CP_UTF8, 0, bytes.data(), kSize, wide.data(), kSize);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}
BENCHMARK(BM_Utf8_ToWide);

void BM_Utf8_ToWideAscii(benchmark::State& state) {
  const std::string bytes(kSize, 'a');
  std::u16string wide(kSize, u'\0');
  for (auto _ : state) {
    const int32_t n = vl::MultiByteToWideChar(vl::CP_UTF8, 0, bytes.data(), kSize, wide.data(), kSize);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kSize});
}
BENCHMARK(BM_Utf8_ToWideAscii);

void BM_Cp932_ToWide(benchmark::State& state) {
  // Eight bytes make five characters, three double-byte and two ASCII, so 131,072 pieces fill
  // kSize bytes and give 655,360 units.
  std::string bytes;
  while (bytes.size() + 8 <= static_cast<size_t>(kSize)) bytes += "\x82\xA0\x93\xFA\x96\x7B" "ab";
  std::u16string wide(kSize, u'\0');
  const int32_t len = static_cast<int32_t>(bytes.size());
  for (auto _ : state) {
    const int32_t n = vl::MultiByteToWideChar(932, 0, bytes.data(), len, wide.data(), kSize);
    benchmark::DoNotOptimize(n);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{len});
}
BENCHMARK(BM_Cp932_ToWide);

}  // namespace
