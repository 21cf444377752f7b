/*
 * Turns 32-bit pixels into an 8-bit RGB PNG held in a string. EncodePng repacks one line at a time
 * and libpng hands the compressed bytes to AppendBytes, which adds them to the caller's string.
 */
#include "tools/vlrtf/png_file.h"

#include <png.h>

#include <vector>

namespace vl::vlrtf {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void NoFlush(png_structp) {}

}  // namespace

bool EncodePng(const GdiPixels& pixels, std::string* out) {
  if (pixels.bits == nullptr || pixels.width <= 0 || pixels.height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(pixels.width) * 3);
  out->clear();
  // libpng reports an error by jumping back to this line, so the row buffer is built above it and
  // no constructor is jumped over. After a failure the string may hold part of a file.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width), static_cast<png_uint_32>(pixels.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < pixels.height; ++y) {
    // The stride counts pixels, not bytes, because bits points to 32-bit values.
    const uint32_t* line = pixels.bits + static_cast<size_t>(y) * static_cast<size_t>(pixels.stride);
    for (int32_t x = 0; x < pixels.width; ++x) {
      const uint32_t p = line[x];  // 0x00RRGGBB
      // A pixel 0x00112233 becomes the bytes 11, 22, 33.
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace vl::vlrtf
