// The pixels of a memory device context as the bytes of a PNG file
// (8-bit RGB), for the pages `vlrtf layout --png` writes.
#pragma once
#include <string>

#include "platform/gdi.h"

namespace vl::vlrtf {

// False when the DC has no pixels or the encoder failed.
bool EncodePng(const GdiPixels& pixels, std::string* out);

}  // namespace vl::vlrtf
