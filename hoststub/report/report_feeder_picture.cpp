// PNG pictures of a report, read with libpng.
#include <png.h>

#include <fstream>

#include "hoststub/report/report_feeder.h"

namespace vl::hoststub {

namespace {

constexpr size_t kMaxPngBytes = size_t{64} << 20;

}  // namespace

bool LoadPng(const std::string& path, ReportPicture* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path;
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() > kMaxPngBytes) {
    *error = "too large: " + path;
    return false;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    *error = "not a PNG picture: " + path + " (" + image.message + ")";
    return false;
  }
  // The header's size decides before any pixel is decoded: a few bytes may
  // claim a picture of gigabytes.
  if (image.width == 0 || image.height == 0 || image.width > static_cast<uint32_t>(kMaxReportPictureSide) ||
      image.height > static_cast<uint32_t>(kMaxReportPictureSide) ||
      int64_t{image.width} * image.height > kMaxReportPicturePixels) {
    png_image_free(&image);
    *error = "a picture of at most " + std::to_string(kMaxReportPictureSide) + " pixels a side and " +
             std::to_string(kMaxReportPicturePixels) + " pixels in all: " + path + " claims " +
             std::to_string(image.width) + " x " + std::to_string(image.height);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    *error = "cannot decode " + path + " (" + image.message + ")";
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int32_t>(image.width);
  out->height = static_cast<int32_t>(image.height);
  out->pixels.resize(static_cast<size_t>(out->width) * static_cast<size_t>(out->height));
  for (size_t i = 0; i < out->pixels.size(); ++i) {
    const uint8_t* p = &rgba[4 * i];
    // Over white.
    const uint32_t a = p[3];
    auto over = [a](uint32_t c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    out->pixels[i] = over(p[0]) << 16 | over(p[1]) << 8 | over(p[2]);
  }
  return true;
}

}  // namespace vl::hoststub
