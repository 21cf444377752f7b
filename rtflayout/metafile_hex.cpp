#include "rtflayout/metafile_hex.h"

#include <memory>

#include "foundation/byte_blob.h"

namespace vl {
namespace {

constexpr size_t kBytesPerLine = 40;
constexpr size_t kBitmapFileHeaderSize = 14;
constexpr size_t kStretchDibFieldsSize = 28;
constexpr size_t kMetafileFixedSize = 18 + 10 + 10 + kStretchDibFieldsSize + 6;

struct ImageReleaser {
  void operator()(hostabi::IHostImage* image) const { image->Release(); }
};
using ImageRef = std::unique_ptr<hostabi::IHostImage, ImageReleaser>;

void Put16(uint8_t*& p, uint32_t value) {
  *p++ = static_cast<uint8_t>(value);
  *p++ = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t*& p, uint32_t value) {
  Put16(p, value & 0xFFFF);
  Put16(p, value >> 16);
}

}  // namespace

size_t HexPieceLength(size_t n) {
  if (n == 0) return 0;
  return 2 * n + 2 * ((n - 1) / kBytesPerLine) + 2;
}

void AppendHexPiece(const uint8_t* bytes, size_t n, std::string& hex) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (n == 0) return;
  hex.reserve(hex.size() + HexPieceLength(n));
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && i % kBytesPerLine == 0) hex += "\r\n";
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  hex += "\r\n";
}

bool IsPngPicture(hostabi::ILayoutPicture* picture) {
  if (picture == nullptr) return false;
  ImageRef image(picture->GetImage());
  if (!image) return false;
  const char16_t* name = image->FormatName();
  if (name == nullptr) return false;
  static constexpr char16_t kPng[] = u"PNG";
  for (int i = 0; i < 3; ++i) {
    const char16_t c = name[i];
    const char16_t upper = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    if (upper != kPng[i]) return false;  // the terminating zero stops a short name here
  }
  return true;
}

bool WriteWmfHex(hostabi::ILayoutPicture* picture, std::string& hex, size_t maxLength) {
  if (picture == nullptr) return false;
  ImageRef image(picture->GetImage());
  if (!image) return false;
  const int32_t width = image->Width();
  const int32_t height = image->Height();
  if (width <= 0 || height <= 0 || width > kMetafileMaxSide || height > kMetafileMaxSide) return false;

  CByteBlob file;
  const BitmapSaveOptions options;
  if (image->SaveBitmapFile(&file, &options, 0) == 0 || file.Size() <= kBitmapFileHeaderSize) return false;
  const uint8_t* bitmap = file.Data() + kBitmapFileHeaderSize;
  const uint64_t d = file.Size() - kBitmapFileHeaderSize;
  // Record sizes are 32-bit counts of 16-bit words.
  const uint64_t s = (d + kStretchDibFieldsSize) / 2;
  if (22 + s > UINT32_MAX) return false;
  const size_t added = HexPieceLength(18) + 2 * HexPieceLength(10) + HexPieceLength(kStretchDibFieldsSize) +
                       HexPieceLength(d) + HexPieceLength(6);
  if (added > maxLength) return false;

  uint8_t fixed[kMetafileFixedSize];
  uint8_t* p = fixed;
  // Header.
  Put16(p, 1);
  Put16(p, 9);
  Put16(p, 0x0300);
  Put32(p, static_cast<uint32_t>(22 + s));
  Put16(p, 0);
  Put32(p, static_cast<uint32_t>(s));
  Put16(p, 0);
  // META_SETWINDOWORG: y, x.
  Put32(p, 5);
  Put16(p, 0x020B);
  Put16(p, 0);
  Put16(p, 0);
  // META_SETWINDOWEXT: height, width.
  Put32(p, 5);
  Put16(p, 0x020C);
  Put16(p, static_cast<uint32_t>(height));
  Put16(p, static_cast<uint32_t>(width));
  // META_STRETCHDIB fields; the bitmap follows them.
  Put32(p, static_cast<uint32_t>(s));
  Put16(p, 0x0F43);
  Put32(p, 0x00CC0020);  // SRCCOPY
  Put16(p, 0);           // colours are RGB values
  Put16(p, static_cast<uint32_t>(height));
  Put16(p, static_cast<uint32_t>(width));
  Put16(p, 0);
  Put16(p, 0);
  Put16(p, static_cast<uint32_t>(height));
  Put16(p, static_cast<uint32_t>(width));
  Put16(p, 0);
  Put16(p, 0);
  // End record.
  Put32(p, 3);
  Put16(p, 0);

  hex.reserve(hex.size() + added);
  AppendHexPiece(fixed, 18, hex);
  AppendHexPiece(fixed + 18, 10, hex);
  AppendHexPiece(fixed + 28, 10, hex);
  AppendHexPiece(fixed + 38, kStretchDibFieldsSize, hex);
  AppendHexPiece(bitmap, static_cast<size_t>(d), hex);
  AppendHexPiece(fixed + 38 + kStretchDibFieldsSize, 6, hex);
  return true;
}

}  // namespace vl
