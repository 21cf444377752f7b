// A small reader of Windows metafiles (placeable header not supported) for
// tests: the header, the records in order, and the bitmap of a StretchDIB
// record decoded to pixels. It checks what it reads and says what is wrong
// instead of reading past the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vl::test {

struct MetafileRecord {
  uint32_t sizeWords = 0;  // the record's own size field
  uint16_t function = 0;
  size_t offset = 0;       // of the record in the metafile
  std::vector<uint8_t> parameters;  // the bytes after the function word
};

struct MetafileHeader {
  uint16_t type = 0;
  uint16_t headerWords = 0;
  uint16_t version = 0;
  uint32_t fileSizeWords = 0;
  uint16_t objectCount = 0;
  uint32_t largestRecordWords = 0;
  uint16_t parameterCount = 0;
};

struct Metafile {
  MetafileHeader header;
  std::vector<MetafileRecord> records;
};

// The bitmap of a StretchDIB record and the record's own words.
struct StretchDib {
  uint32_t rasterOperation = 0;
  uint16_t colorUsage = 0;
  int16_t sourceHeight = 0, sourceWidth = 0, sourceY = 0, sourceX = 0;
  int16_t destinationHeight = 0, destinationWidth = 0, destinationY = 0, destinationX = 0;
  bool hasBitmap = false;  // false for a record without its bitmap part
  int32_t width = 0, height = 0;  // height as in the header (positive: bottom-up)
  uint16_t planes = 0, bitCount = 0;
  uint32_t compression = 0, sizeImage = 0, colorsUsed = 0;
  std::vector<uint32_t> colorTable;
  // Pixels 0x00RRGGBB, top row first, whatever the order in the file.
  std::vector<uint32_t> pixels;
};

// Parses a metafile of `size` bytes. False with *error set when the bytes
// are not a well-formed metafile (the end record must be last).
bool ReadMetafile(const uint8_t* bytes, size_t size, Metafile* out, std::string* error);
// Decodes a StretchDIB record (function 0xF43); 24- and 32-bit bitmaps.
bool ReadStretchDib(const MetafileRecord& record, StretchDib* out, std::string* error);

inline constexpr uint16_t kMetaSetWindowOrg = 0x20B;
inline constexpr uint16_t kMetaSetWindowExt = 0x20C;
inline constexpr uint16_t kMetaSetTextColor = 0x209;
inline constexpr uint16_t kMetaSetBkColor = 0x201;
inline constexpr uint16_t kMetaSetStretchBltMode = 0x107;
inline constexpr uint16_t kMetaStretchDib = 0xF43;
inline constexpr uint16_t kMetaEof = 0;

}  // namespace vl::test
