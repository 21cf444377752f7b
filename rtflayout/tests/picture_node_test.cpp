// Picture nodes: hexadecimal decoding, the image loaded through the
// painting module, the goal size on a line, drawing at the item's
// rectangle and the picture element; pictures whose data do not load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/byte_blob.h"
#include "node_fixture.h"
#include "rtflayout/hex_text.h"
#include "rtflayout/line_geometry.h"
#include "rtflayout/picture_node.h"

namespace vl {
namespace {

using test::NodeTest;

// A 2 x 3 PNG, as an RTF picture holds it: hexadecimal text over lines.
constexpr char kPngHex[] =
    "89504e470d0a1a0a0000000d4948445200000002000000030806000000b9\r\n"
    "eade810000001b49444154789c63606038f13f0088191802808c00106301\r\n"
    "9001c4009ff30d7b077a5eb10000000049454e44ae426082";

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

std::string Hex(const CByteBlob& blob) {
  std::string out;
  // Two digits and the terminating zero.
  char digits[3];
  for (uint32_t i = 0; i < blob.Size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02X", blob.Data()[i]);
    out += digits;
  }
  return out;
}

// Makes picture nodes on the fixture's list and counts the images that loading them asked for.
class PictureTest : public NodeTest {
 protected:
  CPictureNode* Picture(int32_t width, int32_t height, const char* hex) {
    CPictureNode* picture = CPictureNode::New(&list_);
    // The list owns the node from here on and releases it in TearDown, so tests do not release the
    // pictures they get.
    EXPECT_TRUE(list_.Append(picture));
    picture->Load(width, height, Bytes(hex), static_cast<int32_t>(std::strlen(hex)), 77);
    return picture;
  }
  int32_t NewImages() {
    const std::vector<int> operations = modules_.Painter().Operations();
    // Operation 20 is the request for a new image. The log covers everything since the last
    // ClearOperations, so this is a running total within a test.
    return static_cast<int32_t>(std::count(operations.begin(), operations.end(), 20));
  }
};

TEST(HexText, DecodesPairsOfDigits) {
  struct Case {
    const char* text;
    const char* bytes;
  };
  // Characters that are not digits are skipped, even between the two digits of a pair, so "0\r\na"
  // is still one byte. A last digit without a partner is dropped, as in "0a0".
  const Case cases[] = {
      {"0a\r\nFf", "0AFF"}, {"0a0", "0A"}, {"0a 0b", "0A0B"}, {"0aZZ11", "0A11"}, {"", ""}, {"\r\n", ""},
      {"0\r\na", "0A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CByteBlob blob;
    ASSERT_TRUE(DecodeHexText(Bytes(c.text), std::strlen(c.text), &blob));
    EXPECT_EQ(Hex(blob), c.bytes);
    // The count has to agree with what decoding yields, with the same skipped characters and the
    // same dropped digit.
    EXPECT_EQ(CountHexBytes(Bytes(c.text), std::strlen(c.text)), std::strlen(c.bytes) / 2);
  }
  CByteBlob blob;
  // A null text is an empty one, whatever length is passed with it.
  EXPECT_TRUE(DecodeHexText(nullptr, 5, &blob));
  EXPECT_EQ(blob.Size(), 0u);
}

TEST_F(PictureTest, LoadsItsImageAndTakesItsGoalSize) {
  CPictureNode* picture = Picture(1440, 720, kPngHex);
  ASSERT_NE(picture->Content().image, nullptr);
  EXPECT_EQ(picture->Content().image->Width(), 2);
  // The text has 60 + 60 + 48 = 168 digits, hence 84 bytes; hexLength below also counts the two
  // line ends and is 172.
  EXPECT_EQ(picture->Content().bytes.Size(), 84u);
  EXPECT_EQ(picture->Content().sourcePosition, 77);
  EXPECT_EQ(picture->Content().hexLength, static_cast<int32_t>(std::strlen(kPngHex)));

  LineContext line = Line(500);
  NodeSize size{};
  int32_t placed = -1;
  EXPECT_EQ(picture->Layout(&line, &size, &placed), 0);
  // The size comes from the goal in twips, not from the image's 2 x 3 pixels: 1440 / 15 = 96, and
  // 720 / 15 = 48 plus one row, 49.
  EXPECT_EQ(size.width, 96);
  EXPECT_EQ(size.height, 49);
  EXPECT_EQ(placed, 0);
  line.remaining = 95;  // wider than the room: placed here, the line ends
  EXPECT_EQ(picture->Layout(&line, &size, &placed), 2);
  EXPECT_EQ(placed, 0);
  EXPECT_EQ(size.width, 96);

  EXPECT_EQ(picture->GetLength(0, -1), 1);
  EXPECT_EQ(picture->IsSplittable(), 0);
  // A picture cannot be split, so a copied part is the same node with one more reference, which
  // the caller has to release.
  CLayoutNode* shared = picture->CopyPart(0, 0);
  EXPECT_EQ(shared, picture);
  EXPECT_EQ(picture->RefCount(), 2u);
  shared->Release();
  picture->ParaFormat().spaceBefore = 240;
  picture->ParaFormat().alignment = 3;
  EXPECT_EQ(picture->GetSpaceBefore(context_, 1, -1), 16);  // at any position
  EXPECT_EQ(picture->GetAlignment(), 3);
}

TEST_F(PictureTest, DrawsIntoItsRectangleThroughAPainterForTheContextsDC) {
  CPictureNode* picture = Picture(1440, 720, kPngHex);
  HDC dc = context_->GetDC();
  // The pixels are read back later, so the DC needs a bitmap of its own, large enough to leave
  // background on all sides of the rectangle.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 100);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT rect{10, 20, 106, 69};
  // Loading the picture also left operations in the log; after this only those of Draw are in it.
  modules_.Painter().ClearOperations();
  picture->Draw(context_, &rect, 0, -1);
  const std::vector<int> operations = modules_.Painter().Operations();
  EXPECT_NE(std::find(operations.begin(), operations.end(), 7), operations.end());  // a painter for the DC
  EXPECT_TRUE(CallsOf(context_, 18).empty());  // not the context's own

  // The image covers (left, top) to (right - 1, bottom - 2): one row less
  // than the rectangle.
  const GdiPixels pixels = DeviceContextPixels(dc);
  ASSERT_NE(pixels.bits, nullptr);
  auto at = [&](int x, int y) { return pixels.bits[y * pixels.stride + x]; };
  // (0, 0) lies outside the rectangle and stands for an untouched pixel.
  const uint32_t background = at(0, 0);
  EXPECT_NE(at(10, 20), background);
  EXPECT_NE(at(105, 67), background);
  // One pixel beyond each edge has to be untouched. Row 68 is inside the rectangle, which ends at
  // 69, but it is the extra row of the height 49 and stays empty.
  EXPECT_EQ(at(9, 20), background);
  EXPECT_EQ(at(10, 19), background);
  EXPECT_EQ(at(106, 67), background);
  EXPECT_EQ(at(105, 68), background);
  // A bitmap has to be out of the DC before it is deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
}

TEST_F(PictureTest, PicturesThatDoNotLoad) {
  CPictureNode* empty = Picture(1440, 720, "");
  EXPECT_EQ(NewImages(), 0);  // no bytes: no image asked for
  // Valid digits that are not a picture: the image is asked for and refused, but the three decoded
  // bytes are kept. The count of 1 is this request alone, as the empty picture made none.
  CPictureNode* broken = Picture(1440, 720, "0a0b0c");
  EXPECT_EQ(NewImages(), 1);
  EXPECT_EQ(broken->Content().image, nullptr);
  EXPECT_EQ(Hex(broken->Content().bytes), "0A0B0C");

  LineContext line = Line(500);
  NodeSize size{};
  int32_t placed = 0;
  // Without an image the goal still reserves the same 96 x 49 on the line.
  EXPECT_EQ(broken->Layout(&line, &size, &placed), 0);
  EXPECT_EQ(size.width, 96);
  EXPECT_EQ(size.height, 49);
  const RECT rect{0, 0, 96, 49};
  modules_.Painter().ClearOperations();
  broken->Draw(context_, &rect, 0, -1);
  // With no image there is nothing to draw, and not even a painter is made.
  EXPECT_TRUE(modules_.Painter().Operations().empty());

  const hostabi::LineItem item{broken, 0, -1, 96, 49, 0, 0, 0};
  const LineGeometry geometry{};
  hostabi::ILayoutElement* element = broken->MakeElement(&item, &geometry, context_, 0, 0);
  ASSERT_NE(element, nullptr);
  // The test's own reference, given back by the Release below.
  element->AddRef();
  ASSERT_NE(element->AsPicture(), nullptr);
  // The element passes on the missing image as null, while the data stay readable.
  EXPECT_EQ(element->AsPicture()->GetImage(), nullptr);
  CByteBlob data;
  element->AsPicture()->GetData(&data);
  EXPECT_EQ(Hex(data), "0A0B0C");
  element->Release();
  EXPECT_EQ(empty->Content().bytes.Size(), 0u);
}

TEST_F(PictureTest, HostileGoalsGiveNoNegativeSize) {
  struct Case {
    int32_t width;
    int32_t height;
    int32_t deviceWidth;
    int32_t deviceHeight;
  };
  // Negative goals end at width 0, and the height still gets its extra row, hence 1. INT32_MAX /
  // 15 rounds to 143165576, with one more for the height, so the largest goal does not overflow.
  const Case cases[] = {
      {-1, -1, 0, 1},  // what MulDiv answers on overflow
      {-1440, -720, 0, 1},
      {INT32_MAX, INT32_MAX, 143165576, 143165577},
      {0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    CPictureNode* picture = Picture(c.width, c.height, "");
    LineContext line = Line(500);
    NodeSize size{};
    int32_t placed = 0;
    picture->Layout(&line, &size, &placed);
    EXPECT_EQ(size.width, c.deviceWidth);
    EXPECT_EQ(size.height, c.deviceHeight);
  }
}

}  // namespace
}  // namespace vl
