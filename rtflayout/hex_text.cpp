#include "rtflayout/hex_text.h"

#include <cstdint>

#include "foundation/byte_blob.h"

namespace vl {
namespace {

// The digit's value, or -1 for a character that is not a hexadecimal digit.
int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

size_t CountHexBytes(const uint8_t* text, size_t length) {
  if (text == nullptr) return 0;
  size_t digits = 0;
  for (size_t i = 0; i < length; ++i) digits += HexValue(text[i]) >= 0 ? 1 : 0;
  return digits / 2;
}

bool DecodeHexText(const uint8_t* text, size_t length, CByteBlob* out) {
  if (out == nullptr) return false;
  const size_t count = CountHexBytes(text, length);
  if (count > UINT32_MAX || !out->Resize(static_cast<uint32_t>(count))) {
    out->Resize(0);
    return false;
  }
  uint8_t* bytes = out->Data();
  size_t written = 0;
  int high = -1;
  for (size_t i = 0; i < length && written < count; ++i) {
    const int value = HexValue(text[i]);
    if (value < 0) continue;
    if (high < 0) {
      high = value;
    } else {
      bytes[written++] = static_cast<uint8_t>(high << 4 | value);
      high = -1;
    }
  }
  return true;
}

}  // namespace vl
