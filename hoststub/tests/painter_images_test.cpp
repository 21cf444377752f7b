// Images of the painting module's stand-in: PNG and BMP bytes read, sizes
// refused beyond the limits, bitmap files written, and images drawn.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/byte_blob.h"
#include "hoststub/painter/painter_module.h"
#include "hoststub/painter/stub_image.h"
#include "hoststub/painter/stub_painter.h"
#include "testsupport/heap_watch.h"

namespace vl::hoststub {
namespace {

// An RGBA PNG of w x h pixels, pixel (x, y) = (x * 80, y * 80, 200, 255).
std::vector<uint8_t> MakePng(int w, int h) {
  std::vector<uint8_t> rgba;
  // Pixels are appended row by row from the top, four bytes each. The tests go up to 4 x 4, where
  // the largest channel is 3 * 80 = 240; a fifth column would wrap to 64.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {uint8_t(x * 80), uint8_t(y * 80), 200, 255});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed; the second call writes the bytes and
  // sets size to what it used.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr));
  out.resize(size);
  return out;
}

// The CRC that ends every PNG chunk, worked out bit by bit. 0u - (crc & 1) is all ones when the
// low bit is set and zero otherwise, so the polynomial is mixed in only when a 1 is shifted out.
uint32_t Crc32(const uint8_t* data, size_t n) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

// The PNG with its header's width and height replaced (the CRC made right).
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t w, uint32_t h) {
  // The header chunk's width starts at byte 16 and its height at byte 20, both with the high byte
  // first.
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
  }
  // The CRC covers the chunk's type and its 13 data bytes, 17 from byte 12, but not its length.
  // With the old CRC the file would be refused as damaged, whatever its size.
  const uint32_t crc = Crc32(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return png;
}

// Reads a little-endian word, as BMP stores them. The top byte is widened first because shifting
// it as an int could reach the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

bool Loads(const std::vector<uint8_t>& bytes, StubImage& image) {
  CByteBlob blob;
  blob.Assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return image.Load(&blob, hostabi::kImageLoadBytes, nullptr) != 0;
}

TEST(PainterImages, PngReadWrittenAsBmpAndReadBack) {
  StubImage image;
  ASSERT_TRUE(Loads(MakePng(2, 3), image));
  EXPECT_EQ(image.Width(), 2);
  EXPECT_EQ(image.Height(), 3);
  EXPECT_EQ(std::u16string(image.FormatName()), u"PNG");
  EXPECT_EQ(image.Query32(1, 1), 0u);
  // The 44-byte save options are accepted by their size word.
  uint32_t options[11] = {44, static_cast<uint32_t>(-1), 0x00FF00FF};
  CByteBlob bmp;
  ASSERT_EQ(image.SaveBitmapFile(&bmp, options, 0), 1u);
  ASSERT_GE(bmp.Size(), 54u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bmp.Data()), 2), "BM");
  EXPECT_EQ(U32(bmp.Data() + 2), bmp.Size());
  EXPECT_EQ(U32(bmp.Data() + 14), 40u);
  EXPECT_EQ(bmp.Data()[28], 24);
  EXPECT_EQ(bmp.Size(), 54u + 8u * 3u);  // rows of 6 bytes padded to 8
  // Bottom-up: the first row written is the image's last (y = 2: green 160).
  EXPECT_EQ(bmp.Data()[54 + 1], 160);
  StubImage back;
  ASSERT_EQ(back.Load(&bmp, hostabi::kImageLoadBytes, nullptr), 1u);
  EXPECT_EQ(std::u16string(back.FormatName()), u"BMP");
  // Index 1 * 2 + 1 is pixel (1, 1) of a picture two wide. The top byte is masked off because the
  // 24-bit file carries no alpha.
  EXPECT_EQ(back.Pixels()[1 * 2 + 1] & 0xFFFFFF, (80u << 16) | (80u << 8) | 200u);
  // Options of another size are refused.
  options[0] = 40;
  EXPECT_EQ(image.SaveBitmapFile(&bmp, options, 0), 0u);
  // The refused save also empties the blob, which held the 78 bytes of the first save.
  EXPECT_EQ(bmp.Size(), 0u);
}

TEST(PainterImages, BrokenAndOversizedImagesAreRefusedCleanly) {
  const std::vector<uint8_t> png = MakePng(4, 4);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> corrupt = png;
  // The signature and header end at byte 33 and the closing chunk takes the last 12 bytes. Both
  // stay whole, so the size still reads as 4 x 4 and the damage lies between them.
  for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5A;
  std::vector<uint8_t> bmpHuge(54, 0);
  bmpHuge[0] = 'B', bmpHuge[1] = 'M', bmpHuge[10] = 54, bmpHuge[14] = 40, bmpHuge[26] = 1, bmpHuge[28] = 24;
  // The width is little-endian from byte 18, so 0x80 in byte 19 gives 0x8000, one above the
  // largest side allowed.
  bmpHuge[18] = 0x00, bmpHuge[19] = 0x80;  // width 32768
  bmpHuge[22] = 1;
  std::vector<uint8_t> bmpShort = bmpHuge;
  bmpShort[19] = 0x01;  // 256 x 1, but no pixel data
  // 16384 x 8193 keeps both sides within 32767 but comes to 134234112 pixels, so there it is the
  // count that is too large.
  const Case cases[] = {
      {"truncated", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"corrupt", corrupt},
      {"side above 32767", WithSize(png, 32768, 1)},
      {"more than 64 M pixels", WithSize(png, 16384, 8193)},
      {"neither PNG nor BMP", std::vector<uint8_t>(100, 'x')},
      {"empty", {}},
      {"BMP too wide", bmpHuge},
      {"BMP without its rows", bmpShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StubImage image;
    EXPECT_FALSE(Loads(c.bytes, image));
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(std::u16string(image.FormatName()), u"");
  }
  StubImage sized;
  const int32_t tooBig[2] = {40000, 1};
  EXPECT_EQ(sized.SetSize(0, 0, tooBig, 0), 0u);
  const int32_t fine[2] = {3, 2};
  EXPECT_EQ(sized.SetSize(0, 0, fine, 0), 1u);
  EXPECT_EQ(sized.Width(), 3);
}

TEST(PainterImages, AShortBmpClaimingALargePictureAllocatesNothingBig) {
  if (!testsupport::HeapWatch::Available()) GTEST_SKIP() << "the heap peak is watched through the sanitizer's allocator";
  std::vector<uint8_t> bmp(54 + 3 * 1024, 0);
  bmp[0] = 'B', bmp[1] = 'M', bmp[10] = 54, bmp[14] = 40, bmp[26] = 1, bmp[28] = 24;
  // 0x20 in the second byte of each side is 0x2000 = 8192. The product is exactly 64 M pixels, so
  // the size limits let it pass and the missing rows have to be noticed from the 3126 bytes given.
  bmp[19] = 0x20, bmp[23] = 0x20;  // 8192 x 8192, within the limits, with one row of 1024 pixels
  StubImage image;
  testsupport::HeapWatch watch;
  const bool loaded = Loads(bmp, image);
  // Stopped before the checks, so that what they allocate does not count towards the peak.
  watch.Stop();
  EXPECT_FALSE(loaded);
  EXPECT_LT(watch.Peak(), int64_t{1} << 20) << "a 256 MB picture was made for a 3 KB file";
}

TEST(PainterImages, ImagesAreDrawnScaledIntoTheirDestination) {
  StubPainterModule module;
  hostabi::IHostImage* image = module.NewImage(0, 1, 0);
  StubImage* stub = static_cast<StubImage*>(image);
  ASSERT_TRUE(Loads(MakePng(2, 2), *stub));
  const hostabi::PainterSizeRecord size{10, 10, 0, 0};
  auto* painter = static_cast<StubPainter*>(module.CreatePainterForSize(&size, 0, 0));
  // Two pixels stretched over four: each image pixel covers a 2 x 2 block, the first at (2, 2) to
  // (3, 3).
  EXPECT_EQ(painter->DrawImageAt(image, 2, 2, 4, 4), 1u);
  // Rectangles are left, top, width, height. The single source pixel fills 7 to 8 both ways, and 9
  // stays white.
  const hostabi::PainterRect source{1, 1, 1, 1}, dest{7, 7, 2, 2};
  painter->DrawImage(image, nullptr, &source, &dest);
  const std::vector<uint32_t>& pixels = painter->SurfacePixels();
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFFFFFFu);                               // outside: white
  EXPECT_EQ(pixels[2 * 10 + 2] & 0xFFFFFF, 200u);                           // image pixel (0, 0)
  EXPECT_EQ(pixels[8 * 10 + 8] & 0xFFFFFF, (80u << 16) | (80u << 8) | 200u);  // source (1, 1)
  EXPECT_EQ(pixels[7 * 10 + 7] & 0xFFFFFF, (80u << 16) | (80u << 8) | 200u);
  EXPECT_EQ(pixels[9 * 10 + 9] & 0xFFFFFF, 0xFFFFFFu);  // beyond the destination
  painter->Release();
  image->Release();
}

}  // namespace
}  // namespace vl::hoststub
