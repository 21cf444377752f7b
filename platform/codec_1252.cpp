#include "platform/codec_1252.h"

#include "platform/ascii_block.h"

namespace vl::codec {

namespace {

const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

struct Table {
  char16_t toUnicode[256];
  int16_t fromLow[256];  // byte for U+0000-U+00FF, -1 when there is none
  // Bytes for the characters above U+00FF, which all lie in the blocks
  // U+01xx, U+02xx, U+20xx and U+21xx; 0 when there is none.
  uint8_t fromHigh[4][256] = {};
  static int HighBlock(char16_t c) {
    switch (c >> 8) {
      case 0x01: return 0;
      case 0x02: return 1;
      case 0x20: return 2;
      case 0x21: return 3;
      default: return -1;
    }
  }
  Table() {
    for (int b = 0; b < 256; ++b) {
      toUnicode[b] = static_cast<char16_t>(b);
      fromLow[b] = static_cast<int16_t>(b);
    }
    for (int i = 0; i < 32; ++i) {
      toUnicode[0x80 + i] = kHigh[i];
      if (kHigh[i] != 0x80 + i) fromLow[0x80 + i] = -1;
      if (kHigh[i] >= 0x100) fromHigh[HighBlock(kHigh[i])][kHigh[i] & 0xFF] = static_cast<uint8_t>(0x80 + i);
    }
  }
};

const Table kTable;

}  // namespace

char16_t Cp1252ToUnicode(uint8_t b) { return kTable.toUnicode[b]; }

int UnicodeToCp1252(char16_t c) {
  if (c < 0x100) return kTable.fromLow[c];
  const int block = Table::HighBlock(c);
  if (block < 0) return -1;
  const uint8_t b = kTable.fromHigh[block][c & 0xFF];
  return b ? b : -1;
}

Result Decode1252(const DecodeArgs& a) {
  if (!a.dst) return {a.len, 0};
  if (a.len > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
  const char16_t* table = kTable.toUnicode;
  // ASCII a block at a time, as Encode1252 does.
  size_t i = 0;
  while (i < a.len) {
    if (a.len - i >= kAsciiBlock && WidenAsciiBlock(a.src + i, a.dst + i)) {
      i += kAsciiBlock;
      continue;
    }
    const size_t end = a.len - i >= kAsciiBlock ? i + kAsciiBlock : a.len;
    for (; i < end; ++i) a.dst[i] = table[a.src[i]];
  }
  return {a.len, 0};
}

Result Encode1252(EncodeArgs& a) {
  // One byte per unit, so the size is known before converting; the source
  // is still scanned to report characters that fall back to the default.
  if (a.dst && a.len > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
  const int16_t* fromLow = kTable.fromLow;
  char scratch;
  char* out = a.dst ? a.dst : &scratch;
  const size_t step = a.dst ? 1 : 0;
  bool used = false;
  // ASCII, the usual text, a block at a time: those units are their own
  // bytes. A block with other characters goes one by one.
  size_t i = 0;
  while (i < a.len) {
    if (a.len - i >= kAsciiBlock && PackAsciiBlock(a.src + i, a.dst ? out : nullptr)) {
      i += kAsciiBlock;
      out += step * kAsciiBlock;
      continue;
    }
    const size_t end = a.len - i >= kAsciiBlock ? i + kAsciiBlock : a.len;
    for (; i < end; ++i, out += step) {
      const char16_t c = a.src[i];
      const int b = c < 0x100 ? fromLow[c] : UnicodeToCp1252(c);
      if (b >= 0) {
        *out = static_cast<char>(b);
      } else {
        *out = a.defaultChar;
        used = true;
      }
    }
  }
  if (used) a.usedDefault = true;
  return {a.len, 0};
}

}  // namespace vl::codec
