// Decoding of the hexadecimal text of an RTF picture: each pair of
// hexadecimal digits (either case) gives one byte; every other character
// (line ends, spaces, stray letters) is skipped, and a lone last digit is
// dropped.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

class CByteBlob;

// The number of bytes the text decodes to.
size_t CountHexBytes(const uint8_t* text, size_t length);
// The blob := the decoded bytes, exactly that many. False (the blob empty)
// when memory is short.
bool DecodeHexText(const uint8_t* text, size_t length, CByteBlob* out);

}  // namespace vl
