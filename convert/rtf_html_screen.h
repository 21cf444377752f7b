// The screen resolution the RTF-to-HTML writer turns twips into pixels at.
#pragma once
#include <cstdint>

namespace vl {

// Horizontal dots per inch of the screen. The component draws on in-memory
// devices whose screen answers 96.
int32_t RtfHtmlScreenDpiX();

}  // namespace vl
