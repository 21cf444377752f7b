/*
 * Decodes PNG or uncompressed 24- and 32-bit BMP bytes into a premultiplied 32-bit pixel array,
 * and writes that array back as a 24-bit BMP. Loading clears the image first, picks the decoder
 * from the leading bytes and makes the pixels through one allocator that enforces the size limits.
 * Width and height are set only once the pixels exist and the format only once they are filled, so
 * a failed load leaves an empty image with no format. Lifetime follows an interlocked reference
 * count.
 */
#include "hoststub/painter/stub_image.h"

#include <png.h>

#include <cstring>
#include <new>

#include "foundation/byte_blob.h"
#include "hoststub/services/stub_trap.h"
#include "platform/interlocked.h"

namespace vl::hoststub {
namespace {

constexpr size_t kBmpFileHeaderSize = 14;
constexpr size_t kBmpInfoHeaderSize = 40;

uint32_t ReadU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Adding 127 before the division rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. No
// channel can end up above alpha, which BitmapFile relies on.
uint32_t Premultiply(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  if (a != 255) {
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

void StubImage::Trap(int slot) { TrapUnusedSlot("Quorvel image", slot); }

uint32_t StubImage::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t StubImage::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  // The object frees itself, so it must come from new, and no member may be touched after this
  // line; the count is kept in a local for that reason.
  if (count == 0) delete this;
  return count;
}

void StubImage::Clear() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
  format_ = Format::kNone;
}

// Takes 64-bit sizes so that libpng's unsigned 32-bit ones arrive without turning negative. The
// side test runs first, which keeps the product small; 8192 x 8192 is exactly the pixel limit and
// passes. New pixels are opaque white, and any refusal leaves the image empty.
bool StubImage::Allocate(int64_t width, int64_t height) {
  Clear();
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  if (width * height > kMaxImagePixels) return false;
  try {
    pixels_.assign(static_cast<size_t>(width * height), 0xFFFFFFFFu);
  } catch (const std::bad_alloc&) {
    return false;
  }
  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
  return true;
}

bool StubImage::LoadPng(const uint8_t* data, size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    png_image_free(&image);
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes from it. libpng then converts whatever the
  // file holds to four bytes per pixel with straight alpha.
  image.format = PNG_FORMAT_RGBA;
  if (!Allocate(image.width, image.height)) {
    png_image_free(&image);
    return false;
  }
  std::vector<uint8_t> rgba;
  try {
    rgba.resize(PNG_IMAGE_SIZE(image));
  } catch (const std::bad_alloc&) {
    png_image_free(&image);
    Clear();
    return false;
  }
  // The null background keeps the alpha channel, and a row stride of 0 means tightly packed rows,
  // as the loop below indexes them.
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    Clear();
    return false;
  }
  for (size_t i = 0; i < pixels_.size(); ++i)
    pixels_[i] = Premultiply(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
  format_ = Format::kPng;
  return true;
}

bool StubImage::LoadBmp(const uint8_t* data, size_t size) {
  if (size < kBmpFileHeaderSize + kBmpInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  const uint8_t* info = data + kBmpFileHeaderSize;
  const uint32_t offset = ReadU32(data + 10);
  const uint32_t headerSize = ReadU32(info);
  const int32_t width = static_cast<int32_t>(ReadU32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(ReadU32(info + 8));
  const uint16_t bits = ReadU16(info + 14);
  const uint32_t compression = ReadU32(info + 16);
  if (headerSize < kBmpInfoHeaderSize || (bits != 24 && bits != 32) || compression != 0) return false;
  if (rawHeight == INT32_MIN) return false;
  const bool topDown = rawHeight < 0;
  const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) return false;
  // The rows must all be there before the pixels are made: a small file
  // claiming a large picture allocates nothing.
  const uint64_t stride = ((uint64_t{static_cast<uint32_t>(width)} * bits + 31) / 32) * 4;
  // Dividing the remaining bytes by the stride avoids multiplying sizes taken from the file. Rows
  // are padded to four bytes: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12.
  if (offset < kBmpFileHeaderSize + headerSize || offset > size || (size - offset) / stride < uint64_t(height))
    return false;
  if (!Allocate(width, height)) return false;
  const size_t step = bits / 8;
  for (int32_t y = 0; y < height_; ++y) {
    // A positive height means the file stores the bottom row first, so with height 4 the top row y
    // = 0 comes from file row 3.
    const int32_t row = topDown ? y : height_ - 1 - y;
    const uint8_t* src = data + offset + stride * static_cast<uint64_t>(row);
    uint32_t* dst = pixels_.data() + static_cast<size_t>(y) * width_;
    for (int32_t x = 0; x < width_; ++x) {
      const uint8_t* p = src + step * x;
      // File bytes run blue, green, red. The fourth byte of a 32-bit pixel is ignored and the
      // result is opaque, so no premultiplying is needed.
      dst[x] = 0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    }
  }
  format_ = Format::kBmp;
  return true;
}

bool StubImage::LoadBytes(const uint8_t* data, size_t size) {
  Clear();
  if (data == nullptr || size < 8) return false;
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (std::memcmp(data, kPngSignature, 8) == 0) return LoadPng(data, size);
  return LoadBmp(data, size);
}

uint32_t StubImage::Load(const CByteBlob* bytes, uint32_t kind, void*) {
  if (bytes == nullptr || kind != hostabi::kImageLoadBytes) {
    Clear();
    return 0;
  }
  return LoadBytes(bytes->Data(), bytes->Size()) ? 1 : 0;
}

const char16_t* StubImage::FormatName() {
  switch (format_) {
    case Format::kPng:
      return u"PNG";
    case Format::kBmp:
      return u"BMP";
    default:
      return u"";
  }
}

// The two values are width and height. Success discards the old picture for a white one without a
// format name; a null size leaves the old picture in place.
uint32_t StubImage::SetSize(uintptr_t, uint32_t, const int32_t* size, uint32_t) {
  if (size == nullptr) return 0;
  return Allocate(size[0], size[1]) ? 1 : 0;
}

// Builds headers plus padded rows: 3 x 2 pixels give a stride of 12 and 54 + 24 = 78 bytes. Header
// fields not written stay zero, which also marks the data as uncompressed.
std::vector<uint8_t> StubImage::BitmapFile() const {
  std::vector<uint8_t> file;
  if (width_ <= 0 || height_ <= 0) return file;
  const size_t stride = ((static_cast<size_t>(width_) * 24 + 31) / 32) * 4;
  const size_t total = kBmpFileHeaderSize + kBmpInfoHeaderSize + stride * static_cast<size_t>(height_);
  file.assign(total, 0);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  PutU32(p + 2, static_cast<uint32_t>(total));
  PutU32(p + 10, static_cast<uint32_t>(kBmpFileHeaderSize + kBmpInfoHeaderSize));
  uint8_t* info = p + kBmpFileHeaderSize;
  PutU32(info, static_cast<uint32_t>(kBmpInfoHeaderSize));
  PutU32(info + 4, static_cast<uint32_t>(width_));
  PutU32(info + 8, static_cast<uint32_t>(height_));  // bottom-up
  PutU16(info + 12, 1);
  PutU16(info + 14, 24);
  PutU32(info + 20, static_cast<uint32_t>(stride * static_cast<size_t>(height_)));
  PutU32(info + 24, 3780);  // 96 dots per inch in dots per metre
  PutU32(info + 28, 3780);
  for (int32_t y = 0; y < height_; ++y) {
    const uint32_t* src = pixels_.data() + static_cast<size_t>(height_ - 1 - y) * width_;
    uint8_t* dst = p + kBmpFileHeaderSize + kBmpInfoHeaderSize + stride * static_cast<size_t>(y);
    for (int32_t x = 0; x < width_; ++x) {
      // Premultiplied colour over white.
      const uint32_t v = src[x];
      // White showing through adds 255 - alpha to each channel: 0x80800000 has inverse 127 and
      // becomes red 255, green 127, blue 127. The sum fits a byte only while no channel exceeds
      // alpha.
      const uint32_t inverse = 255 - (v >> 24);
      dst[3 * x] = static_cast<uint8_t>((v & 0xFF) + inverse);
      dst[3 * x + 1] = static_cast<uint8_t>(((v >> 8) & 0xFF) + inverse);
      dst[3 * x + 2] = static_cast<uint8_t>(((v >> 16) & 0xFF) + inverse);
    }
  }
  return file;
}

uint32_t StubImage::SaveBitmapFile(CByteBlob* blob, const void* options, uintptr_t) {
  if (blob == nullptr) return 0;
  // The options are accepted by their size word (the host's 44-byte record
  // or the pointer-sized one) and not read further.
  const uint32_t optionsSize = options != nullptr ? *static_cast<const uint32_t*>(options) : 0;
  if (options != nullptr && optionsSize != hostabi::kImageSaveOptionsSize &&
      optionsSize != sizeof(hostabi::ImageSaveOptions)) {
    blob->Resize(0);
    return 0;
  }
  const std::vector<uint8_t> file = BitmapFile();
  // An empty image fails here, and the blob is emptied so that the caller does not find stale
  // bytes in it.
  if (file.empty() || file.size() > UINT32_MAX || !blob->Resize(static_cast<uint32_t>(file.size()))) {
    blob->Resize(0);
    return 0;
  }
  std::memcpy(blob->Data(), file.data(), file.size());
  return 1;
}

}  // namespace vl::hoststub
