// An RTF text of 100 PNG pictures of 256 x 256 pixels among paragraphs of
// text, rewritten by the conversion service with every picture as a
// metafile: pictures per second and megabytes of metafile hexadecimal
// text written per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_module_manager.h"
#include "platform/gdi.h"
#include "rtflayout/conversion_service.h"

namespace {

constexpr int kPictures = 100;
constexpr int kSide = 256;

// Works bit by bit without a table and returns the register before the final inversion, which
// Chunk applies. A returned value can therefore be passed back in as crc to continue over more
// data.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc;
}

// PNG and zlib store these numbers with the high byte first: 256 becomes 00 00 01 00.
void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
  PutBig32(png, static_cast<uint32_t>(data.size()));
  // Marks the place after the length field, because the checksum covers type and data but not the
  // length. With empty data, as for IEND, it covers just the four type letters.
  const size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  PutBig32(png, ~Crc32(png.data() + start, png.size() - start));
}

// A 256 x 256 RGB gradient as a PNG whose image data are stored deflate
// blocks (no compression needed to write it).
std::vector<uint8_t> GradientPng(int seed) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < kSide; ++y) {
    // Each scanline begins with a filter byte, and 0 means unfiltered. The raw data are thus 256 *
    // (1 + 768) = 196 864 bytes.
    raw.push_back(0);
    // The sum wraps at 256: x = 200 with seed 99 gives 43. Seeds 0 to 99 therefore give a hundred
    // different pictures of equal size.
    for (int x = 0; x < kSide; ++x) raw.insert(raw.end(), {uint8_t(x + seed), uint8_t(y), uint8_t(x ^ y)});
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  // A stored block has a 16-bit length, so it holds at most 65 535 bytes. The raw data need three
  // full blocks and a last one of 259.
  for (size_t at = 0; at < raw.size(); at += 65535) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n == raw.size() ? 1 : 0);
    // Length and its complement go low byte first, unlike the PNG fields: 259 is written as 03 01
    // FC FE.
    z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // Adler-32 over the uncompressed bytes, as the zlib trailer requires, with b in the high half. A
  // single byte of value 1 would give a = 2 and b = 2, written as 00 02 00 02.
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(z, (b << 16) | a);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBig32(header, kSide);
  PutBig32(header, kSide);
  // Eight bits per sample, colour type 2 for RGB, then standard compression and filtering and no
  // interlace. This has to agree with the three bytes per pixel in GradientPng's rows.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  return png;
}

std::string PicturesRtf() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20\n";
  for (int i = 0; i < kPictures; ++i) {
    rtf += "\\pard Picture " + std::to_string(i + 1) + " of the report, with a caption line of text.\\par\n";
    // The sizes are spelled out here and do not follow kSide, so both change together. The goal is
    // in twips: 256 pixels at 96 dpi are 256 * 15 = 3840.
    rtf += "{\\pict\\pngblip\\picw256\\pich256\\picwgoal3840\\pichgoal3840\n";
    const std::vector<uint8_t> png = GradientPng(i);
    for (size_t k = 0; k < png.size(); ++k) {
      rtf += kDigits[png[k] >> 4];
      rtf += kDigits[png[k] & 15];
      if (k % 64 == 63) rtf += '\n';
    }
    rtf += "}\\par\n";
  }
  return rtf + "}";
}

class Setup {
 public:
  Setup() {
    vl::SetScreenResolution(96);
    // The allocator and module manager are published before the service is created, and the
    // destructor releases the service before clearing them, so it has both for its whole life.
    vl::gHostAllocator.store(&allocator_);
    modules_.RegisterOn(manager_);
    vl::gHostModuleManager.store(&manager_);
    service_ = vl::CConversionService::New();
    rtf_ = PicturesRtf();
  }
  ~Setup() {
    service_->Release();
    vl::gHostModuleManager.store(nullptr);
    vl::gHostAllocator.store(nullptr);
  }
  vl::CConversionService* Service() { return service_; }
  const std::string& Rtf() const { return rtf_; }

 private:
  vl::hoststub::StubAllocator allocator_;
  vl::hoststub::StubModuleManager manager_;
  vl::hoststub::StandardModules modules_;
  vl::CConversionService* service_ = nullptr;
  std::string rtf_;
};

void BM_PngPicturesToMetafiles(benchmark::State& state) {
  // Built on the first call and kept, since the library may call this function several times while
  // it settles the iteration count; the RTF is generated once.
  static Setup setup;
  size_t written = 0;
  for (auto _ : state) {
    vl::CRefString out;
    setup.Service()->ConvertPngPicturesToWmf(setup.Rtf().c_str(), &out);
    written = out.ByteLength();
    benchmark::DoNotOptimize(out.Bytes());
  }
  // The hexadecimal text of the metafiles: the output less what was kept.
  const size_t png = GradientPng(0).size();
  // Takes the picture digits and their line breaks out of the input size. One PNG is 196 947
  // bytes, so 393 894 digits and 3077 breaks. Picture 0 can stand for the rest because the seed
  // does not alter the length.
  const size_t kept = setup.Rtf().size() - static_cast<size_t>(kPictures) * (2 * png + png / 64);
  // Both sizes are unsigned, so the comparison keeps an output shorter than the kept text from
  // wrapping round to a huge number.
  const double hex = static_cast<double>(written > kept ? written - kept : 0);
  state.counters["pictures/s"] =
      benchmark::Counter(static_cast<double>(kPictures) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["hex_MB/s"] =
      benchmark::Counter(hex * static_cast<double>(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
  state.counters["input_MB"] = static_cast<double>(setup.Rtf().size()) / 1e6;
  state.counters["output_MB"] = static_cast<double>(written) / 1e6;
}
BENCHMARK(BM_PngPicturesToMetafiles)->Unit(benchmark::kMillisecond);

}  // namespace
