// A PNG picture of the RTF layout written again as a Windows metafile, in
// the hexadecimal text of an RTF \wmetafile8 picture: the metafile header,
// the window origin and extent records, a StretchDIB record holding the
// image's device-independent bitmap, and the end record. Each piece is
// written as uppercase digits with a CR LF after every 40 bytes and after
// its last byte.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "hostabi/layout.h"

namespace vl {

// What the painting module's image is given when it writes itself as a
// bitmap file: 44 bytes, the first word their size.
struct BitmapSaveOptions {
  uint32_t size = 44;
  uint32_t bitsPerPixel = 32;
  uint32_t mask = 0x00FF00FF;
  uint32_t reserved[6] = {};
  uint8_t alpha = 255;
  uint8_t flag = 0;
  uint8_t padding[2] = {};
  uint32_t last = 0;
};
static_assert(sizeof(BitmapSaveOptions) == hostabi::kImageSaveOptionsSize);

// The largest side a metafile's 16-bit fields can hold.
inline constexpr int32_t kMetafileMaxSide = 32767;

// Appends the n bytes as hexadecimal text: two uppercase digits a byte, a
// CR LF before every byte whose index is a non-zero multiple of 40 and
// after the last byte (nothing for n = 0).
void AppendHexPiece(const uint8_t* bytes, size_t n, std::string& hex);

// The characters AppendHexPiece writes for n bytes.
size_t HexPieceLength(size_t n);

// True when the picture's image was read from PNG data (its format name
// begins with "PNG", in any case). The image reference is released.
bool IsPngPicture(hostabi::ILayoutPicture* picture);

// Appends the metafile of the picture's image to hex. False, hex as it
// was, when there is no image, a side is 0 or beyond kMetafileMaxSide, the
// image cannot write itself as a bitmap file, or the text would pass
// maxLength characters.
bool WriteWmfHex(hostabi::ILayoutPicture* picture, std::string& hex, size_t maxLength);

}  // namespace vl
