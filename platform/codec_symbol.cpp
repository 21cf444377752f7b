/*
 * Both directions turn one source unit into one output unit, so a single length check before the
 * loop covers the writes, and a null dst gets the length alone.
 */
#include "platform/codec_symbol.h"

namespace vl::codec {

Result DecodeSymbol(const DecodeArgs& a) {
  if (a.dst && a.len > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
  if (a.dst) {
    for (size_t i = 0; i < a.len; ++i) {
      const uint8_t b = a.src[i];
      a.dst[i] = b < 0x20 ? b : static_cast<char16_t>(0xF000 + b);
    }
  }
  return {a.len, 0};
}

Result EncodeSymbol(EncodeArgs& a) {
  if (a.dst && a.len > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
  for (size_t i = 0; i < a.len; ++i) {
    const char16_t c = a.src[i];
    char out;
    // U+F041 gives 0x41, while U+F000-U+F01F take the default character because DecodeSymbol never
    // produces them.
    if (c < 0x20 || (c >= 0xF020 && c <= 0xF0FF)) {
      out = static_cast<char>(c & 0xFF);
    } else {
      out = a.defaultChar;
      a.usedDefault = true;
    }
    if (a.dst) a.dst[i] = out;
  }
  return {a.len, 0};
}

}  // namespace vl::codec
