// Streams: LZW compression and decompression of text, sealing a buffer
// object, copying a large file between file streams and reading lines.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "foundation/buffered_stream.h"
#include "foundation/lzw_compressor.h"
#include "foundation/memory_stream.h"
#include "foundation/xstream.h"

namespace {

using vl::DWORD;

// Builds repeatable text: the fixed seed and the plain % on mt19937, whose sequence the standard
// fixes, give the same bytes on every run, so compression ratios can be compared.
std::string Text(size_t size) {
  static const char* const kWords[] = {"{\\rtf1", "report", "page",  "\\par", "font", "colour", "table",
                                       "row",    "cell",   "text",  "and",  "the",  "of",     "\\b",
                                       "\\i0",   "Arial",  "12pt",  "left", "right", "total"};
  std::mt19937 rng(2024);
  std::string s;
  // The last step starts at size - 1 at most and adds at most 8 characters, a six-letter word and
  // \r\n. That ends at size + 7, so the 16 spare bytes prevent a reallocation.
  s.reserve(size + 16);
  while (s.size() < size) {
    // The 20 must equal the number of entries in kWords; change both together.
    s += kWords[rng() % 20];
    s += (rng() % 11 == 0) ? "\r\n" : " ";
  }
  // Cuts the overshoot off, possibly inside a word, so the callers get exactly size bytes.
  s.resize(size);
  return s;
}

// The LZW benchmarks share this one text. It is built at the first call, which they make before
// their timed loops.
const std::string& EightMiBText() {
  static const std::string text = Text(8u << 20);
  return text;
}

void BM_LzwCompress8MiB(benchmark::State& state) {
  const std::string& text = EightMiBText();
  const auto n = static_cast<uint32_t>(text.size());
  std::vector<uint8_t> block(vl::CLzwCompressor::MaxOutputSize(n));
  uint32_t size = 0;
  for (auto _ : state) {
    vl::CLzwBlock b(vl::gLzwCompressor);
    b.SetInput(reinterpret_cast<const uint8_t*>(text.data()), n);
    b.SetOutput(block.data(), static_cast<uint32_t>(block.size()));
    // The compressed size. The ratio counter divides it by the text size, so 0.25 would mean a
    // quarter of the original and lower is better.
    size = b.LockedCompress();
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
  state.counters["ratio"] = static_cast<double>(size) / n;
}
BENCHMARK(BM_LzwCompress8MiB)->Unit(benchmark::kMillisecond);

void BM_LzwDecompress8MiB(benchmark::State& state) {
  const std::string& text = EightMiBText();
  const auto n = static_cast<uint32_t>(text.size());
  std::vector<uint8_t> block(vl::CLzwCompressor::MaxOutputSize(n));
  {
    vl::CLzwBlock b(vl::gLzwCompressor);
    b.SetInput(reinterpret_cast<const uint8_t*>(text.data()), n);
    b.SetOutput(block.data(), static_cast<uint32_t>(block.size()));
    // Trims the buffer to the compressed length, because the timed loop passes block.size() as the
    // input length. Untrimmed, the unused tail would be offered as data.
    block.resize(b.LockedCompress());
  }
  std::vector<uint8_t> out(n);
  for (auto _ : state) {
    vl::CLzwBlock b(vl::gLzwCompressor);
    b.SetInput(block.data(), static_cast<uint32_t>(block.size()));
    b.SetOutput(out.data(), n);
    benchmark::DoNotOptimize(b.LockedDecompress());
  }
  // Counted by the decompressed size, so the figure compares directly with that of compression.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_LzwDecompress8MiB)->Unit(benchmark::kMillisecond);

// Compress and decompress together, counted by the text's size.
void BM_LzwRoundTrip8MiB(benchmark::State& state) {
  const std::string& text = EightMiBText();
  const auto n = static_cast<uint32_t>(text.size());
  std::vector<uint8_t> block(vl::CLzwCompressor::MaxOutputSize(n));
  std::vector<uint8_t> out(n);
  for (auto _ : state) {
    vl::CLzwBlock b(vl::gLzwCompressor);
    b.SetInput(reinterpret_cast<const uint8_t*>(text.data()), n);
    b.SetOutput(block.data(), static_cast<uint32_t>(block.size()));
    const uint32_t size = b.LockedCompress();
    vl::CLzwBlock d(vl::gLzwCompressor);
    // Takes the size just returned and not block.size(), since the buffer keeps its full capacity
    // here.
    d.SetInput(block.data(), size);
    d.SetOutput(out.data(), n);
    benchmark::DoNotOptimize(d.LockedDecompress());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_LzwRoundTrip8MiB)->Unit(benchmark::kMillisecond);

// Seal and unseal a buffer object in mode 1 with compression (cipher included).
void BM_SealUnseal1MiB(benchmark::State& state) {
  const std::string text = Text(1u << 20);
  vl::CBufferedStream buffer;
  buffer.Setup(1, 1, 4096, 0, nullptr, nullptr, nullptr);
  buffer.Write(text.data(), static_cast<uint32_t>(text.size()));
  for (auto _ : state) {
    // The two calls belong together: Unseal undoes the Seal, so the next iteration has an open
    // buffer to seal again.
    buffer.Seal();
    buffer.Unseal();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SealUnseal1MiB)->Unit(benchmark::kMillisecond);

// Widens byte by byte, which is right for ASCII alone; a UTF-8 sequence would fall apart into
// several units. The paths built here are ASCII.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

struct TempFiles {
  std::string dir;
  TempFiles() {
    // A writable array, because mkdtemp replaces the six X in place.
    char pattern[] = "/tmp/vlbenchXXXXXX";
    dir = mkdtemp(pattern) ? pattern : "/tmp";
  }
  ~TempFiles() {
    const std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", dir.c_str());
  }
  std::u16string Path(const char* name) const { return Wide(dir + "/" + name); }
};

constexpr DWORD kShareAll = vl::FILE_SHARE_READ | vl::FILE_SHARE_WRITE;

void BM_CopyTo64MiBFileToFile(benchmark::State& state) {
  // Declared before the streams, so it is destroyed after them.
  TempFiles files;
  const std::u16string source = files.Path("source.bin");
  const std::u16string target = files.Path("target.bin");
  {
    // The braces end the writing stream before the file is opened for reading.
    vl::IXStream s;
    s.Open(source.c_str(), vl::GENERIC_WRITE, kShareAll, vl::CREATE_ALWAYS, 0, nullptr);
    std::vector<uint8_t> chunk(1 << 20);
    std::mt19937 rng(1);
    for (auto& b : chunk) b = static_cast<uint8_t>(rng());
    // 64 writes of the same 1 MiB random chunk make the 64 MiB that the throughput below counts.
    for (int i = 0; i < 64; ++i) s.Write(chunk.data(), static_cast<DWORD>(chunk.size()), nullptr);
  }
  vl::IXStream in;
  in.Open(source.c_str(), vl::GENERIC_READ, kShareAll, vl::OPEN_EXISTING, vl::FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  for (auto _ : state) {
    // Opened anew with CREATE_ALWAYS, so each copy starts from an empty target; the opening is
    // part of the measured time.
    vl::IXStream out;
    out.Open(target.c_str(), vl::GENERIC_WRITE, kShareAll, vl::CREATE_ALWAYS, vl::FILE_FLAG_SEQUENTIAL_SCAN,
             nullptr);
    // The previous copy left the source at its end; without this, later iterations would have
    // nothing to copy.
    in.Seek(0, vl::kSeekFromStart);
    if (!in.CopyTo(&out, -1)) state.SkipWithError("copy failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (64 << 20));
}
BENCHMARK(BM_CopyTo64MiBFileToFile)->Unit(benchmark::kMillisecond);

// Each line ends in \r\n, so reading must find exactly count lines. The longest of 100000, number
// 99999, takes 48 bytes with its line end and fits the 256-byte buffers.
std::string Lines(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    s += "line " + std::to_string(i) + " of the report text, with some words\r\n";
  }
  return s;
}

void BM_ReadLineA100kFromMemory(benchmark::State& state) {
  std::string text = Lines(100000);
  char line[256];
  for (auto _ : state) {
    // A new stream per iteration starts at the first line, so no seek is needed, but its set-up is
    // timed.
    vl::CMemoryStream m;
    m.AttachMemory(text.data(), static_cast<DWORD>(text.size()));
    m.Open(nullptr, vl::GENERIC_READ, 0, vl::OPEN_EXISTING, 0, nullptr);
    int n = 0;
    while (m.ReadLineA(line, sizeof line, nullptr, 0)) ++n;
    // The loop stops at the first failed read, so an early stop would look like a fast run; the
    // count exposes it.
    if (n != 100000) state.SkipWithError("wrong line count");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_ReadLineA100kFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReadLineA100kFromFile(benchmark::State& state) {
  TempFiles files;
  const std::u16string path = files.Path("lines.txt");
  const std::string text = Lines(100000);
  {
    vl::IXStream s;
    s.Open(path.c_str(), vl::GENERIC_WRITE, kShareAll, vl::CREATE_ALWAYS, 0, nullptr);
    s.Write(text.data(), static_cast<DWORD>(text.size()), nullptr);
  }
  char line[256];
  vl::IXStream in;
  in.Open(path.c_str(), vl::GENERIC_READ, kShareAll, vl::OPEN_EXISTING, 0, nullptr);
  for (auto _ : state) {
    // One stream serves all iterations, so it must go back to the start, or the second pass would
    // count no lines.
    in.Seek(0, vl::kSeekFromStart);
    int n = 0;
    while (in.ReadLineA(line, sizeof line, nullptr, 0)) ++n;
    if (n != 100000) state.SkipWithError("wrong line count");
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 100000);
}
BENCHMARK(BM_ReadLineA100kFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
