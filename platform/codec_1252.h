// Windows code page 1252 (internal to the code-page layer). Bytes 0x80-0x9F
// take the code page's characters (0x80 is U+20AC, ...); the five positions
// the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the
// same code point, so every byte value survives a round trip.
#pragma once

#include "platform/codec.h"

namespace vl::codec {

char16_t Cp1252ToUnicode(uint8_t b);
// The byte for c, or -1 when code page 1252 has none.
int UnicodeToCp1252(char16_t c);

Result Decode1252(const DecodeArgs& a);
Result Encode1252(EncodeArgs& a);

}  // namespace vl::codec
