// The stand-in's image object: pixels in Cairo's ARGB32 layout (premultiplied
// alpha, one u32 per pixel, rows top-down), read from PNG (libpng) or BMP
// bytes, made empty at a size, and written as a 24-bit BMP file. Images with
// a side above 32767 pixels or more than 64 M pixels are refused.
#pragma once
#include <cstdint>
#include <vector>

#include "hostabi/host_painter.h"

namespace vl::hoststub {

inline constexpr int32_t kMaxImageSide = 32767;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;

class StubImage final : public hostabi::IHostImage {
 public:
  StubImage() = default;
  StubImage(const StubImage&) = delete;
  StubImage& operator=(const StubImage&) = delete;

  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t Width() override { return width_; }
  int32_t Height() override { return height_; }
  uint32_t Query32(int32_t, int32_t) override { return 0; }
  uint32_t SaveBitmapFile(CByteBlob* blob, const void* options, uintptr_t zero) override;
  uint32_t Load(const CByteBlob* bytes, uint32_t kind, void* errorContext) override;
  const char16_t* FormatName() override;
  uint32_t SetSize(uintptr_t a, uint32_t zero1, const int32_t* size, uint32_t zero2) override;

  // Reads PNG or BMP bytes; false (and an empty image) when they are neither
  // or are truncated, corrupt or too large.
  bool LoadBytes(const uint8_t* data, size_t size);
  // The 24-bit BMP file of the image over white; empty for an empty image.
  std::vector<uint8_t> BitmapFile() const;

  const uint32_t* Pixels() const { return pixels_.data(); }
  uint32_t* MutablePixels() { return pixels_.data(); }

#define VL_IMAGE_TRAP(n) \
  void Placeholder##n() override { Trap(n); }
  VL_IMAGE_TRAP(2) VL_IMAGE_TRAP(3) VL_IMAGE_TRAP(4) VL_IMAGE_TRAP(5) VL_IMAGE_TRAP(6) VL_IMAGE_TRAP(7)
  VL_IMAGE_TRAP(8) VL_IMAGE_TRAP(9) VL_IMAGE_TRAP(10) VL_IMAGE_TRAP(11) VL_IMAGE_TRAP(12) VL_IMAGE_TRAP(13)
  VL_IMAGE_TRAP(14) VL_IMAGE_TRAP(17) VL_IMAGE_TRAP(18) VL_IMAGE_TRAP(19) VL_IMAGE_TRAP(20) VL_IMAGE_TRAP(21)
  VL_IMAGE_TRAP(22) VL_IMAGE_TRAP(23) VL_IMAGE_TRAP(24) VL_IMAGE_TRAP(25) VL_IMAGE_TRAP(26) VL_IMAGE_TRAP(27)
  VL_IMAGE_TRAP(28) VL_IMAGE_TRAP(29) VL_IMAGE_TRAP(30) VL_IMAGE_TRAP(31) VL_IMAGE_TRAP(36) VL_IMAGE_TRAP(37)
  VL_IMAGE_TRAP(38) VL_IMAGE_TRAP(39)
#undef VL_IMAGE_TRAP

 private:
  enum class Format { kNone, kPng, kBmp };
  [[noreturn]] static void Trap(int slot);
  bool Allocate(int64_t width, int64_t height);
  void Clear();
  bool LoadPng(const uint8_t* data, size_t size);
  bool LoadBmp(const uint8_t* data, size_t size);

  uint32_t refCount_ = 1;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<uint32_t> pixels_;
  Format format_ = Format::kNone;
};

}  // namespace vl::hoststub
