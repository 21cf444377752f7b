/*
 * Turns the bytes of a metafile into a header and a list of records, and one such record into
 * pixels. ReadMetafile walks the input once with a Cursor and copies out the parameters of each
 * record; ReadStretchDib runs a Cursor of its own over the parameters of a single record. The
 * Cursor reads without checking, so a read or skip must be covered by an earlier Has. After a
 * failure *out keeps what was read up to then.
 */
#include "testsupport/metafile_reader.h"

#include <cstring>

namespace vl::test {

namespace {

class Cursor {
 public:
  Cursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
  // Subtracting avoids the overflow that m_at + n could have with a huge n; it relies on m_at
  // never passing m_size.
  bool Has(size_t n) const { return n <= m_size - m_at; }
  size_t At() const { return m_at; }
  uint16_t U16() {
    uint16_t v = static_cast<uint16_t>(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
    m_at += 2;
    return v;
  }
  uint32_t U32() {
    uint32_t v = 0;
    // The lowest byte comes first in the data, so the loop starts at the highest: 01 02 00 00
    // gives 0x201.
    for (int i = 3; i >= 0; --i) v = (v << 8) | m_bytes[m_at + static_cast<size_t>(i)];
    m_at += 4;
    return v;
  }
  void Skip(size_t n) { m_at += n; }

 private:
  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_at = 0;
};

bool Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what;
  return false;
}

}  // namespace

bool ReadMetafile(const uint8_t* bytes, size_t size, Metafile* out, std::string* error) {
  *out = Metafile{};
  Cursor c(bytes, size);
  if (!c.Has(18)) return Fail(error, "shorter than a metafile header");
  MetafileHeader& h = out->header;
  h.type = c.U16();
  h.headerWords = c.U16();
  h.version = c.U16();
  h.fileSizeWords = c.U32();
  h.objectCount = c.U16();
  h.largestRecordWords = c.U32();
  h.parameterCount = c.U16();
  if (h.headerWords != 9) return Fail(error, "header size is not 9 words");
  bool ended = false;
  while (c.Has(6)) {
    if (ended) return Fail(error, "records after the end record");
    MetafileRecord record;
    record.offset = c.At();
    record.sizeWords = c.U32();
    record.function = c.U16();
    if (record.sizeWords < 3) return Fail(error, "record of fewer than 3 words at " + std::to_string(record.offset));
    // The size field counts the 6 bytes already read: 5 words leave 10 - 6 = 4 bytes. Without the
    // check above, a size below 3 would wrap round here.
    const size_t rest = static_cast<size_t>(record.sizeWords) * 2 - 6;
    if (!c.Has(rest)) return Fail(error, "record runs past the end at " + std::to_string(record.offset));
    record.parameters.assign(bytes + c.At(), bytes + c.At() + rest);
    c.Skip(rest);
    ended = record.function == kMetaEof;
    out->records.push_back(std::move(record));
  }
  // The loop ends with fewer than 6 bytes left, so 1 to 5 stray bytes are caught here.
  if (c.Has(1)) return Fail(error, "trailing bytes after the last record");
  if (!ended) return Fail(error, "no end record");
  return true;
}

bool ReadStretchDib(const MetafileRecord& record, StretchDib* out, std::string* error) {
  *out = StretchDib{};
  if (record.function != kMetaStretchDib) return Fail(error, "not a StretchDIB record");
  const std::vector<uint8_t>& p = record.parameters;
  Cursor c(p.data(), p.size());
  if (!c.Has(22)) return Fail(error, "StretchDIB record too short");
  out->rasterOperation = c.U32();
  out->colorUsage = c.U16();
  out->sourceHeight = static_cast<int16_t>(c.U16());
  out->sourceWidth = static_cast<int16_t>(c.U16());
  out->sourceY = static_cast<int16_t>(c.U16());
  out->sourceX = static_cast<int16_t>(c.U16());
  out->destinationHeight = static_cast<int16_t>(c.U16());
  out->destinationWidth = static_cast<int16_t>(c.U16());
  out->destinationY = static_cast<int16_t>(c.U16());
  out->destinationX = static_cast<int16_t>(c.U16());
  if (!c.Has(1)) return true;  // no bitmap part
  if (!c.Has(40)) return Fail(error, "bitmap header cut short");
  out->hasBitmap = true;
  const uint32_t headerSize = c.U32();
  if (headerSize != 40) return Fail(error, "bitmap header size is not 40");
  out->width = static_cast<int32_t>(c.U32());
  out->height = static_cast<int32_t>(c.U32());
  out->planes = c.U16();
  out->bitCount = c.U16();
  out->compression = c.U32();
  out->sizeImage = c.U32();
  c.Skip(8);
  out->colorsUsed = c.U32();
  c.Skip(4);
  // Checked before the loop, so a huge colour count fails without growing the table.
  if (!c.Has(static_cast<size_t>(out->colorsUsed) * 4)) return Fail(error, "colour table cut short");
  for (uint32_t i = 0; i < out->colorsUsed; ++i) out->colorTable.push_back(c.U32());
  if (out->bitCount != 24 && out->bitCount != 32) return Fail(error, "unsupported bit count");
  if (out->width <= 0 || out->height == 0) return Fail(error, "empty bitmap");
  // Widened before negating, since the lowest 32-bit height has no positive 32-bit counterpart.
  const int64_t rows = out->height < 0 ? -static_cast<int64_t>(out->height) : out->height;
  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 units, so 12
  // bytes.
  const size_t stride = ((static_cast<size_t>(out->width) * out->bitCount + 31) / 32) * 4;
  // The row count is bounded first, so that the product in the second test cannot overflow and
  // pass as small.
  if (static_cast<uint64_t>(rows) > (p.size() / stride) + 1 || !c.Has(stride * static_cast<size_t>(rows)))
    return Fail(error, "pixel rows cut short");
  out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(rows));
  const size_t bytesPerPixel = out->bitCount / 8;
  for (int64_t row = 0; row < rows; ++row) {
    const uint8_t* src = p.data() + c.At() + static_cast<size_t>(row) * stride;
    // A positive height stores the bottom row first: with 2 rows, file row 0 goes to y = 1.
    const int64_t y = out->height > 0 ? rows - 1 - row : row;
    for (int32_t x = 0; x < out->width; ++x) {
      const uint8_t* px = src + static_cast<size_t>(x) * bytesPerPixel;
      // Bytes lie as blue, green, red; the fourth byte of a 32-bit pixel is dropped.
      out->pixels[static_cast<size_t>(y) * static_cast<size_t>(out->width) + static_cast<size_t>(x)] =
          (static_cast<uint32_t>(px[2]) << 16) | (static_cast<uint32_t>(px[1]) << 8) | px[0];
    }
  }
  c.Skip(stride * static_cast<size_t>(rows));
  if (c.Has(2)) return Fail(error, "bytes after the pixel rows");
  return true;
}

}  // namespace vl::test
