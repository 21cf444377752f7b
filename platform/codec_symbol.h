// The symbol code page, CP_SYMBOL (internal to the code-page layer): bytes
// below 0x20 are themselves, the others map to the private-use block
// U+F020-U+F0FF where symbol fonts keep their glyphs.
#pragma once

#include "platform/codec.h"

namespace vl::codec {

Result DecodeSymbol(const DecodeArgs& a);
Result EncodeSymbol(EncodeArgs& a);

}  // namespace vl::codec
