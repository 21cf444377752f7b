// Metafile pictures written as hexadecimal text: the line rule of a
// piece, the 44-byte save options, the PNG test on an image's format name,
// and the pictures that cannot become a metafile.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fake_picture.h"
#include "rtflayout/metafile_hex.h"

namespace vl {
namespace {

using test::FakeImage;
using test::FakePicture;

// Checks how a picture becomes the hexadecimal text of a metafile, from the splitting into lines
// up to the complete records. Fake images supply the format name, the size and the bitmap file, so
// the expected text can be written out by hand. The picture tests also watch the image's reference
// count, which has to be back at 1 after each call. WriteWmfHex adds to the caller's string only
// when it succeeds, so the refused pictures are checked for an unchanged string as well as for the
// answer.
TEST(MetafileHexTest, PiecesBreakBeforeEveryFortiethByteAndEndWithALineEnd) {
  struct Case {
    size_t bytes;
    std::string expected;
  };
  const std::string line(80, 'A');  // 40 bytes of 0xAA
  // The sizes sit on both sides of a line boundary. Exactly 40 bytes give one line end, not an
  // empty line after it, and no bytes give no line end at all. 81 bytes make 162 digits and three
  // line ends, 168 characters.
  const Case cases[] = {
      {0, ""},
      {1, "AA\r\n"},
      {40, line + "\r\n"},
      {41, line + "\r\nAA\r\n"},
      {80, line + "\r\n" + line + "\r\n"},
      {81, line + "\r\n" + line + "\r\nAA\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::vector<uint8_t> bytes(c.bytes, 0xAA);
    // The text already there has to survive, since a piece is appended.
    std::string hex = "x";
    AppendHexPiece(bytes.data(), bytes.size(), hex);
    EXPECT_EQ(hex, "x" + c.expected);
    EXPECT_EQ(HexPieceLength(c.bytes), c.expected.size());
  }
  const uint8_t mixed[] = {0x00, 0x0F, 0xA5, 0xFF};
  std::string hex;
  AppendHexPiece(mixed, sizeof mixed, hex);
  EXPECT_EQ(hex, "000FA5FF\r\n");
}

TEST(MetafileHexTest, SaveOptionsAreTheFortyFourBytesTheImageExpects) {
  const BitmapSaveOptions options;
  uint8_t expected[44] = {44, 0, 0, 0, 32, 0, 0, 0, 0xFF, 0, 0xFF, 0};
  expected[36] = 255;
  ASSERT_EQ(sizeof options, 44u);
  // Comparing the raw memory also catches a field that moved and a byte that was left unset.
  EXPECT_EQ(std::memcmp(&options, expected, 44), 0);
}

TEST(MetafileHexTest, PngIsTheFirstThreeLettersOfTheFormatInAnyCase) {
  struct Case {
    const char16_t* format;
    bool png;
  };
  // Only the start of the name counts: "PNGX" passes and "JPNG" does not, while "PN" is too short
  // to match.
  const Case cases[] = {{u"PNG", true}, {u"png", true}, {u"PNGX", true}, {u"pNg", true},
                        {u"PN", false}, {u"BMP", false}, {u"", false},   {u"JPNG", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format)));
    FakeImage image;
    image.format = c.format;
    FakePicture picture(&image);
    EXPECT_EQ(IsPngPicture(&picture), c.png);
    EXPECT_EQ(image.references, 1);  // the reference it took is given back
  }
  FakePicture none(nullptr);
  EXPECT_FALSE(IsPngPicture(&none));
  EXPECT_FALSE(IsPngPicture(nullptr));
}

// A bitmap file of a 14-byte header and `dib` more bytes.
std::vector<uint8_t> BitmapFile(size_t dib) {
  std::vector<uint8_t> file(14 + dib, 0x11);
  file[0] = 'B';
  file[1] = 'M';
  return file;
}

TEST(MetafileHexTest, ImagesThatCannotBecomeAMetafileLeaveTheTextAlone) {
  struct Case {
    const char* what;
    int32_t width, height;
    size_t dib;  // 0: the image fails to write itself
    size_t maxLength;
  };
  // The records before the bitmap alone take 140 characters, so a limit of 100 cannot hold even a
  // small picture. 32768 is the first height refused; 32767 is accepted as a width in the test
  // below.
  const Case cases[] = {
      {"zero width", 0, 1, 48, 100000},
      {"zero height", 2, 0, 48, 100000},
      {"negative size", -2, 1, 48, 100000},
      {"wider than 16 bits", 40000, 1, 48, 100000},
      {"higher than 16 bits", 1, 32768, 48, 100000},
      {"no bitmap file", 2, 1, 0, 100000},
      {"too long for the text", 2, 1, 48, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeImage image;
    image.width = c.width;
    image.height = c.height;
    if (c.dib != 0) image.bitmapFile = BitmapFile(c.dib);
    FakePicture picture(&image);
    std::string hex = "kept";
    EXPECT_FALSE(WriteWmfHex(&picture, hex, c.maxLength));
    EXPECT_EQ(hex, "kept");
    EXPECT_EQ(image.references, 1);
  }
  FakePicture none(nullptr);
  std::string hex;
  EXPECT_FALSE(WriteWmfHex(&none, hex, 100000));
}

TEST(MetafileHexTest, RecordSizesCountWordsOfTheBitmapAndTheLargestSideFits) {
  FakeImage image;
  image.width = 32767;
  image.height = 3;
  // The 34 words appear as 22000000, low byte first, and the file size of 56 words as 38000000.
  image.bitmapFile = BitmapFile(41);  // an odd size: s = (41 + 28) / 2 = 34
  FakePicture picture(&image);
  std::string hex;
  ASSERT_TRUE(WriteWmfHex(&picture, hex, 100000));
  EXPECT_EQ(image.lastOptions.size(), 44u);
  EXPECT_EQ(image.lastOptions[0], 44);
  const std::string expected = "010009000003380000000000220000000000\r\n"  // file size 22 + 34, largest 34
                               "050000000B0200000000\r\n"
                               "050000000C020300FF7F\r\n"  // height 3, width 32767
                               "22000000430F2000CC0000000300FF7F000000000300FF7F00000000\r\n";
  EXPECT_EQ(hex.substr(0, expected.size()), expected);
  EXPECT_EQ(hex.substr(hex.size() - 14), "030000000000\r\n");
  // The bitmap's own 14-byte file header is not written, only the 41 bytes after it: 140
  // characters of records, 86 of bitmap and 14 of closing record make 240.
  EXPECT_EQ(hex.size(), expected.size() + HexPieceLength(41) + 14);
  EXPECT_EQ(image.references, 1);
}

}  // namespace
}  // namespace vl
