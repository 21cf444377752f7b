// The paragraph rules the text-like nodes share, the paragraph record's
// layout and the node list with its counted font cache.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/paragraph_rules.h"

namespace vl {
namespace {

// Checks the rules that turn a paragraph record into pixels, alignment and justification, and the
// shared ownership of a list's font cache. The rules are plain functions over a record and a
// context, so most tests fill in a record and call them directly. At 96 dpi one pixel is 15 twips,
// which is where the expected numbers come from. The resolution is set before the context is made
// and put back after it is released.
class ParagraphRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenResolution(96);
    dc_ = CreateDeviceMemoryDC(DT_RASDISPLAY, 96, 96);
    context_ = CGdiContext::FromDC(dc_, -1, -1, nullptr);
  }
  void TearDown() override {
    context_->Release();
    DeleteDC(dc_);
    SetScreenResolution(-1);
  }
  HDC dc_ = nullptr;
  CGdiContext* context_ = nullptr;
};

TEST_F(ParagraphRulesTest, RecordLayout) {
  ParagraphRecord record;
  EXPECT_EQ(record.size, 188u);
  record.listItem = 1;
  record.alignment = kAlignJustified;
  record.lineSpacingMode = kLineSpacingMultiple;
  // The raw bytes fix the offsets 4, 16 and 32 of the three fields, and the loop proves that a new
  // record is zero behind them.
  uint8_t bytes[188];
  std::memcpy(bytes, &record, sizeof bytes);
  EXPECT_EQ(bytes[0], 188);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[16], 4);
  EXPECT_EQ(bytes[32], 5);
  for (size_t i = 33; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], 0) << i;
}

TEST_F(ParagraphRulesTest, IndentsAndSpaces) {
  ParagraphRecord p;
  p.leftIndent = 1440;
  p.firstLineIndent = -720;
  p.spaceBefore = 240;
  p.spaceAfter = 480;
  // Position 0 is the first line and adds its indent: 1440 - 720 = 720 twips, 48 pixels. Any later
  // position has the left indent alone, 96 pixels.
  EXPECT_EQ(ParagraphIndent(p, context_, 0), 48);
  EXPECT_EQ(ParagraphIndent(p, context_, 1), 96);
  p.leftIndent = INT32_MAX;
  p.firstLineIndent = INT32_MAX;  // the sum saturates
  EXPECT_EQ(ParagraphIndent(p, context_, 0), context_->TwipsToDevice(INT32_MAX, 1));
  EXPECT_EQ(ParagraphIndent(p, nullptr, 0), 0);
  EXPECT_EQ(ParagraphSpaceBefore(p, context_), 16);
  // The space belongs to the part that reaches the end of the text: a count of -1 does, and so
  // does 2 + 3 = 5, but 2 + 2 stops at 4 and gets none.
  EXPECT_EQ(ParagraphSpaceAfter(p, context_, 5, 0, -1), 32);
  EXPECT_EQ(ParagraphSpaceAfter(p, context_, 5, 2, 3), 32);
  EXPECT_EQ(ParagraphSpaceAfter(p, context_, 5, 2, 2), 0);
}

TEST_F(ParagraphRulesTest, AlignmentJustificationAndDirection) {
  ParagraphRecord p;
  p.alignment = kAlignJustified;
  // A text that begins with a line feed loses its justification; a null text keeps the record's
  // alignment.
  EXPECT_EQ(ParagraphAlignment(p, u"\nab"), 0);
  EXPECT_EQ(ParagraphAlignment(p, u"ab"), 4);
  EXPECT_EQ(ParagraphAlignment(p, nullptr), 4);

  struct Case {
    const char16_t* text;
    int32_t start;
    int32_t count;
    int32_t answer;
  };
  // A part is justified only when more text follows it on the same line. Characters 0 to 2 of "aa
  // bb cc" qualify, 6 and 7 end the text, and a start of 99 lies past the end.
  const Case cases[] = {
      {u"aa bb cc", 0, 3, 1},  {u"aa bb cc", 3, -1, 0},  // the end of the text
      {u"aa bb cc", 6, 2, 0},  {u"aa\nbb c", 0, 2, 0},   // a line feed right after
      {u"aa b\nc d", 0, 3, 1}, {u"aa b\nc d", 3, 3, 0},  // one inside
      {u"\nab cd", 0, 2, 0},   {u"ab", 99, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start * 10 + c.count);
    const int32_t length = static_cast<int32_t>(std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(PartCanJustify(p, c.text, length, c.start, c.count), c.answer);
  }
  p.alignment = kAlignLeft;
  EXPECT_EQ(PartCanJustify(p, u"aa bb cc", 8, 0, 3), 0);

  // One Hebrew and one Arabic letter count as right to left; the four code points at the edges of
  // the two blocks do not.
  const char16_t rtl[][2] = {{0x05D0, 0}, {0x0627, 0}, {0x0590, 0}, {0x0600, 0}, {0x05FF, 0}, {0x06FF, 0}};
  const int32_t answers[] = {1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(TextHasRightToLeft(rtl[i], 1), answers[i]) << i;
}

// A node of the base alone, made for a list.
class PlainNode final : public CLayoutNode {
 public:
  explicit PlainNode(CLayoutNodeList* owner) : CLayoutNode(owner) {}
  void* DeletingDestructor(uint32_t flags) override {
    this->~PlainNode();
    // Bit 0 asks for the memory to be freed too. The destructor is private, so outside code cannot
    // delete a node directly.
    if (flags & 1) ::operator delete(this);
    return this;
  }

 private:
  ~PlainNode() = default;
};

TEST_F(ParagraphRulesTest, NodesHoldTheirListsFontCache) {
  auto* first = new CLayoutNodeList();
  CLayoutNodeList second;
  CFormatRecordSet* cache = first->FontCache();
  ASSERT_NE(cache, nullptr);
  auto* node = new PlainNode(first);
  EXPECT_EQ(node->Owner(), first);
  EXPECT_EQ(node->FontCache(), cache);
  // The count falls step by step from here: deleting the list leaves 2, SetOwner swaps the node to
  // the second list's cache and leaves 1, and the test's own Release reaches 0.
  EXPECT_EQ(cache->AddRef(), 3u);  // the list, the node and this test
  ASSERT_TRUE(first->Append(node));
  node->AddRef();  // the second document shares it
  first->ReleaseNodes();
  EXPECT_EQ(first->Count(), 0);
  delete first;
  EXPECT_EQ(node->FontCache(), cache);  // still there
  node->SetOwner(&second);
  EXPECT_EQ(node->FontCache(), second.FontCache());
  EXPECT_EQ(cache->Release(), 0u);
  EXPECT_EQ(node->ParaFormat().size, 188u);
  EXPECT_EQ(node->GetAlignment(), 0);  // the base answers nothing
  // The node goes before the second list, its owner by now, is destroyed at the end of the scope.
  node->Release();
}

}  // namespace
}  // namespace vl
