/*
 * Writes the metafile front to back through a small little-endian writer, then goes back to patch
 * the three lengths that depend on the bitmap. The order of the writes is the file layout, so
 * adding or moving a field shifts the offsets that the header gives as constants. A failure leaves
 * the vector empty, so no half-built picture reaches the caller.
 */
#include "rtfexport/rtf_picture_metafile.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace vl {

namespace {

constexpr uint16_t kMetaSetWindowOrg = 0x20B;
constexpr uint16_t kMetaSetWindowExt = 0x20C;
constexpr uint16_t kMetaSetTextColor = 0x209;
constexpr uint16_t kMetaSetBkColor = 0x201;
constexpr uint16_t kMetaSetStretchBltMode = 0x107;
constexpr uint16_t kMetaStretchDib = 0xF43;
constexpr uint16_t kMetaEof = 0;
constexpr uint32_t kSourceCopy = 0xCC0020;
constexpr uint16_t kStretchDeleteScans = 3;

class Bytes {
 public:
  explicit Bytes(std::vector<uint8_t>& out) : m_out(out) {}
  void U16(uint16_t v) {
    m_out.push_back(static_cast<uint8_t>(v));
    m_out.push_back(static_cast<uint8_t>(v >> 8));
  }
  void U32(uint32_t v) {
    U16(static_cast<uint16_t>(v));
    U16(static_cast<uint16_t>(v >> 16));
  }
  void Raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    m_out.insert(m_out.end(), b, b + n);
  }
  // Overwrites four bytes that must have been written already, since nothing is checked or
  // appended. It takes an offset because a pointer would go stale when the vector grows.
  void PatchU32(size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) m_out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
  }

 private:
  std::vector<uint8_t>& m_out;
};

uint32_t Words(size_t bytes) { return static_cast<uint32_t>((bytes + 1) / 2); }

}  // namespace

bool BuildPictureMetafile(uint16_t width, uint16_t height, const BITMAPINFO* info, uint32_t colorCount,
                          const uint8_t* pixels, size_t pixelBytes, std::vector<uint8_t>* out) {
  out->clear();
  const size_t bitmapBytes =
      info != nullptr ? sizeof(BITMAPINFOHEADER) + static_cast<size_t>(colorCount) * sizeof(RGBQUAD) + pixelBytes : 0;
  // Larger bitmaps are refused before anything is allocated, so false does not only mean that
  // memory ran out.
  if (bitmapBytes > (size_t{1} << 31)) return false;
  try {
    out->reserve(18 + 10 * 4 + 8 + kStretchDibFixedBytes + bitmapBytes + 6);
    Bytes b(*out);
    // Header; the two sizes are filled in below.
    b.U16(1);
    b.U16(9);
    b.U16(0x300);
    b.U32(0);
    b.U16(0);
    b.U32(0);
    b.U16(0);
    b.U32(5);
    b.U16(kMetaSetWindowOrg);
    b.U16(0);
    b.U16(0);
    b.U32(5);
    b.U16(kMetaSetWindowExt);
    // Metafile parameters are stored last to first, which puts height before width here and y
    // before x in the StretchDIB record.
    b.U16(height);
    b.U16(width);
    b.U32(5);
    b.U16(kMetaSetTextColor);
    b.U32(0);
    b.U32(5);
    b.U16(kMetaSetBkColor);
    b.U32(0xFFFFFF);
    b.U32(4);
    b.U16(kMetaSetStretchBltMode);
    b.U16(kStretchDeleteScans);
    // 18 header bytes, four records of 10 and one of 8 put this at 66, the value of
    // kMetafileStretchDibOffset.
    const size_t record = out->size();
    b.U32(0);
    b.U16(kMetaStretchDib);
    b.U32(kSourceCopy);
    b.U16(0);  // RGB colours
    b.U16(height);
    b.U16(width);
    b.U16(0);
    b.U16(0);
    b.U16(height);
    b.U16(width);
    b.U16(0);
    b.U16(0);
    if (info != nullptr) {
      const BITMAPINFOHEADER& h = info->bmiHeader;
      b.U32(h.biSize);
      b.U32(static_cast<uint32_t>(h.biWidth));
      b.U32(static_cast<uint32_t>(h.biHeight));
      b.U16(h.biPlanes);
      b.U16(h.biBitCount);
      b.U32(h.biCompression);
      b.U32(h.biSizeImage);
      b.U32(static_cast<uint32_t>(h.biXPelsPerMeter));
      b.U32(static_cast<uint32_t>(h.biYPelsPerMeter));
      b.U32(h.biClrUsed);
      b.U32(h.biClrImportant);
      b.Raw(info->bmiColors, static_cast<size_t>(colorCount) * sizeof(RGBQUAD));
      b.Raw(pixels, pixelBytes);
    }
    const size_t recordBytes = out->size() - record;
    // Records must start on a word boundary. recordBytes keeps the unpadded count and Words rounds
    // it up, so a record of 29 bytes is written as 30 and counted as 15 words.
    if (recordBytes % 2 != 0) out->push_back(0);
    b.U32(3);
    b.U16(kMetaEof);
    b.PatchU32(record, Words(recordBytes));
    b.PatchU32(kMetafileFileSizeOffset, Words(out->size()));
    // At 14 words or more the StretchDIB record outgrows the set-up records of at most 5, so it is
    // the largest without a search.
    b.PatchU32(kMetafileLargestRecordOffset, Words(recordBytes));
  } catch (const std::bad_alloc&) {
    out->clear();
    return false;
  } catch (const std::length_error&) {
    out->clear();
    return false;
  }
  return true;
}

}  // namespace vl
