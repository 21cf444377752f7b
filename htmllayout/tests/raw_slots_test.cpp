// The objects handed to the web engine, called through their raw operation
// tables by slot number as the engine calls them.
#include "canvas_fixture.h"
#include "hoststub/services/raw_slot_call.h"
#include "htmllayout/draw_path.h"
#include "htmllayout/host_image.h"
#include "htmllayout/null_services.h"
#include "htmllayout/painter_handle.h"
#include "htmllayout/stroke_style.h"

namespace vl::test {
namespace {

using hoststub::CallSlot;

// Each call goes through the object's operation table by position, so a method added, removed or
// reordered in the interface makes these numbers reach another operation although all named calls
// still compile.
TEST_F(CanvasTest, CanvasSlots) {
  CWebCanvas& canvas = Canvas(10, 20);
  // The cast selects the table the slots belong to. The canvas has a second base with its own
  // table, so a `void*` must be made from the intended interface pointer.
  void* c = static_cast<hostabi::IWebCanvas*>(&canvas);
  EXPECT_EQ(CallSlot<uint32_t>(c, 0), 8u);
  // A new canvas holds one reference, so slot 1 answers 2 and slot 2 brings it back to 1.
  EXPECT_EQ(CallSlot<uint32_t>(c, 1), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(c, 2), 1u);
  CallSlot<void>(c, 4, uint32_t{0xFF112233u}, uintptr_t{0});
  // The alpha byte is dropped and red and blue change places: 0xFF112233 becomes 0x332211.
  EXPECT_EQ(canvas.FillColor(), 0x332211u);
  CallSlot<void>(c, 5, uint32_t{0xFF445566u}, uintptr_t{0});
  EXPECT_EQ(canvas.StrokeColor(), 0x665544u);
  CallSlot<void>(c, 6, 0.25f);
  EXPECT_EQ(canvas.Opacity(), 0.25f);
  CallSlot<void>(c, 11, 0.0f, 0.0f, 100.0f, 50.0f);
  CallSlot<void>(c, 19);
  CallSlot<void>(c, 21, 1.0f, 2.0f, 5.0f, 6.0f);
  CallSlot<void>(c, 20);
  EXPECT_EQ(Slots(), (std::vector<int>{6, 22, 19, 23}));
  EXPECT_EQ(Values(0), (std::vector<int64_t>{0x332211, 255, -1, 10, 20, 100, 50}));
  // The clip's corner moves by the origin, 1 + 10 = 11 and 2 + 20 = 22, while its size 5 by 6
  // stays as given.
  EXPECT_EQ(Values(2), (std::vector<int64_t>{11, 22, 5, 6, 0}));
  // The second table is the deleting destructor.
  CWebCanvas* other = new CWebCanvas(painter_, nullptr, 0, 0);
  void* table2 = static_cast<hostabi::IDeletingDestructor*>(other);
  // The call goes in through the second table but must answer the address of the first base.
  EXPECT_EQ(CallSlot<void*>(table2, 0, uint32_t{1}), static_cast<void*>(static_cast<hostabi::IWebCanvas*>(other)));
}

TEST(EngineObjectSlots, PathStrokeStyleHandleImageAndStandBys) {
  CDrawPath* path = new CDrawPath;
  void* p = static_cast<hostabi::IDrawPath*>(path);
  EXPECT_EQ(CallSlot<uint32_t>(p, 0), 1u);
  CallSlot<void>(p, 5, 1.0f, 2.0f);
  // A path holding only a start point still counts as empty. Once the line through slot 4 is
  // added, the same question answers 0.
  EXPECT_EQ(CallSlot<uint32_t>(p, 7), 1u);
  CallSlot<void>(p, 4, 3.0f, 4.0f);
  CallSlot<void>(p, 13);
  EXPECT_EQ(CallSlot<uint32_t>(p, 7), 0u);
  float x = 0, y = 0;
  CallSlot<void>(p, 14, &x, &y);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, 4.0f);
  EXPECT_EQ(CallSlot<uint32_t>(p, 2), 0u);

  CStrokeStyle style;
  void* s = &style;
  CallSlot<void>(s, 4, uint32_t{0x10001});
  EXPECT_EQ(CallSlot<uint32_t>(s, 5), 0x10001u);
  EXPECT_EQ(CallSlot<uint32_t>(s, 23), 1u);
  // The stored count is one less than the count given, with a floor of 0, so INT32_MIN must give 0
  // and not wrap round.
  CallSlot<void>(s, 13, int32_t{INT32_MIN});
  EXPECT_EQ(CallSlot<int32_t>(s, 14), 0);
  CallSlot<void>(s, 26, 2.0, 1.0);
  double sx = 0, sy = 0;
  CallSlot<void>(s, 36, &sx, &sy);
  EXPECT_EQ(sx, 2.0);
  EXPECT_EQ(CallSlot<void*>(s, 3), s);
  EXPECT_EQ(CallSlot<uint32_t>(s, 41), 0u);
  CallSlot<void>(s, 27, int32_t{7}, int32_t{8});
  EXPECT_EQ(CallSlot<int32_t>(s, 39), 7);
  EXPECT_EQ(CallSlot<int32_t>(s, 40), 8);

  CPainterHandle* handle = new CPainterHandle(nullptr);
  void* h = static_cast<hostabi::IPainterHandle*>(handle);
  EXPECT_EQ(CallSlot<uint32_t>(h, 0), 2u);
  // A handle without a font answers 0 and must not write through the null SIZE pointer.
  EXPECT_EQ(CallSlot<uint32_t>(h, 6, static_cast<void*>(nullptr), u"a", int32_t{1}, static_cast<SIZE*>(nullptr)), 0u);
  EXPECT_EQ(CallSlot<uint32_t>(h, 2), 0u);

  CHostImage* image = new CHostImage(nullptr, u"b.png");
  void* i = static_cast<hostabi::IHostImageHolder*>(image);
  EXPECT_EQ(CallSlot<uint32_t>(i, 0), 2u);
  // Without an image behind the holder both numbers are 0, yet the name is still answered.
  EXPECT_EQ(CallSlot<int32_t>(i, 3), 0);
  EXPECT_EQ(CallSlot<int32_t>(i, 4), 0);
  EXPECT_EQ(std::u16string(CallSlot<const char16_t*>(i, 5)), u"b.png");
  EXPECT_EQ(CallSlot<uint32_t>(i, 2), 0u);

  CNullXmlService* xml = new CNullXmlService;
  void* x2 = static_cast<hostabi::IHostModuleService*>(xml);
  EXPECT_EQ(CallSlot<uint32_t>(x2, 0), 1u);
  EXPECT_EQ(CallSlot<uint32_t>(x2, 1), 2u);
  // Slot 3 takes five words here and four on the archiver below, so a slot number has no meaning
  // apart from its class.
  EXPECT_EQ(CallSlot<uint32_t>(x2, 3, uintptr_t{1}, uintptr_t{2}, uintptr_t{3}, uintptr_t{4}, uintptr_t{5}), 0u);
  CallSlot<void>(x2, 16, uintptr_t{1}, uintptr_t{2}, uintptr_t{3}, uintptr_t{4}, uintptr_t{5}, uintptr_t{6});
  EXPECT_EQ(CallSlot<uint32_t>(x2, 24, uintptr_t{1}), 0u);
  EXPECT_EQ(CallSlot<uint32_t>(x2, 27), 0u);
  EXPECT_EQ(CallSlot<uint32_t>(x2, 2), 1u);
  EXPECT_EQ(CallSlot<uint32_t>(x2, 2), 0u);
  CNullArchiver* archive = new CNullArchiver;
  void* a = static_cast<hostabi::IHostModuleService*>(archive);
  EXPECT_EQ(CallSlot<uint32_t>(a, 3, uintptr_t{1}, uintptr_t{2}, uintptr_t{3}, uintptr_t{4}), 0u);
  EXPECT_EQ(CallSlot<uint32_t>(a, 2), 0u);
}

}  // namespace
}  // namespace vl::test
