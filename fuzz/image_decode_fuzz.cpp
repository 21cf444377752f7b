// The painting stand-in's image reader over arbitrary bytes (PNG through
// libpng, BMP by its own parser): it loads or refuses, never reads or
// allocates beyond what the bytes and the limits allow; a loaded image
// writes itself back as a bitmap file.
#include <cstddef>
#include <cstdint>

#include "hoststub/painter/stub_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vl::hoststub::StubImage image;
  if (image.LoadBytes(data, size)) {
    const std::vector<uint8_t> file = image.BitmapFile();
    if (file.size() < 54 || file[0] != 'B') __builtin_trap();
    vl::hoststub::StubImage back;
    if (!back.LoadBytes(file.data(), file.size()) || back.Width() != image.Width()) __builtin_trap();
  }
  return 0;
}
