// The display elements of RTF layout over a stand-in node: their slots,
// rectangles, colours, fonts, picture data and boxes, and their lifetime
// beyond the lines and node list they were made from.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_blob.h"
#include "foundation/dyn_array.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/services/raw_slot_call.h"
#include "plain_font_description.h"
#include "platform/gdi.h"
#include "rtflayout/box_element.h"
#include "rtflayout/font_description.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_break_element.h"
#include "rtflayout/picture_element.h"
#include "rtflayout/system_colors.h"
#include "rtflayout/tab_fill_element.h"
#include "rtflayout/text_element.h"

namespace vl {
namespace {

using hoststub::CallSlot;
using hostabi::LineItem;

// The answer for a colour that is not set. A plain COLORREF has a zero high byte, so no real
// colour equals it.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);

// A node with only the common part; it counts its destructions.
class FakeNode final : public CLayoutNode {
 public:
  explicit FakeNode(int* destroyed) : CLayoutNode(nullptr), destroyed_(destroyed) {}
  // Ends the node when its last reference goes. Bit 0 of the flags asks for the memory to be freed
  // too; without it the object is destroyed in place.
  void* DeletingDestructor(uint32_t flags) override {
    // Counted first, as destroyed_ is a member and may not be read once the destructor has run.
    ++*destroyed_;
    this->~FakeNode();
    if (flags & 1) ::operator delete(this);
    return this;
  }

 private:
  // Private, so that a test can neither delete a node directly nor put one on the stack, past the
  // reference count.
  ~FakeNode() = default;
  int* destroyed_;
};

using Description = test::PlainFontDescription;

// Holds one reference to every element passed to Keep and one to a shared node, which is made when
// a test first asks for it. Elements refer to the node, so TearDown releases them first and the
// node last, and then expects the node to have been destroyed exactly once. An element that kept a
// reference too many would leave the count at 0.
class RtfElementsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (hostabi::ILayoutElement* element : elements_) element->Release();
    if (node_ != nullptr) node_->Release();
    EXPECT_EQ(destroyed_, node_ != nullptr ? 1 : 0);
  }
  // The node keeps its initial reference until TearDown, so the result stays valid for the whole
  // test, and each call answers the same node.
  FakeNode& Node() {
    if (node_ == nullptr) node_ = new FakeNode(&destroyed_);
    return *node_;
  }
  // After the node and two positions come width 40, height 12, descent 3, left edge 10 and
  // vertical offset 0.
  LineItem Item() { return LineItem{&Node(), 2, 5, 40, 12, 3, 10, 0}; }
  // Keeps the element with one reference until the end of the test.
  template <typename E>
  E* Keep(E* element) {
    EXPECT_NE(element, nullptr);
    // New hands elements out with a count of 0, so this is the first reference and the Release in
    // TearDown is the last.
    element->AddRef();
    elements_.push_back(element);
    return element;
  }

  // Top 100 plus 4, height 12, descent 3, then a shift of 7 across and 9 down. Item() on this line
  // spans 17 to 57 across and 113 to 125 down.
  const LineGeometry line_{100, 4, 12, 3, 7, 9};
  int destroyed_ = 0;
  FakeNode* node_ = nullptr;
  std::vector<hostabi::ILayoutElement*> elements_;
};

TEST(ItemRectangle, TheLineAndItsBaselinePlaceTheItem) {
  struct Case {
    const char* what;
    LineItem item;
    LineGeometry line;
    RECT expected;
  };
  // In the third case the line is 12 high with a descent of 4, which puts the baseline at 8. The
  // item has 8 - 2 = 6 above its own baseline, so it spans 2 to 10. Without a descent the item
  // takes the full height of the line. A vertical offset lowers the top, but the bottom stays at
  // 116.
  const Case cases[] = {
      {"as high as its line", {nullptr, 0, -1, 40, 12, 3, 10, 0}, {100, 4, 12, 3, 0, 0}, {10, 104, 50, 116}},
      {"a vertical offset", {nullptr, 0, -1, 40, 12, 3, 10, 2}, {100, 4, 12, 3, 0, 0}, {10, 106, 50, 116}},
      {"lower, on the baseline", {nullptr, 0, -1, 20, 8, 2, 0, 0}, {0, 0, 12, 4, 0, 0}, {0, 2, 20, 10}},
      {"lower, no descent", {nullptr, 0, -1, 20, 8, 0, 0, 0}, {0, 0, 12, 4, 0, 0}, {0, 0, 20, 12}},
      {"saturated", {nullptr, 0, -1, INT32_MAX, 8, 0, INT32_MAX, 0}, {INT32_MAX, INT32_MAX, 12, 0, 0, 0},
       {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
  };
  for (const Case& c : cases) {
    const RECT r = ItemRectangle(c.item, c.line);
    EXPECT_EQ(r.left, c.expected.left) << c.what;
    EXPECT_EQ(r.top, c.expected.top) << c.what;
    EXPECT_EQ(r.right, c.expected.right) << c.what;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.what;
  }
}

// Calls the methods by their position in the virtual table. Reordering the interface would still
// compile against the C++ names but fails here.
TEST_F(RtfElementsTest, EveryKindThroughTheRawTable) {
  const TableCellDefinition cell;
  CRtfTextElement* text = Keep(CRtfTextElement::New(Item(), line_, 0, 0, u"abc", 3));
  // The order matters: kind k is the one that the cast in slot 4 + k answers. The line break,
  // last, has no such slot. The array also converts each pointer to the ILayoutElement part, whose
  // table the calls go through.
  hostabi::ILayoutElement* kinds[] = {
      text,
      Keep(CRtfPictureElement::New(Item(), line_, 0, 0, nullptr)),
      Keep(CRtfBoxElement::New(&Node(), cell, RECT{0, 0, 5, 5})),
      Keep(CRtfTabFillElement::New(Item(), line_, 0, 0)),
      Keep(CRtfLineBreakElement::New(Item(), line_, 0, 0)),
  };
  for (int k = 0; k < 5; ++k) {
    void* e = kinds[k];
    EXPECT_EQ(CallSlot<int32_t>(e, 0), 3);
    // Keep left the count at 1, so adding answers 2 and releasing answers 1.
    EXPECT_EQ(CallSlot<uint32_t>(e, 1), 2u);
    EXPECT_EQ(CallSlot<uint32_t>(e, 2), 1u);
    // Filled with -1, so that a slot that writes nothing is noticed.
    RECT r{-1, -1, -1, -1};
    CallSlot<void>(e, 3, &r);
    EXPECT_NE(r.right, -1) << k;
    for (int slot = 4; slot <= 7; ++slot)  // the cast of kind k answers, the others null
      EXPECT_EQ(CallSlot<void*>(e, slot) != nullptr, slot - 4 == k) << k << " " << slot;
    EXPECT_EQ(CallSlot<void*>(e, 8), nullptr);
    EXPECT_EQ(CallSlot<int32_t>(e, 9), k == 4 ? 1 : 0);
  }
  EXPECT_EQ(text->AsText(), static_cast<hostabi::ILayoutText*>(text));
}

TEST_F(RtfElementsTest, ElementsOutliveTheirLinesAndNodeList) {
  int destroyed = 0;
  auto* node = new FakeNode(&destroyed);
  CRtfLineBreakElement* element = nullptr;
  {
    auto list = std::make_unique<CDynArrayOf<CLayoutNode*>>(20);
    // The list takes over the reference the node was made with; the element adds the second one.
    list->Append(node);
    auto item = std::make_unique<LineItem>(LineItem{node, 0, -1, 30, 12, 3, 5, 0});
    auto line = std::make_unique<LineGeometry>(LineGeometry{50, 2, 12, 3, 1, 1});
    element = CRtfLineBreakElement::New(*item, *line, 100, 200);
    EXPECT_EQ(element->RefCount(), 0u);  // whoever keeps it adds the first reference
    element->AddRef();
    EXPECT_EQ(node->RefCount(), 2u);
    for (CLayoutNode* n : *list) n->Release();  // the list's owner lets its nodes go
  }
  EXPECT_EQ(destroyed, 0);
  RECT r;
  element->GetRect(&r);
  // Item, line and list are gone by now, so these sums rest on what the element kept: left edge,
  // line shift and the offset passed to New.
  EXPECT_EQ(r.left, 5 + 1 + 100);
  EXPECT_EQ(r.top, 50 + 2 + 1 + 200);
  EXPECT_EQ(r.right, 35 + 1 + 100);
  EXPECT_EQ(r.bottom, 50 + 2 + 12 + 1 + 200);
  // A null rectangle is ignored.
  element->GetRect(nullptr);
  EXPECT_EQ(element->Release(), 0u);
  EXPECT_EQ(destroyed, 1);  // the node's reference went with the element, once
}

TEST_F(RtfElementsTest, TextElementAnswersTheRunsTextColoursAndFont) {
  hostabi::CharacterRecord& format = Node().CharFormat();
  // The colours are stored below but their flags are not set yet, so the element has to answer
  // none until the flags are added. It reads the node's record at each call, not a copy from its
  // creation.
  format.flags = hostabi::kCharSizeSet | hostabi::kCharBold;
  format.sizeTwips = 240;
  format.color = 0x0000FF;
  format.backColor = 0x00FFFF;
  CRtfTextElement* text = Keep(CRtfTextElement::New(Item(), line_, 0, 0, u"Hello world", 5));
  EXPECT_EQ(std::u16string(text->GetText()), u"Hello");
  EXPECT_EQ(text->GetAdvances(), nullptr);
  EXPECT_EQ(text->GetColor(), kNone);
  EXPECT_EQ(text->GetBackColor(), kNone);
  format.flags |= hostabi::kCharColorSet | hostabi::kCharBackColorSet;
  EXPECT_EQ(text->GetColor(), 0x0000FFu);
  EXPECT_EQ(text->GetBackColor(), 0x00FFFFu);

  Description font;
  text->GetFont(&font);
  Description expected;
  // At 96 dots per inch the font must equal the one made straight from the record: 240 twips at 20
  // to the point are 12 points.
  MakeFontFromFormat(&format, 96, &expected);
  EXPECT_EQ(font.size, 12);  // points, whatever device the text was laid out on
  EXPECT_EQ(font.size, expected.size);
  EXPECT_EQ(font.flags, expected.flags);
  EXPECT_EQ(font.color, expected.color);
  EXPECT_EQ(std::u16string(font.face), std::u16string(expected.face));
  text->GetFont(nullptr);

  EXPECT_EQ(std::u16string(Keep(CRtfTextElement::New(Item(), line_, 0, 0, u"", 0))->GetText()), u"");
  EXPECT_EQ(std::u16string(Keep(CRtfTextElement::New(Item(), line_, 0, 0, nullptr, 0))->GetText()), u"");
  // A length of -1 takes the text up to its terminator; a length of 0 gives an empty text, with a
  // null pointer too.
  EXPECT_EQ(std::u16string(Keep(CRtfTextElement::New(Item(), line_, 0, 0, u"whole", -1))->GetText()), u"whole");

  // Without a node there is no format: no colours, the default font.
  const LineItem bare{nullptr, 0, -1, 0, 0, 0, 0, 0};
  CRtfTextElement* orphan = Keep(CRtfTextElement::New(bare, line_, 0, 0, u"x", 1));
  EXPECT_EQ(orphan->GetColor(), kNone);
  EXPECT_EQ(orphan->GetBackColor(), kNone);
  orphan->GetFont(&font);
  EXPECT_EQ(font.size, 12);
  EXPECT_EQ(font.flags, 1u);
}

TEST_F(RtfElementsTest, TabFillAnswersTheHighlight) {
  CRtfTabFillElement* tab = Keep(CRtfTabFillElement::New(Item(), line_, 0, 0));
  Node().CharFormat().backColor = 0x00FFFF;
  // The fill colour is the background colour of the run, and without its flag the stored value
  // does not count.
  EXPECT_EQ(tab->GetColor(), kNone);
  Node().CharFormat().flags = hostabi::kCharBackColorSet;
  EXPECT_EQ(tab->GetColor(), 0x00FFFFu);
}

TEST_F(RtfElementsTest, PictureAnswersWhatItsNodeRecorded) {
  PictureContent content;
  const uint8_t bytes[] = {0x89, 'P', 'N', 'G', 1, 2, 3};
  ASSERT_TRUE(content.bytes.Assign(bytes, sizeof bytes));
  // Beyond 32 bits, so a position cut to int32 would come out as 5.
  content.sourcePosition = (int64_t{1} << 32) + 5;
  content.hexLength = 14;
  hoststub::StandardModules modules;
  content.image = modules.Painter().NewImage(0, 1, 0);

  CRtfPictureElement* picture = Keep(CRtfPictureElement::New(Item(), line_, 3, 4, &content));
  RECT bounds;
  picture->GetRect(&bounds);
  RECT source{-1, -1, -1, -1};
  picture->GetSourceRect(&source);
  EXPECT_EQ(source.left, 0);
  EXPECT_EQ(source.top, 0);
  // The source rectangle has the size of the element but starts at 0, 0.
  EXPECT_EQ(source.right, bounds.right - bounds.left);
  EXPECT_EQ(source.bottom, bounds.bottom - bounds.top);
  EXPECT_EQ(picture->GetUrl(), nullptr);

  int64_t position = 0;
  int32_t length = 0;
  picture->GetSourcePosition(&position, &length);
  EXPECT_EQ(position, (int64_t{1} << 32) + 5);
  EXPECT_EQ(length, 14);
  picture->GetSourcePosition(nullptr, nullptr);

  CByteBlob out;
  // Larger than the picture on purpose: GetData has to replace the 100 bytes with its 7, not write
  // into the front of them.
  ASSERT_TRUE(out.Resize(100));
  picture->GetData(&out);
  ASSERT_EQ(out.Size(), sizeof bytes);
  EXPECT_EQ(std::memcmp(out.Data(), bytes, sizeof bytes), 0);
  picture->GetData(nullptr);

  hostabi::IHostImage* image = picture->GetImage();
  // GetImage adds a reference for the caller, which is why the first Release leaves 1 and the
  // second, of the content's own, leaves 0.
  EXPECT_EQ(image, content.image);
  EXPECT_EQ(image->Release(), 1u);  // the caller's reference; the node's stays
  EXPECT_EQ(content.image->Release(), 0u);
  // Cleared after the last release, as the picture still reads this pointer and would hand out a
  // dead image.
  content.image = nullptr;
  EXPECT_EQ(picture->GetImage(), nullptr);

  CRtfPictureElement* empty = Keep(CRtfPictureElement::New(Item(), line_, 0, 0, nullptr));
  // The blob still holds the 7 bytes from above, so an empty picture must clear it, just as it
  // must overwrite position and length.
  empty->GetData(&out);
  EXPECT_EQ(out.Size(), 0u);
  empty->GetSourcePosition(&position, &length);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(empty->GetImage(), nullptr);
}

TEST_F(RtfElementsTest, BoxSidesFillAndUniformity) {
  const RECT cellRect{10, 20, 110, 70};
  // Each change to a definition below is followed by a new box, so no check depends on an older
  // box noticing it.
  const auto box = [&](const TableCellDefinition& cell) { return Keep(CRtfBoxElement::New(&Node(), cell, cellRect)); };

  TableCellDefinition bare;
  CRtfBoxElement* plain = box(bare);
  RECT r;
  plain->GetRect(&r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right, 110);
  EXPECT_EQ(r.bottom, 70);
  for (int32_t side = 0; side < 4; ++side) {
    EXPECT_EQ(plain->GetBorderWidth(side), 0) << side;
    EXPECT_EQ(plain->GetBorderColor(side), kNone) << side;
  }
  EXPECT_EQ(plain->GetFillColor(), kNone);
  EXPECT_EQ(plain->IsUniform(), 1);
  EXPECT_EQ(plain->GetShape(), 0);

  TableCellDefinition filled;
  // A nonzero index turns the fill on. The box then answers sides of width 1 in the fill colour at
  // the right and bottom, though the cell defines no borders.
  filled.def.backgroundIndex = 1;
  filled.backgroundColor = 0x00C0FFEE;
  CRtfBoxElement* background = box(filled);
  EXPECT_EQ(background->GetFillColor(), filled.backgroundColor);
  const int32_t widths[4] = {0, 1, 1, 0};  // top, right, bottom, left
  for (int32_t side = 0; side < 4; ++side) {
    EXPECT_EQ(background->GetBorderWidth(side), widths[side]) << side;
    EXPECT_EQ(background->GetBorderColor(side), widths[side] ? filled.backgroundColor : kNone) << side;
  }
  filled.backgroundColor = 0xF4000000u;  // a system-colour code
  // The coded value is not answered as it stands but looked up as a system colour.
  EXPECT_EQ(box(filled)->GetFillColor(), GetSysColor(18));

  TableCellDefinition black;
  // 15 twips are one pixel at 96 dots per inch. The colour index is 0, so the side is black and
  // the green stored beside it is not used; with index 2 below, the stored colour counts.
  black.def.borders[kTableSideLeft] = TableBorderDef{15, 1, 0, 0, 0x00FF00};
  CRtfBoxElement* left = box(black);
  EXPECT_EQ(left->GetBorderWidth(hostabi::kSideLeft), 1);
  EXPECT_EQ(left->GetBorderColor(hostabi::kSideLeft), 0u);
  black.def.borders[kTableSideLeft].colorIndex = 2;
  black.def.borders[kTableSideLeft].color = 0xF6000000u;
  EXPECT_EQ(box(black)->GetBorderColor(hostabi::kSideLeft), GetSysColor(8));
  // A side beyond the four has no width.
  EXPECT_EQ(box(black)->GetBorderWidth(7), 0);

  TableCellDefinition equal;
  for (TableBorderDef& b : equal.def.borders) b = TableBorderDef{15, 1, 20, 2, 0x000080};
  EXPECT_EQ(box(equal)->IsUniform(), 1);
  struct Change {
    const char* what;
    void (*apply)(TableBorderDef&);
  };
  const Change changes[] = {
      {"width", [](TableBorderDef& b) { b.width = 30; }},
      {"style", [](TableBorderDef& b) { b.style = 2; }},
      {"spacing", [](TableBorderDef& b) { b.spacing = 0; }},
      {"colour index", [](TableBorderDef& b) { b.colorIndex = 3; }},
  };
  for (const Change& change : changes) {
    for (int which = 0; which < 4; ++which) {
      // Copied afresh from the equal cell, so that exactly one property of one side differs;
      // trying each side shows that none is left out of the comparison.
      TableCellDefinition differs = equal;
      change.apply(differs.def.borders[which]);
      EXPECT_EQ(box(differs)->IsUniform(), 0) << change.what << " " << which;
    }
  }
  TableCellDefinition recoloured = equal;
  recoloured.def.borders[2].color = 0x00FFFFFF;  // the resolved colour is not compared
  EXPECT_EQ(box(recoloured)->IsUniform(), 1);
}

}  // namespace
}  // namespace vl
