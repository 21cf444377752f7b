// Decompresses arbitrary bytes as an LZW block into an output of the size
// its header claims (up to a limit) and into one that grows with the
// codes, then compresses the input itself and
// checks that it comes back unchanged. Nothing may crash or read or write
// outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/lzw_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const uint32_t n = static_cast<uint32_t>(size);

  int64_t claimed = vl::CLzwCompressor::UncompressedLength(data, size);
  if (claimed < 0 || claimed > (16 << 20)) claimed = 4096;
  std::vector<uint8_t> out(static_cast<size_t>(claimed) + 1);
  {
    vl::CLzwBlock block(vl::gLzwCompressor);
    block.SetInput(data, n);
    block.SetOutput(out.data(), static_cast<uint32_t>(claimed));
    const int64_t got = block.LockedDecompress();
    if (got > claimed) std::abort();
    // An output that grows with the codes gives the same answer and bytes,
    // and never holds more than the claim.
    vl::CLzwGrowingOutput growing(static_cast<uint32_t>(claimed));
    block.SetGrowingOutput(&growing);
    if (block.LockedDecompress() != got) std::abort();
    if (got > 0 && std::memcmp(growing.Data(), out.data(), static_cast<size_t>(got)) != 0) std::abort();
    if (growing.PeakCapacity() > claimed) std::abort();
  }

  std::vector<uint8_t> packed(vl::CLzwCompressor::MaxOutputSize(n));
  vl::CLzwBlock coder(vl::gLzwCompressor);
  coder.SetInput(data, n);
  coder.SetOutput(packed.data(), static_cast<uint32_t>(packed.size()));
  const uint32_t packedSize = coder.LockedCompress();
  if (packedSize == 0 || packedSize > packed.size()) std::abort();

  std::vector<uint8_t> back(size + 1);
  vl::CLzwBlock decoder(vl::gLzwCompressor);
  decoder.SetInput(packed.data(), packedSize);
  decoder.SetOutput(back.data(), n);
  if (decoder.LockedDecompress() != static_cast<int64_t>(n)) std::abort();
  if (n > 0 && std::memcmp(back.data(), data, n) != 0) std::abort();
  return 0;
}
