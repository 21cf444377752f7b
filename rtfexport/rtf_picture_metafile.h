// The Windows metafile in which the export driver stores a picture: a
// header, five set-up records (window origin and extent, text and
// background colour, stretch mode), one StretchDIB record holding the
// bitmap, and the end record. All fields little-endian; sizes in 16-bit
// words, as the metafile format counts them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace vl {

// Byte offsets of the length fields that are known only once the metafile
// is complete.
inline constexpr size_t kMetafileFileSizeOffset = 6;
inline constexpr size_t kMetafileLargestRecordOffset = 12;
inline constexpr size_t kMetafileStretchDibOffset = 66;
// Bytes of the StretchDIB record before its bitmap.
inline constexpr size_t kStretchDibFixedBytes = 28;

// The metafile of a width x height bitmap. With `info` the record carries
// the bitmap: the header, `colorCount` colour table entries from `info`
// and `pixelBytes` bytes of pixel rows; without it the record ends after its
// fixed part. The length fields are filled in. False when memory ran out.
bool BuildPictureMetafile(uint16_t width, uint16_t height, const BITMAPINFO* info, uint32_t colorCount,
                          const uint8_t* pixels, size_t pixelBytes, std::vector<uint8_t>* out);

}  // namespace vl
