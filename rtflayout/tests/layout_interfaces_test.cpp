// The layout interfaces as the host calls them: every slot reached through
// the raw operation table lands on the operation of that number, and the
// records keep the host's field order.
#include <gtest/gtest.h>

#include <vector>

#include "hostabi/layout.h"
#include "hoststub/services/raw_slot_call.h"
#include "plain_font_description.h"

namespace vl::hostabi {
namespace {

using hoststub::CallSlot;

// Each operation answers (or records) its own slot number.
struct SlotLog {
  std::vector<int> slots;
  // Returning the number lets an integer operation log and answer in one expression. Operations
  // that answer a pointer drop it with the comma operator and answer null or an object instead.
  int Note(int slot) {
    slots.push_back(slot);
    return slot;
  }
};

// Which slot an override lands in is fixed by the declaration order in ILayoutBlock, not by the
// order here. The number handed to Note is the expected slot, written by hand, so an operation
// moved within or added to the interface needs its number here and the expected list in the test
// changed together.
struct BlockProbe final : ILayoutBlock {
  SlotLog log;
  int32_t GetVersion() override { return log.Note(0); }
  uint32_t AddRef() override { return log.Note(1); }
  // Only logs and frees nothing, so the probe can live on the test's stack and still be called
  // after slot 2.
  uint32_t Release() override { return log.Note(2); }
  int32_t Layout(IGraphicsContext*, const SIZE*) override { return log.Note(3); }
  int32_t GetElementCount() override { return log.Note(4); }
  ILayoutElement* GetElement(int32_t) override { return log.Note(5), nullptr; }
  int32_t CountFitting(IGraphicsContext*, const SIZE*) override { return log.Note(6); }
  int32_t GetContentHeight(IGraphicsContext*, int32_t) override { return log.Note(7); }
  int32_t FindText(IGraphicsContext*, const SIZE*, const FindTextQuery*, CDynArray*) override { return log.Note(8); }
  // A void operation leaves the log as the only evidence that the call arrived, which is why the
  // tests compare logs and ignore what CallSlot returns.
  void Draw(IGraphicsContext*, const RECT*) override { log.Note(9); }
  int32_t GetFirstLineHeight() override { return log.Note(10); }
  void SetSource(void*) override { log.Note(11); }
  int32_t Relayout(IGraphicsContext*, const SIZE*) override { return log.Note(12); }
  ILayoutBlock* Clone(int32_t, int32_t) override { return log.Note(13), nullptr; }
  CXError* GetErrorObject() override { return log.Note(14), nullptr; }
};

struct ElementProbe final : ILayoutElement {
  SlotLog log;
  int32_t GetVersion() override { return log.Note(0); }
  uint32_t AddRef() override { return log.Note(1); }
  uint32_t Release() override { return log.Note(2); }
  void GetRect(RECT*) override { log.Note(3); }
  ILayoutText* AsText() override { return log.Note(4), nullptr; }
  ILayoutPicture* AsPicture() override { return log.Note(5), nullptr; }
  ILayoutBox* AsBox() override { return log.Note(6), nullptr; }
  ILayoutTabFill* AsKind7() override { return log.Note(7), nullptr; }
  ILayoutPolygon* AsPolygon() override { return log.Note(8), nullptr; }
  int32_t IsLineBreak() override { return log.Note(9); }
  void SetRect(const RECT*) override { log.Note(10); }
  ILayoutElement* Clone() override { return log.Note(11), nullptr; }
};

// Two bases give one object two operation tables, both numbered from 0. The converter's operations
// log 100 and up, so the shared log can tell its slot 0 (GetDC, 100) from the context's slot 0
// (GetVersion, 0).
struct ContextProbe final : IGraphicsContext, IUnitConverter {
  SlotLog log;
  int32_t GetVersion() override { return log.Note(0); }
  uint32_t AddRef() override { return log.Note(1); }
  uint32_t Release() override { return log.Note(2); }
  // Here this converts to the IUnitConverter base, which moves the address to that base's part of
  // the object.
  IUnitConverter* GetUnits() override { return log.Note(3), this; }
  int32_t IsSameDevice(IGraphicsContext*) override { return log.Note(4); }
  int32_t TwipsToDevice(int32_t, int32_t) override { return log.Note(5); }
  int32_t DeviceToTwips(int32_t, int32_t) override { return log.Note(6); }
  int32_t GetResolution() override { return log.Note(7); }
  IHostPainter* GetPainter() override { return log.Note(8), nullptr; }
  IFontAdjuster* GetFontAdjuster() override { return log.Note(9), nullptr; }
  PainterDC GetDC() override { return log.Note(100), nullptr; }
  int32_t ScreenToDevice(int32_t, int32_t) override { return log.Note(101); }
  int32_t DeviceToScreen(int32_t, int32_t) override { return log.Note(102); }
  const void* GetParameterBlock() override { return log.Note(103), nullptr; }
};

// Numbers are grouped by base so that one log can hold them all: text from 0, picture from 10, box
// from 20, polygon from 40.
struct KindsProbe final : ILayoutText, ILayoutPicture, ILayoutBox, ILayoutTabFill, ILayoutPolygon {
  SlotLog log;
  const char16_t* GetText() override { return log.Note(0), u""; }
  COLORREF GetColor() override { return log.Note(1); }
  COLORREF GetBackColor() override { return log.Note(2); }
  void GetFont(CFontDescription*) override { log.Note(3); }
  const int32_t* GetAdvances() override { return log.Note(4), nullptr; }
  void GetData(CByteBlob*) override { log.Note(10); }
  IHostImage* GetImage() override { return log.Note(11), nullptr; }
  const char16_t* GetUrl() override { return log.Note(12), nullptr; }
  void GetSourceRect(RECT*) override { log.Note(13); }
  void GetSourcePosition(int64_t*, int32_t*) override { log.Note(14); }
  // A single function overrides the operation of this name in both bases, so a call through either
  // table logs 20 and the number 45 never appears.
  COLORREF GetFillColor() override { return log.Note(20); }  // box 0 and polygon 5
  int32_t IsUniform() override { return log.Note(21); }
  int32_t GetBorderWidth(int32_t) override { return log.Note(22); }
  COLORREF GetBorderColor(int32_t) override { return log.Note(23); }
  int32_t GetShape() override { return log.Note(24); }
  // The tab fill's GetColor is the text's slot 1 here (one name, one overrider).
  int32_t Query0() override { return log.Note(40); }
  const POINT* GetPoints() override { return log.Note(41), nullptr; }
  int32_t GetPointCount() override { return log.Note(42); }
  int32_t HasOutline() override { return log.Note(43); }
  int32_t IsClosed() override { return log.Note(44); }
  COLORREF GetOutlineColor() override { return log.Note(46); }
  int32_t Query7() override { return log.Note(47); }
};

TEST(LayoutInterfaces, BlockSlotsInTheHostOrder) {
  BlockProbe block;
  // The cast to the interface has to happen before the type is lost to void*, because a raw call
  // finds its table through the address it is given.
  void* object = static_cast<ILayoutBlock*>(&block);
  // Four zero arguments cover FindText, the operation with the longest list; the probes ignore
  // their arguments, so null pointers do no harm.
  for (int slot = 0; slot <= 14; ++slot)
    CallSlot<intptr_t>(object, slot, intptr_t{0}, intptr_t{0}, intptr_t{0}, intptr_t{0});
  // Comparing the whole sequence catches order as well as absence: with Layout and GetElementCount
  // exchanged in the interface, the log would begin 0, 1, 2, 4, 3.
  EXPECT_EQ(block.log.slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST(LayoutInterfaces, ElementAndContextSlotsInTheHostOrder) {
  ElementProbe element;
  for (int slot = 0; slot <= 11; ++slot)
    CallSlot<intptr_t>(static_cast<ILayoutElement*>(&element), slot, intptr_t{0});
  EXPECT_EQ(element.log.slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

  ContextProbe context;
  for (int slot = 0; slot <= 9; ++slot)
    CallSlot<intptr_t>(static_cast<IGraphicsContext*>(&context), slot, intptr_t{0}, intptr_t{0});
  // This cast selects the converter's part of the same object, so slot 0 now logs 100 instead of
  // 0.
  for (int slot = 0; slot <= 3; ++slot)
    CallSlot<intptr_t>(static_cast<IUnitConverter*>(&context), slot, intptr_t{0}, intptr_t{0});
  EXPECT_EQ(context.log.slots, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 102, 103}));
}

TEST(LayoutInterfaces, KindSubInterfaceSlotsInTheHostOrder) {
  KindsProbe kinds;
  // Since the lambda takes void*, each caller must cast to the wanted base first; passing &kinds
  // directly would not select a table by type.
  const auto call = [](void* object, int slot) { CallSlot<intptr_t>(object, slot, intptr_t{0}, intptr_t{0}); };
  for (int slot = 0; slot <= 4; ++slot) call(static_cast<ILayoutText*>(&kinds), slot);
  for (int slot = 0; slot <= 4; ++slot) call(static_cast<ILayoutPicture*>(&kinds), slot);
  for (int slot = 0; slot <= 4; ++slot) call(static_cast<ILayoutBox*>(&kinds), slot);
  call(static_cast<ILayoutTabFill*>(&kinds), 0);
  for (int slot = 0; slot <= 7; ++slot) call(static_cast<ILayoutPolygon*>(&kinds), slot);
  // The lone 1 after 24 is the tab fill's slot 0, answered by the GetColor it shares with the
  // text. The 20 between 44 and 46 is the polygon's slot 5, answered by the box's GetFillColor.
  EXPECT_EQ(kinds.log.slots, (std::vector<int>{0, 1, 2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 1, 40, 41,
                                               42, 43, 44, 20, 46, 47}));
}

TEST(LayoutInterfaces, RecordsKeepTheHostsFieldsAndDefaults) {
  test::PlainFontDescription d;
  // The fields follow the pointer-sized operation table.
  EXPECT_EQ(reinterpret_cast<char*>(static_cast<FontDescriptionFields*>(&d)) - reinterpret_cast<char*>(&d),
            static_cast<ptrdiff_t>(sizeof(void*)));
  EXPECT_EQ(std::u16string(d.face), u"Arial");
  EXPECT_EQ(d.flags, 1u);
  EXPECT_EQ(d.size, 12);
  EXPECT_EQ(d.angle, 0);
  // Colours are unsigned, so the default of -3 is held as 0xFFFFFFFD and the expected value needs
  // the same cast.
  EXPECT_EQ(d.color, static_cast<COLORREF>(-3));
  // This is the number stored in the field, not a sizeof of the structure.
  EXPECT_EQ(d.recordSize, 108u);
  EXPECT_EQ(d.charset, 1u);
  EXPECT_EQ(d.refCount, 1u);
  // A const object without an initialiser compiles only if its type supplies its own defaults, so
  // this line also demands them.
  const CharacterRecord record;
  EXPECT_EQ(record.size, 116u);
  // With 8-byte pointers that is 8 + 28 = 36, rounded up to 40 for the pointer's alignment.
  EXPECT_EQ(sizeof(LineItem), 8 + 7 * 4 + 4u);  // the node pointer and seven 32-bit fields, padded
}

}  // namespace
}  // namespace vl::hostabi
