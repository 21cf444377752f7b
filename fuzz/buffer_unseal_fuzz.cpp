// Unseals arbitrary bytes stored as the sealed pending range of a buffer
// object, the way a host buffer arrives. The first byte picks the buffer's
// settings (mode 0 or 1, compression 1 or 2, whether the range counts as
// enciphered). Unsealing either succeeds or answers false and leaves the
// stored bytes exactly as they were; a success seals and unseals again to
// the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/buffered_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  const uint8_t settings = data[0];
  const uint32_t mode = settings & 1;
  const int32_t compression = (settings & 2) ? 2 : 1;
  const bool enciphered = mode == 1 && (settings & 4) == 0;
  const uint32_t n = static_cast<uint32_t>(size - 1);

  vl::CBufferedStream buffer;
  if (!buffer.Setup(mode, compression, 4096, 0, nullptr, "fuzz", nullptr)) return 0;
  if (n > 0 && !buffer.Write(data + 1, n)) return 0;
  buffer.sealed = 1;
  buffer.compressed = 1;
  buffer.enciphered = enciphered ? 1 : 0;

  const std::vector<uint8_t> stored(buffer.Data(), buffer.Data() + buffer.Size());
  if (!buffer.Unseal()) {
    if (!buffer.IsSealed() || buffer.Size() != stored.size() ||
        (n > 0 && std::memcmp(buffer.Data(), stored.data(), n) != 0)) {
      std::abort();  // a refused block must stay as it was
    }
    return 0;
  }
  const std::vector<uint8_t> plain(buffer.Data(), buffer.Data() + buffer.Size());
  if (!buffer.Seal() || !buffer.Unseal()) std::abort();
  if (buffer.Size() != plain.size() ||
      (!plain.empty() && std::memcmp(buffer.Data(), plain.data(), plain.size()) != 0)) {
    std::abort();
  }
  return 0;
}
