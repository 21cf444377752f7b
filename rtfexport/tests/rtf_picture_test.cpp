// Pictures: the drawing painted into a bitmap, written as a metafile with
// binary data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "export_driver_harness.h"
#include "platform/gdi.h"
#include "rtfexport/rtf_picture_metafile.h"
#include "testsupport/host_fixture.h"
#include "testsupport/metafile_reader.h"

namespace vl::test {
namespace {

using hoststub::StubDrawing;

// Gives each pixel of a 4 x 3 picture its own colour, so swapped rows or columns show up. The
// factors keep red at 180 and green at 160 at most there, within a byte.
uint32_t PatternPixel(int32_t x, int32_t y) { return ColorToPixel(RGB(x * 60, y * 80, 200)); }

// Paints the pattern on every pixel but the top-left one, which keeps the
// white the driver filled in.
void PaintPattern(void* dc, const RECT& bounds) {
  // Writes straight into the bitmap behind the device context. The loops stop at the bounds or at
  // the bitmap's edge, whichever comes first.
  GdiPixels pixels = DeviceContextPixels(static_cast<HDC>(dc));
  ASSERT_NE(pixels.bits, nullptr);
  for (int32_t y = bounds.top; y < bounds.bottom && y < pixels.height; ++y)
    for (int32_t x = bounds.left; x < bounds.right && x < pixels.width; ++x)
      if (x != 0 || y != 0) pixels.bits[y * pixels.stride + x] = PatternPixel(x, y);
}

// One picture group cut out of the RTF text, with its binary data kept apart from the words before
// it.
struct Picture {
  std::string header;  // "{\pict..." up to "\bin"
  // The number written after \bin, which tells a reader how many raw bytes to take without looking
  // for braces in them.
  uint32_t binCount = 0;
  std::vector<uint8_t> bytes;
  char after = 0;  // the character behind the binary data
};

// The first picture group of an RTF text; false when there is none or its
// "\bin" count does not lead to the group's closing brace.
bool FindPicture(const std::string& rtf, Picture* out) {
  const size_t start = rtf.find("{\\pict");
  if (start == std::string::npos) return false;
  const size_t bin = rtf.find("\\bin", start);
  // The count is a field of ten characters followed by one space, so the data starts 4 + 10 + 1 =
  // 15 characters after the start of \bin.
  if (bin == std::string::npos || bin + 4 + 10 + 1 > rtf.size()) return false;
  out->header = rtf.substr(start, bin - start);
  out->binCount = static_cast<uint32_t>(std::strtoul(rtf.substr(bin + 4, 10).c_str(), nullptr, 10));
  const size_t data = bin + 4 + 10 + 1;
  // The data must end before the text does, because the character behind it is read as well.
  if (rtf[data - 1] != ' ' || data + out->binCount >= rtf.size()) return false;
  out->bytes.assign(rtf.begin() + static_cast<std::ptrdiff_t>(data),
                    rtf.begin() + static_cast<std::ptrdiff_t>(data + out->binCount));
  out->after = rtf[data + out->binCount];
  return true;
}

// The bitmap of the first picture of an RTF text.
::testing::AssertionResult DibOf(const std::string& rtf, StretchDib* dib, Picture* picture = nullptr) {
  Picture found;
  if (!FindPicture(rtf, &found)) return ::testing::AssertionFailure() << "no picture in " << rtf;
  Metafile metafile;
  std::string error;
  // Record 5 is the one that carries the bitmap, so at least six records are needed before it may
  // be touched.
  if (!ReadMetafile(found.bytes.data(), found.bytes.size(), &metafile, &error) || metafile.records.size() < 6 ||
      !ReadStretchDib(metafile.records[5], dib, &error))
    return ::testing::AssertionFailure() << error;
  if (picture != nullptr) *picture = found;
  return ::testing::AssertionSuccess();
}

class RtfPicture : public ::testing::Test {
 protected:
  // Pixel sizes follow from the screen resolution; fixing it keeps the expected sizes the same on
  // every machine.
  void SetUp() override { SetScreenResolution(96); }
  void TearDown() override { SetScreenResolution(-1); }

  // A document with one picture element of the given size in micrometres
  // and a text after it.
  std::string Export(StubDrawing* drawing, int32_t width, int32_t height, bool frames = true) {
    MemoryDriver d;
    EXPECT_EQ(d.Begin(frames), 1);
    HostElement picture(21, 1000, 1000, width, height);
    picture->SetDrawing(drawing);
    // The text behind the picture shows whether the export goes on after the picture was written
    // or left out.
    HostElement text(0, 1000, 50000, 10000, 1000);
    text.Text(u"after the picture");
    EXPECT_EQ(d->AddElement(picture.e), 1);
    EXPECT_EQ(d->AddElement(text.e), 1);
    EXPECT_EQ(d->EndPage(), 1);
    return d.End();
  }
};

TEST_F(RtfPicture, MetafileHoldsThePaintedPixels) {
  auto* drawing = new StubDrawing(2, 2, PaintPattern);
  // 1100 x 800 micrometres at 96 dpi: 4 x 3 pixels.
  const std::string rtf = Export(drawing, 1100, 800);
  // At 96 dpi, 1100 * 96 / 25400 = 4.16 and 800 * 96 / 25400 = 3.02, both cut to whole pixels.
  EXPECT_EQ(drawing->PaintCount(), 1);
  EXPECT_EQ(drawing->Bounds().right, 4);
  EXPECT_EQ(drawing->Bounds().bottom, 3);
  EXPECT_EQ(drawing->ScaleX(), 1.0);
  EXPECT_EQ(drawing->ScaleY(), 1.0);
  EXPECT_EQ(drawing->ViewsOut(), 0);
  EXPECT_EQ(drawing->RefCount(), 1u);  // the driver let its reference go
  drawing->Release();

  Picture picture;
  ASSERT_TRUE(FindPicture(rtf, &picture)) << rtf;
  // \picw and \pich are in hundredths of a millimetre, so 1100 µm gives 110. The goal sizes are in
  // twips: 1100 * 0.0567 = 62.4 gives 62, and 800 gives 45.
  EXPECT_EQ(picture.header, "{\\pict\\wmetafile8\\picw110\\pich80\\picwgoal62\\pichgoal45 \r\n");
  EXPECT_EQ(picture.after, '}');
  EXPECT_NE(rtf.find("after the picture"), std::string::npos);

  Metafile metafile;
  std::string error;
  ASSERT_TRUE(ReadMetafile(picture.bytes.data(), picture.bytes.size(), &metafile, &error)) << error;
  EXPECT_EQ(metafile.header.type, 1);
  EXPECT_EQ(metafile.header.version, 0x300);
  // The metafile counts in 16-bit words and \bin in bytes, so the two sizes must agree after
  // doubling.
  EXPECT_EQ(metafile.header.fileSizeWords * 2u, picture.binCount);
  ASSERT_EQ(metafile.records.size(), 7u);
  const uint16_t functions[] = {kMetaSetWindowOrg, kMetaSetWindowExt, kMetaSetTextColor, kMetaSetBkColor,
                                kMetaSetStretchBltMode, kMetaStretchDib, kMetaEof};
  uint32_t largest = 0;
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(metafile.records[i].function, functions[i]) << i;
    largest = std::max(largest, metafile.records[i].sizeWords);
  }
  EXPECT_EQ(metafile.header.largestRecordWords, largest);
  // The parameters are 16-bit little-endian numbers, height before width.
  EXPECT_EQ(metafile.records[1].parameters, (std::vector<uint8_t>{3, 0, 4, 0}));  // extent: height, width

  StretchDib dib;
  ASSERT_TRUE(ReadStretchDib(metafile.records[5], &dib, &error)) << error;
  EXPECT_EQ(dib.rasterOperation, 0xCC0020u);
  EXPECT_EQ(dib.sourceWidth, 4);
  EXPECT_EQ(dib.sourceHeight, 3);
  EXPECT_EQ(dib.destinationWidth, 4);
  EXPECT_EQ(dib.destinationHeight, 3);
  ASSERT_TRUE(dib.hasBitmap);
  EXPECT_EQ(dib.width, 4);
  EXPECT_EQ(dib.height, 3);
  EXPECT_EQ(dib.bitCount, 32);
  // 4 x 3 pixels of 4 bytes each.
  EXPECT_EQ(dib.sizeImage, 48u);
  EXPECT_EQ(dib.colorsUsed, 0u);
  ASSERT_EQ(dib.pixels.size(), 12u);
  // PaintPattern leaves this pixel alone, so white here proves that the bitmap was filled before
  // the drawing was painted.
  EXPECT_EQ(dib.pixels[0], 0xFFFFFFu);  // the white background
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      if (x == 0 && y == 0) continue;
      EXPECT_EQ(dib.pixels[static_cast<size_t>(y * 4 + x)], PatternPixel(x, y)) << x << "," << y;
    }
  }
}

TEST_F(RtfPicture, DrawingThatKeepsItsSizeIsPaintedAtLeastThatLarge) {
  auto* drawing = new StubDrawing(10, 8, PaintPattern);
  // The element alone would give 4 x 3 pixels; a drawing that keeps its size needs its own 10 x 8,
  // or it would be cut off.
  drawing->SetKeepsOwnSize(true);
  const std::string rtf = Export(drawing, 1100, 800, false);
  drawing->Release();
  Picture picture;
  StretchDib dib;
  ASSERT_TRUE(DibOf(rtf, &dib, &picture));
  EXPECT_EQ(dib.width, 10);
  EXPECT_EQ(dib.height, 8);
  // The goal size stays the element's.
  EXPECT_EQ(picture.header, "{\\pict\\wmetafile8\\picw110\\pich80\\picwgoal62\\pichgoal45 \r\n");
}

TEST_F(RtfPicture, PicturesThatAMetafileCannotHoldAreLeftOut) {
  // At 96 dpi, 200 µm is 0.76 and so 0 pixels, and 9000000 µm is 34015, above the signed 16-bit
  // limit of the metafile's extents. The last case stays below that limit on both sides, but 10204
  // x 7181 is about 73 million pixels.
  const struct {
    const char* name;
    int32_t width, height;
  } cases[] = {
      {"no width", 0, 800},
      {"under a pixel", 200, 800},
      {"wider than 32767 pixels", 9000000, 800},
      {"taller than 32767 pixels", 800, 9000000},
      {"more than 64 million pixels", 2700000, 1900000},
  };
  for (const auto& c : cases) {
    auto* drawing = new StubDrawing(2, 2, PaintPattern);
    const std::string rtf = Export(drawing, c.width, c.height);
    // The size is checked before painting: the drawing must not be painted, and no view or
    // reference may be left behind.
    EXPECT_EQ(drawing->PaintCount(), 0) << c.name;
    EXPECT_EQ(drawing->ViewsOut(), 0) << c.name;
    EXPECT_EQ(drawing->RefCount(), 1u) << c.name;
    drawing->Release();
    EXPECT_EQ(rtf.find("\\pict"), std::string::npos) << c.name;
    EXPECT_TRUE(EndsWith(rtf, "after the picture\\par \\pard}")) << c.name << ": " << rtf;
  }
}

TEST_F(RtfPicture, PictureWithoutDrawingWritesNothing) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  HostElement picture(21, 0, 0, 1100, 800);
  // The element is still accepted; it just adds no picture group.
  ASSERT_EQ(d->AddElement(picture.e), 1);
  const std::string rtf = d.End();
  EXPECT_EQ(rtf.find("\\pict"), std::string::npos);
}

TEST_F(RtfPicture, WithoutAScreenTheResolutionIsOneDotPerInch) {
  // A resolution of 0 must not make the pixel size 0. With 1 dpi in its place, 76200 / 25400 gives
  // 3 and 50800 / 25400 gives 2 pixels.
  SetScreenResolution(0);
  auto* drawing = new StubDrawing(3, 3, PaintPattern);
  // 1 dpi: a picture needs 25400 micrometres a pixel.
  const std::string rtf = Export(drawing, 76200, 50800);
  drawing->Release();
  StretchDib dib;
  ASSERT_TRUE(DibOf(rtf, &dib));
  EXPECT_EQ(dib.width, 3);
  EXPECT_EQ(dib.height, 2);
}

TEST(RtfPictureMetafile, RecordWithoutBitmapStillAddsUp) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(BuildPictureMetafile(5, 7, nullptr, 0, nullptr, 0, &bytes));
  Metafile metafile;
  std::string error;
  ASSERT_TRUE(ReadMetafile(bytes.data(), bytes.size(), &metafile, &error)) << error;
  EXPECT_EQ(metafile.header.fileSizeWords * 2u, bytes.size());
  ASSERT_EQ(metafile.records.size(), 7u);
  // Without a bitmap the record is 2 words of size, 1 of function, 2 of raster operation, 1 of
  // colour usage and 4 each for the source and destination rectangles: 14 words, still more than
  // the other records have.
  EXPECT_EQ(metafile.records[5].sizeWords, 14u);
  EXPECT_EQ(metafile.header.largestRecordWords, 14u);
  StretchDib dib;
  ASSERT_TRUE(ReadStretchDib(metafile.records[5], &dib, &error)) << error;
  EXPECT_FALSE(dib.hasBitmap);
  EXPECT_EQ(dib.sourceWidth, 5);
  EXPECT_EQ(dib.sourceHeight, 7);
}

TEST(MetafileReader, RejectsDamagedMetafiles) {
  std::vector<uint8_t> good;
  ASSERT_TRUE(BuildPictureMetafile(1, 1, nullptr, 0, nullptr, 0, &good));
  Metafile metafile;
  std::string error;
  // Ten bytes do not even hold the 18-byte header.
  EXPECT_FALSE(ReadMetafile(good.data(), 10, &metafile, &error));
  // The end record is three words long, so dropping 6 bytes removes exactly that record.
  EXPECT_FALSE(ReadMetafile(good.data(), good.size() - 6, &metafile, &error));  // no end record
  std::vector<uint8_t> longRecord = good;
  // Byte 18 is the first one after the header, the low byte of the first record's size. With FF
  // the record claims at least 255 words, or 510 bytes.
  longRecord[18] = 0xFF;  // the first record claims more than there is
  EXPECT_FALSE(ReadMetafile(longRecord.data(), longRecord.size(), &metafile, &error));
  std::vector<uint8_t> trailing = good;
  // Two bytes make one whole word, so the size stays even and the data behind the end record is
  // what has to be noticed.
  trailing.push_back(0);
  trailing.push_back(0);
  EXPECT_FALSE(ReadMetafile(trailing.data(), trailing.size(), &metafile, &error));
}

}  // namespace
}  // namespace vl::test
