// The display elements of an HTML layout: boxes and their side numbers,
// polygons and their moves, pictures and the bytes they hand out, text runs
// and their fonts; their slots, clones and the list that holds them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "foundation/byte_blob.h"
#include "hoststub/painter/stub_image.h"
#include "hoststub/services/raw_slot_call.h"
#include "htmllayout/layout_box.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_picture.h"
#include "htmllayout/layout_polygon.h"
#include "htmllayout/layout_text.h"
#include "rtflayout/font_description.h"
#include "testsupport/host_fixture.h"

namespace vl {

// EXPECT_EQ needs an equality operator, and RECT is a plain struct without one.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using hoststub::CallSlot;

RECT RectOf(hostabi::ILayoutElement* element) {
  // The odd start values make a GetRect that writes nothing, or only some sides, show up in the
  // comparison.
  RECT rect{-7, -7, -7, -7};
  element->GetRect(&rect);
  return rect;
}

// An image that logs the operations a picture asks of it and saves through
// a 2 x 2 stand-in image.
class LoggingImage final : public hostabi::IHostImage {
 public:
  LoggingImage() {
    const int32_t size[2] = {2, 2};
    real_.SetSize(0, 0, size, 0);
  }
  // The count never frees the image, which lives on the test's stack. It starts at 1 for the test,
  // so anything above that is held by pictures.
  uint32_t AddRef() override { return ++refCount_; }
  uint32_t Release() override { return --refCount_; }
  int32_t Width() override { return real_.Width(); }
  int32_t Height() override { return real_.Height(); }
  // The answer 77 is a marker: the picture test later looks for it in the save options, which
  // shows that the picture passed it on.
  uint32_t Query32(int32_t a, int32_t b) override {
    calls.push_back({32, a, b});
    return 77;
  }
  uint32_t SaveBitmapFile(CByteBlob* blob, const void* options, uintptr_t zero) override {
    calls.push_back({33, static_cast<int64_t>(zero), 0});
    // The options are copied during the call because the pointer need not stay valid afterwards.
    // The copy reads a full ImageSaveOptions, so the caller must pass one.
    std::memcpy(&saved, options, sizeof(saved));
    return real_.SaveBitmapFile(blob, options, zero);
  }
  uint32_t Load(const CByteBlob*, uint32_t, void*) override { return 0; }
  const char16_t* FormatName() override { return u""; }
  uint32_t SetSize(uintptr_t, uint32_t, const int32_t*, uint32_t) override { return 0; }
#define VL_NO_OP(n) \
  void Placeholder##n() override {}
  // The interface's remaining methods must be overridden or the class would stay abstract. Numbers
  // missing from the run, such as 32 and 33, belong to methods overridden by name above.
  VL_NO_OP(2) VL_NO_OP(3) VL_NO_OP(4) VL_NO_OP(5) VL_NO_OP(6) VL_NO_OP(7) VL_NO_OP(8) VL_NO_OP(9) VL_NO_OP(10)
  VL_NO_OP(11) VL_NO_OP(12) VL_NO_OP(13) VL_NO_OP(14) VL_NO_OP(17) VL_NO_OP(18) VL_NO_OP(19) VL_NO_OP(20)
  VL_NO_OP(21) VL_NO_OP(22) VL_NO_OP(23) VL_NO_OP(24) VL_NO_OP(25) VL_NO_OP(26) VL_NO_OP(27) VL_NO_OP(28)
  VL_NO_OP(29) VL_NO_OP(30) VL_NO_OP(31) VL_NO_OP(36) VL_NO_OP(37) VL_NO_OP(38) VL_NO_OP(39)
#undef VL_NO_OP

  struct Call {
    // 32 for Query32 and 33 for SaveBitmapFile, in the order in which they were called.
    int slot;
    int64_t a, b;
    // Lets the test compare the whole log with an expected vector in one step.
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  hostabi::ImageSaveOptions saved{};
  uint32_t refCount_ = 1;

 private:
  hoststub::StubImage real_;
};

TEST(LayoutBox, SideNumbersAreMappedToTheStoredOrder) {
  struct Case {
    int32_t side;
    int32_t width;
    int32_t expected[5];  // GetBorderWidth of sides 0, 1, 2, 3 and 7
    // A box is uniform when its four sides agree. One border among three empty sides gives 0; a
    // side number that does not exist sets no border, so four zero widths give 1.
    int32_t uniform;
  };
  const Case cases[] = {
      {3, 4, {0, 0, 0, 4, 4}, 0},   // left
      {0, 2, {2, 0, 0, 0, 0}, 0},   // top
      {1, 5, {0, 5, 0, 0, 0}, 0},   // right
      {2, 6, {0, 0, 6, 0, 0}, 0},   // bottom
      {-1, 4, {0, 0, 0, 0, 0}, 1},  // no such side
      {9, 4, {0, 0, 0, 0, 0}, 1},
  };
  // Side 7 is out of range on purpose: reading it gives the left border. In the first row the
  // width 4 therefore appears for 3 and for 7.
  const int32_t sides[5] = {0, 1, 2, 3, 7};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    CLayoutBox* box = CLayoutBox::NewWithOneBorder(RECT{1, 2, 3, 4}, c.side, c.width, 0x123456, 0xABCDEF, 0);
    hostabi::ILayoutBox* sub = box->AsBox();
    // Compared as void pointers, so that the addresses themselves must agree.
    ASSERT_EQ(static_cast<void*>(sub), static_cast<void*>(static_cast<hostabi::ILayoutBox*>(box)));
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(sub->GetBorderWidth(sides[i]), c.expected[i]) << "side " << sides[i];
      // A side without a border reports colour 0, not the colour passed to the constructor
      // function.
      EXPECT_EQ(sub->GetBorderColor(sides[i]), c.expected[i] != 0 ? 0x123456u : 0u) << "side " << sides[i];
    }
    EXPECT_EQ(sub->IsUniform(), c.uniform);
    EXPECT_EQ(sub->GetFillColor(), 0xABCDEFu);
    // Zero here also shows that AsBox added no reference.
    EXPECT_EQ(box->Release(), 0u);
  }
}

TEST(LayoutBox, FourBordersAndClones) {
  // One width and colour serve the four sides. The fill value -1 must come back unchanged, from
  // the clone as well.
  CLayoutBox* ellipse = CLayoutBox::New(RECT{0, 0, 10, 20}, 3, 0x00FF00, static_cast<COLORREF>(-1), 1);
  EXPECT_EQ(ellipse->IsUniform(), 1);
  for (int32_t side = 0; side < 4; ++side) {
    EXPECT_EQ(ellipse->GetBorderWidth(side), 3);
    EXPECT_EQ(ellipse->GetBorderColor(side), 0x00FF00u);
  }
  hostabi::ILayoutElement* clone = ellipse->Clone();
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(clone->AsBox(), nullptr);
  EXPECT_EQ(clone->AsBox()->GetShape(), 1);
  EXPECT_EQ(clone->AsBox()->GetBorderWidth(2), 3);
  EXPECT_EQ(clone->AsBox()->GetFillColor(), static_cast<COLORREF>(-1));
  const RECT moved{5, 6, 7, 8};
  // Only the clone may move; the original must keep its own rectangle.
  clone->SetRect(&moved);
  EXPECT_EQ(RectOf(clone), moved);
  EXPECT_EQ(RectOf(ellipse), (RECT{0, 0, 10, 20}));
  EXPECT_EQ(clone->Release(), 0u);
  EXPECT_EQ(ellipse->Release(), 0u);
}

TEST(LayoutElement, SlotsInTheHostOrder) {
  CLayoutBox* box = CLayoutBox::New(RECT{1, 2, 3, 4}, 0, 0, 0, 0);
  // The cast to the interface comes first because a void pointer carries no type: the calls below
  // read the virtual table at exactly this address.
  void* e = static_cast<hostabi::ILayoutElement*>(box);
  // The second argument is the method's position in the table. Callers outside this program's
  // classes rely on the positions, so reordering the interface's methods breaks them even though
  // it still compiles.
  EXPECT_EQ(CallSlot<int32_t>(e, 0), 3);
  EXPECT_EQ(CallSlot<uint32_t>(e, 1), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(e, 2), 1u);
  RECT rect{};
  CallSlot<void>(e, 3, &rect);
  EXPECT_EQ(rect, (RECT{1, 2, 3, 4}));
  EXPECT_EQ(CallSlot<void*>(e, 4), nullptr);
  EXPECT_EQ(CallSlot<void*>(e, 5), nullptr);
  // Of slots 4 to 8, which ask for the element's kind, only the box slot answers; the others must
  // give null.
  EXPECT_EQ(CallSlot<void*>(e, 6), static_cast<void*>(box->AsBox()));
  EXPECT_EQ(CallSlot<void*>(e, 7), nullptr);
  EXPECT_EQ(CallSlot<void*>(e, 8), nullptr);
  EXPECT_EQ(CallSlot<int32_t>(e, 9), 0);
  const RECT moved{9, 9, 10, 10};
  CallSlot<void>(e, 10, &moved);
  EXPECT_EQ(RectOf(box), moved);
  auto* clone = CallSlot<hostabi::ILayoutElement*>(e, 11);
  EXPECT_EQ(RectOf(clone), moved);
  clone->Release();
  // The second table: the deleting destructor.
  void* table2 = static_cast<hostabi::IDeletingDestructor*>(box);
  // The flag 1 asks for the memory to be freed as well as the destructor run, so no Release
  // follows. The returned pointer must be the start of the object; it is compared but not used
  // again.
  EXPECT_EQ(CallSlot<void*>(table2, 0, uint32_t{1}), e);
}

TEST(LayoutPolygon, SetRectMovesByTheTopLeftCornerOnly) {
  const POINT points[2] = {{0, 0}, {10, 5}};
  CLayoutPolygon* polygon = CLayoutPolygon::New(points, 2, true, 0x111111, true, 0x222222);
  // The rectangle is worked out from the points, not passed in.
  EXPECT_EQ(RectOf(polygon), (RECT{0, 0, 10, 5}));
  // Only left and top count. The shift is 100 and 200, so the point 10, 5 goes to 110, 205, and
  // the 999s are ignored: a polygon moves but is not scaled.
  const RECT target{100, 200, 999, 999};
  polygon->SetRect(&target);
  const POINT* moved = polygon->GetPoints();
  ASSERT_EQ(polygon->GetPointCount(), 2);
  EXPECT_EQ(moved[0].x, 100);
  EXPECT_EQ(moved[0].y, 200);
  EXPECT_EQ(moved[1].x, 110);
  EXPECT_EQ(moved[1].y, 205);
  EXPECT_EQ(RectOf(polygon), (RECT{100, 200, 110, 205}));
  EXPECT_NE(moved, points);  // its own copy

  hostabi::ILayoutPolygon* sub = polygon->AsPolygon();
  EXPECT_EQ(sub->Query0(), 1);
  EXPECT_EQ(sub->IsClosed(), 1);
  EXPECT_EQ(sub->HasOutline(), 1);
  EXPECT_EQ(sub->GetFillColor(), 0x111111u);
  EXPECT_EQ(sub->GetOutlineColor(), 0x222222u);
  EXPECT_EQ(sub->Query7(), 1);

  hostabi::ILayoutElement* clone = polygon->Clone();
  ASSERT_NE(clone, nullptr);
  // The clone has a point array of its own, filled from the points as they stand after the move.
  EXPECT_NE(clone->AsPolygon()->GetPoints(), moved);
  EXPECT_EQ(clone->AsPolygon()->GetPoints()[1].y, 205);
  EXPECT_EQ(RectOf(clone), RectOf(polygon));
  clone->Release();
  polygon->Release();
}

TEST(LayoutPolygon, FarMovesSaturateAndNoPointsNeverMove) {
  CLayoutPolygon* empty = CLayoutPolygon::New(nullptr, 0, false, 0, false, 0);
  // With no points the bounds stay inside out, the smallest at the maximum and the largest at the
  // minimum. Moving by such a corner would make no sense, so SetRect leaves the polygon alone.
  const RECT sentinel{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  EXPECT_EQ(RectOf(empty), sentinel);
  EXPECT_EQ(empty->GetPoints(), nullptr);
  const RECT origin{0, 0, 0, 0};
  empty->SetRect(&origin);
  EXPECT_EQ(RectOf(empty), sentinel);
  empty->Release();

  const POINT points[2] = {{-10, 0}, {10, 5}};
  CLayoutPolygon* polygon = CLayoutPolygon::New(points, 2, false, 0, true, 0);
  // The leftmost point is -10, so the shift is INT32_MAX + 5, which does not fit 32 bits. It has
  // to be computed wider and only the results limited: -10 lands exactly on INT32_MAX - 5, while
  // 10 would reach INT32_MAX + 15 and stops at INT32_MAX. Limiting the shift first would put the
  // left edge at INT32_MAX - 10.
  const RECT far{INT32_MAX - 5, INT32_MIN, 0, 0};
  polygon->SetRect(&far);
  EXPECT_EQ(RectOf(polygon), (RECT{INT32_MAX - 5, INT32_MIN, INT32_MAX, INT32_MIN + 5}));
  EXPECT_EQ(polygon->GetPoints()[1].x, INT32_MAX);
  EXPECT_EQ(polygon->GetPoints()[0].y, INT32_MIN);
  polygon->Release();
}

TEST(LayoutPicture, DataAddressAndSourcePosition) {
  CByteBlob blob;
  // The blob starts with ten bytes so that the test can see a picture without an image empty it.
  ASSERT_TRUE(blob.Resize(10));
  CLayoutPicture* empty = CLayoutPicture::New(RECT{0, 0, 4, 4}, nullptr, CRefString{}, RECT{0, 0, 2, 2});
  empty->GetData(&blob);
  EXPECT_EQ(blob.Size(), 0u);
  // A null blob must be accepted.
  empty->GetData(nullptr);
  // An empty address still yields a readable, terminated string, so callers need no null check.
  EXPECT_NE(empty->GetUrl(), nullptr);
  EXPECT_EQ(empty->GetUrl()[0], u'\0');
  EXPECT_EQ(empty->GetImage(), nullptr);
  // Starting from 99 shows that both values are really written as zero.
  int64_t position = 99;
  int32_t length = 99;
  empty->GetSourcePosition(&position, &length);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(length, 0);
  empty->Release();

  LoggingImage image;
  CRefString address;
  address.Assign(u"img/a.png");
  CLayoutPicture* picture = CLayoutPicture::New(RECT{0, 0, 4, 4}, &image, address, RECT{1, 1, 3, 3});
  EXPECT_EQ(image.refCount_, 2u);
  picture->GetData(&blob);
  // The query must come before the save, because its answer goes into the options that the save
  // receives.
  EXPECT_EQ(image.calls, (std::vector<LoggingImage::Call>{{32, 1, 1}, {33, 0, 0}}));
  ASSERT_GE(blob.Size(), 2u);
  EXPECT_EQ(blob.Data()[0], 'B');
  EXPECT_EQ(blob.Data()[1], 'M');
  // The structure carries its own size.
  EXPECT_EQ(image.saved.size, sizeof(hostabi::ImageSaveOptions));
  EXPECT_EQ(image.saved.minusOne, -1);
  EXPECT_EQ(image.saved.color, 0x00FF00FFu);
  EXPECT_EQ(image.saved.image, &image);
  EXPECT_EQ(image.saved.value, 77u);
  EXPECT_EQ(image.saved.opaque, 255);
  EXPECT_EQ(image.saved.zeroByte, 0);

  EXPECT_EQ(picture->GetUrl(), address.Text());  // shared
  RECT source{};
  picture->GetSourceRect(&source);
  EXPECT_EQ(source, (RECT{1, 1, 3, 3}));
  // GetImage adds a reference that the caller must release. GetUrl above hands out the picture's
  // own buffer, which lives only as long as something holds it.
  hostabi::IHostImage* held = picture->GetImage();
  EXPECT_EQ(held, &image);
  EXPECT_EQ(image.refCount_, 3u);
  held->Release();

  hostabi::ILayoutElement* clone = picture->Clone();
  // The clone shares the image and takes one more reference: one for the test, one for each
  // picture.
  EXPECT_EQ(image.refCount_, 3u);
  EXPECT_EQ(clone->AsPicture()->GetUrl(), address.Text());
  clone->Release();
  picture->Release();
  EXPECT_EQ(image.refCount_, 1u);
}

TEST(LayoutText, TextAdvancesAndClones) {
  LOGFONTW font{};
  font.lfHeight = -16;
  // Null advances stay null, and an empty string still gives text that can be read.
  CLayoutText* empty = CLayoutText::New(RECT{}, CRefString{}, 0, font, nullptr, 0);
  ASSERT_NE(empty->GetText(), nullptr);
  EXPECT_EQ(empty->GetText()[0], u'\0');
  EXPECT_EQ(empty->GetAdvances(), nullptr);
  EXPECT_EQ(empty->GetBackColor(), static_cast<COLORREF>(-1));
  empty->Release();

  CRefString text;
  text.Assign(u"abcd");
  // The array is filled up with zeros to the length of the text. A caller may thus read one
  // advance per character: 8, 9, 0, 0 for abcd.
  const int32_t advances[2] = {8, 9};  // fewer than the characters
  CLayoutText* run = CLayoutText::New(RECT{0, 0, 17, 16}, text, 0x0000FF, font, advances, 2);
  ASSERT_NE(run->GetAdvances(), nullptr);
  EXPECT_EQ(std::vector<int32_t>(run->GetAdvances(), run->GetAdvances() + 4), (std::vector<int32_t>{8, 9, 0, 0}));
  EXPECT_EQ(run->GetText(), text.Text());
  EXPECT_EQ(run->GetColor(), 0x0000FFu);

  hostabi::ILayoutElement* clone = run->Clone();
  hostabi::ILayoutText* copy = clone->AsText();
  EXPECT_EQ(copy->GetText(), text.Text());  // the buffer is shared
  // The text buffer is shared by the clone, but the advances are copied, so each run frees its
  // own.
  EXPECT_NE(copy->GetAdvances(), run->GetAdvances());
  EXPECT_EQ(std::vector<int32_t>(copy->GetAdvances(), copy->GetAdvances() + 4), (std::vector<int32_t>{8, 9, 0, 0}));
  clone->Release();
  run->Release();
}

TEST(LayoutText, FontAtNinetySixDotsInTheElementsColour) {
  LOGFONTW font{};
  font.lfHeight = -16;
  font.lfWeight = 700;
  font.lfItalic = 1;
  // The size of the literal includes its closing zero, so the name is terminated.
  std::memcpy(font.lfFaceName, u"Arial", sizeof(u"Arial"));
  CRefString text;
  text.Assign(u"x");
  CLayoutText* run = CLayoutText::New(RECT{}, text, 0x0000FF, font, nullptr, 0);
  CCountedFontDescription* description = CCountedFontDescription::New();
  // A colour set beforehand must be replaced by that of the run.
  description->color = 0x123456;
  run->GetFont(description);
  EXPECT_EQ(std::u16string(description->face), u"Arial");
  // A height of -16 means 16 pixels, and 16 * 72 / 96 gives 12 points.
  EXPECT_EQ(description->size, 12);
  EXPECT_NE(description->flags & hostabi::kFontBold, 0u);
  EXPECT_NE(description->flags & hostabi::kFontItalic, 0u);
  EXPECT_EQ(description->color, 0x0000FFu);
  run->GetFont(nullptr);
  description->Release();
  run->Release();
}

TEST(LayoutElementList, HoldsOneReferenceEachAndReleasesThemAll) {
  // Taken before anything is allocated, so that the same number after the block shows that strings
  // and arrays were freed.
  const int64_t buffersBefore = test::LiveBuffers();
  LoggingImage image;
  CLayoutBox* kept = CLayoutBox::New(RECT{}, 0, 0, 0, 0);
  {
    CLayoutElementList list;
    EXPECT_EQ(list.ElementSize(), sizeof(void*));
    EXPECT_EQ(list.GrowBy(), 20);
    EXPECT_EQ(list.SecondGrowth(), 30);
    // The list takes over one reference, so a second is needed for the box to outlive it.
    kept->AddRef();
    EXPECT_TRUE(list.Append(kept));
    CRefString address;
    address.Assign(u"a.png");
    // Forty-five pictures after the box make the list grow more than once at 20 places a time.
    // Each picture's only reference passes to the list.
    for (int i = 0; i < 45; ++i) EXPECT_TRUE(list.Append(CLayoutPicture::New(RECT{}, &image, address, RECT{})));
    // Null is refused and takes up no place, so the count stays at 46.
    EXPECT_FALSE(list.Append(nullptr));
    EXPECT_EQ(list.Count(), 46);
    EXPECT_EQ(list.Element(0), kept);
    EXPECT_EQ(list.Element(46), nullptr);
    // The test's own reference and one for each of the 45 pictures.
    EXPECT_EQ(image.refCount_, 46u);
  }
  // Destroying the list destroyed the pictures, and each gave its image reference back.
  EXPECT_EQ(image.refCount_, 1u);
  EXPECT_EQ(test::LiveBuffers(), buffersBefore);
  EXPECT_EQ(kept->Release(), 0u);
}

}  // namespace
}  // namespace vl
