// Text runs on a 96-dpi context with the stand-in's fixed metrics (12 pt:
// 16 px high, 8 px a character, descent 4): how much of a run fits a line
// and with which answer, line spacing, the font a run is measured with,
// drawing, copies, searches, lengths and the part measures the line builder
// asks for.
#include <gtest/gtest.h>

#include <string>

#include "foundation/ref_string.h"
#include "node_fixture.h"
#include "rtflayout/format_record_set.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/line_geometry.h"
#include "rtflayout/system_colors.h"
#include "rtflayout/tab_node.h"

namespace vl {
namespace {

using test::NodeTest;

class TextRunTest : public NodeTest {};

struct LayoutCase {
  const char16_t* text;
  int32_t remaining;
  int32_t start;
  uint32_t flags;
  uint16_t alignment;
  int32_t code;
  int32_t placed;
  int32_t width;  // -1: not checked
  int32_t height;
};

TEST_F(TextRunTest, LayoutAnswersHowMuchFits) {
  const LayoutCase cases[] = {
      {u"abc def", 44, 0, 2, 0, 2, 4, 32, 16},   // the first word with its space
      {u"abc def", 56, 0, 2, 0, 0, 7, 56, 16},   // everything
      {u"abcdefgh", 40, 0, 2, 0, 2, 5, 40, 16},  // a word wider than an empty line: broken
      {u"abcdefgh", 40, 0, 10, 0, 4, 0, 0, 0},   // ... after other text: moves on whole
      {u"\n", 100, 0, 2, 0, 5, 1, 0, 16},        // an empty paragraph
      {u"\nab", 100, 0, 2, 0, 6, 1, 0, 16},
      {u"ab\n", 100, 2, 2, 0, 7, 1, 0, 16},
      {u"ab\ncd", 100, 0, 2, 0, 8, 2, 16, 16},
      {u"ab\ncd", 12, 0, 2, 0, 2, 1, 8, 16},     // the text before the line feed is broken
      {u"abc def", 0, 3, 2, 0, 4, 0, 0, 0},
      {u"abc def", 0, 0, 2, 0, 4, 0, 0, 0},      // no room at the start: the next line
      {u"abc def", -5, 0, 2, 0, 4, 0, 0, 0},
      {u"aa bb", 200, 0, 2, 4, 1, 3, 24, 16},    // justified: word by word
      {u"aa bb", 200, 3, 2, 4, 0, 2, 16, 16},    // the last word ends the run
      {u"aa bb", 200, 2, 2, 4, 1, 1, 8, 16},     // a run of spaces
      {u"aaaa bb", 20, 0, 2, 4, 2, 2, 20, 16},   // justified split: the whole room
      {u"ab", 100, 2, 2, 0, 0, 0, 0, 0},         // nothing left of the run
      {u"ab", 100, 99, 2, 0, 0, 0, 0, 0},        // a start beyond the text
      {u"ab", 100, -5, 2, 0, 0, 2, 16, 16},      // a negative start: the run's start
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size());
    SCOPED_TRACE(c.remaining);
    CTextRunNode* run = Run(c.text);
    run->ParaFormat().alignment = c.alignment;
    LineContext line = Line(c.remaining, c.start, 0, c.flags);
    NodeSize size{-1, -1, -1};
    int32_t placed = -1;
    EXPECT_EQ(run->Layout(&line, &size, &placed), c.code);
    EXPECT_EQ(placed, c.placed);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST_F(TextRunTest, CountLimitAndBreakFinding) {
  CTextRunNode* run = Run(u"ab cd(ef");
  LineContext line = Line(1000, 2);
  line.countLimit = 1;  // the trailing space alone
  NodeSize size{};
  int32_t placed = 0;
  EXPECT_EQ(run->Layout(&line, &size, &placed), 0);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(size.width, 8);
  line.countLimit = 1000;  // beyond the text: cut to it
  EXPECT_EQ(run->Layout(&line, &size, &placed), 0);
  EXPECT_EQ(placed, 6);
  // Boundaries: before and at a space or an opening parenthesis.
  EXPECT_EQ(run->FindBreak(context_, 0, -1, 44, 2), 5);   // "ab cd"
  EXPECT_EQ(run->FindBreak(context_, 0, -1, 48, 2), 6);   // "ab cd("
  EXPECT_EQ(run->FindBreak(context_, 0, -1, 44, 0), 5);   // character mode
  EXPECT_EQ(run->FindBreak(context_, 0, 3, 1000, 2), 3);  // everything fits
  EXPECT_EQ(run->FindBreak(nullptr, 0, -1, 44, 2), 0);
  // Without a context nothing is measured: a zero size.
  const NodeSize none = run->MeasurePart(nullptr, 0, -1);
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
  EXPECT_EQ(run->MeasureText(context_, u"", 0).cx, 0);
}

// Walking a run with line feeds forward, as the line builder does, and
// starting it over gives the same answers both times and wherever the
// walk starts.
TEST_F(TextRunTest, LineFeedsFoundWhereverTheLayoutStarts) {
  CTextRunNode* run = Run(u"ab\ncd\r\nef gh\n");
  struct Step {
    int32_t start;
    int32_t code;
    int32_t placed;
  };
  const Step walk[] = {{0, 8, 2}, {2, 6, 1}, {3, 8, 2}, {5, 8, 1}, {6, 6, 1}, {7, 8, 5}, {12, 7, 1}};
  for (int round = 0; round < 2; ++round) {
    for (const Step& step : walk) {
      SCOPED_TRACE(step.start);
      LineContext line = Line(1000, step.start);
      NodeSize size{};
      int32_t placed = -1;
      EXPECT_EQ(run->Layout(&line, &size, &placed), step.code);
      EXPECT_EQ(placed, step.placed);
    }
  }
  for (int i = 6; i >= 0; --i) {
    LineContext line = Line(1000, walk[i].start);
    NodeSize size{};
    int32_t placed = -1;
    EXPECT_EQ(run->Layout(&line, &size, &placed), walk[i].code) << walk[i].start;
  }
  ASSERT_TRUE(run->SetText(u"abcd\nx"));  // a new text forgets what was found
  LineContext line = Line(1000, 1);
  NodeSize size{};
  int32_t placed = -1;
  EXPECT_EQ(run->Layout(&line, &size, &placed), 8);
  EXPECT_EQ(placed, 3);
}

TEST_F(TextRunTest, LineSpacing) {
  struct Case {
    uint8_t mode;
    int32_t spacing;
    int32_t height;
  };
  const Case cases[] = {
      {3, -480, 32}, {3, 480, 32}, {3, 120, 16}, {3, 0, 16}, {3, INT32_MIN, 143165576},  // saturated: INT32_MAX twips
      {5, 20, 16},   {5, 30, 24},  {5, 40, 32},  {5, 0, 16}, {5, -40, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spacing);
    CTextRunNode* run = Run(u"ab");
    run->ParaFormat().lineSpacingMode = c.mode;
    run->ParaFormat().lineSpacing = c.spacing;
    const NodeSize size = run->MeasurePart(context_, 0, -1);
    EXPECT_EQ(size.height, c.height);
    EXPECT_EQ(size.width, 16);
    EXPECT_EQ(size.descent, 4);
  }
}

TEST_F(TextRunTest, SuperscriptIsAThirdHigherInASmallerFont) {
  CTextRunNode* run = Run(u"ab");
  run->CharFormat().flags |= hostabi::kCharSuperscript;
  LOGFONTW font{};
  ASSERT_TRUE(run->MakeLogFont(context_, &font));
  EXPECT_EQ(font.lfHeight, -13);
  EXPECT_EQ(run->MeasurePart(context_, 0, -1).height, 17);
}

TEST_F(TextRunTest, FontQualityAdjusterAndSharedCache) {
  CTextRunNode* run = Run(u"ab");
  run->CharFormat().flags |= hostabi::kCharBold;
  LOGFONTW font{};
  ASSERT_TRUE(run->MakeLogFont(context_, &font));
  EXPECT_EQ(font.lfQuality, 0);
  EXPECT_EQ(font.lfWeight, 700);
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Arial");
  ASSERT_TRUE(run->MakeLogFont(ContextOn(DT_RASPRINTER), &font));
  EXPECT_EQ(font.lfQuality, 3);
  ASSERT_TRUE(run->MakeLogFont(ContextOn(DT_CHARSTREAM), &font));
  EXPECT_EQ(font.lfQuality, 3);

  // Two runs of one format make one font.
  CTextRunNode* other = Run(u"cd");
  other->CharFormat().flags |= hostabi::kCharBold;
  EXPECT_EQ(run->MeasureText(context_, u"x", 1).cx, 8);
  EXPECT_EQ(other->MeasureText(context_, u"x", 1).cx, 8);
  EXPECT_EQ(CallsOf(context_, 26).size(), 1u);
  EXPECT_EQ(run->FontOn(context_), other->FontOn(context_));
  EXPECT_EQ(run->FontCache(), list_.FontCache());
}

// A context of version 2 whose adjuster changes the face of every font.
class AdjustingContext final : public hostabi::IGraphicsContext, public hostabi::IFontAdjuster {
 public:
  explicit AdjustingContext(CGdiContext* inner) : inner_(inner) {}
  int32_t GetVersion() override { return 2; }
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  hostabi::IUnitConverter* GetUnits() override { return inner_->GetUnits(); }
  int32_t IsSameDevice(hostabi::IGraphicsContext* other) override { return other == this; }
  int32_t TwipsToDevice(int32_t value, int32_t horizontal) override { return inner_->TwipsToDevice(value, horizontal); }
  int32_t DeviceToTwips(int32_t value, int32_t horizontal) override { return inner_->DeviceToTwips(value, horizontal); }
  int32_t GetResolution() override { return inner_->GetResolution(); }
  hostabi::IHostPainter* GetPainter() override { return inner_->GetPainter(); }
  hostabi::IFontAdjuster* GetFontAdjuster() override { return this; }
  void AdjustFont(LOGFONTW* font) override {
    const char16_t face[] = u"Courier New";
    std::copy(face, face + 12, font->lfFaceName);
  }

 private:
  CGdiContext* inner_;
};

TEST_F(TextRunTest, TheContextsAdjusterChangesTheFont) {
  AdjustingContext adjusting(context_);
  CTextRunNode* run = Run(u"ab");
  hostabi::IHostFont* font = run->FontOn(&adjusting);
  ASSERT_NE(font, nullptr);
  LOGFONTW made{};
  font->GetLogFont(&made);
  EXPECT_EQ(std::u16string(made.lfFaceName), u"Courier New");
}

TEST_F(TextRunTest, DrawsItsPartInItsColour) {
  CTextRunNode* run = Run(u"abcdef");
  const RECT rect{10, 20, 50, 36};
  run->Draw(context_, &rect, 2, 3);
  run->CharFormat().flags |= hostabi::kCharColorSet;
  run->CharFormat().color = 0x0000FF;
  run->Draw(context_, &rect, 0, -1);
  run->Draw(ContextOn(DT_RASPRINTER), &rect, 0, 1);
  const auto calls = CallsOf(context_, 16);
  ASSERT_EQ(calls.size(), 2u);
  // count, left, top, right, bottom, colour, quality; the text
  EXPECT_EQ(calls[0].values,
            (std::vector<int64_t>{3, 10, 20, 50, 36, int64_t{ResolveSystemColor(0xF4000000)}, 0xFF}));
  EXPECT_EQ(calls[0].text, u"cde");
  EXPECT_EQ(calls[1].values[5], 0x0000FF);
  EXPECT_EQ(calls[1].text, u"abcdef");
  EXPECT_EQ(CallsOf(contexts_.back(), 16).at(0).values[6], 0xFE);
  run->Draw(nullptr, &rect, 0, -1);  // no context: nothing
}

TEST_F(TextRunTest, CopiesOfParts) {
  CTextRunNode* run = Run(u"abc");
  run->CharFormat().color = 0x123456;
  run->ParaFormat().alignment = 3;
  CLayoutNode* copy = run->CopyPart(1, 1);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(copy->GetText()), u"b");
  EXPECT_EQ(copy->CharFormat().color, 0x123456u);
  EXPECT_EQ(copy->GetAlignment(), 3);
  EXPECT_EQ(copy->FontCache(), list_.FontCache());
  copy->Release();
  EXPECT_EQ(run->CopyPart(3, 0), nullptr);     // nothing left
  EXPECT_EQ(run->CopyPart(2, 5), nullptr);     // counts beyond the text
  EXPECT_EQ(Run(u"a\n")->CopyPart(1, 0), nullptr);  // exactly a line feed

  CTabNode* tabs = Keep(CTabNode::New(&list_, 3));
  CLayoutNode* rest = tabs->CopyPart(1, 0);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(std::u16string(rest->GetText()), u"\t\t");
  EXPECT_EQ(rest->IsTab(), 0);
  EXPECT_EQ(rest->IsSplittable(), 1);
  rest->Release();
}

TEST_F(TextRunTest, Find) {
  struct Case {
    const char16_t* text;
    const char16_t* query;
    int32_t matchCase;
    int32_t wholeWord;
    int32_t from;
    int32_t hit;  // -1: none
  };
  const Case cases[] = {
      {u"concat cat", u"cat", 1, 0, 0, 3},   {u"concat cat", u"cat", 1, 1, 0, 7},
      {u"concat cat", u"CAT", 0, 1, 0, 7},   {u"concat cat", u"CAT", 1, 0, 0, -1},
      {u"cat1", u"cat", 0, 1, 0, -1},        {u"concat cat", u"cat", 1, 0, 4, 7},
      {u"(cat)", u"cat", 1, 1, 0, 1},        {u"\u00e9cat", u"cat", 1, 1, 0, -1},
      {u"cat", u"cats", 1, 0, 0, -1},        {u"cat", u"cat", 1, 0, 50, -1},
      {u"a cat", u"CAT", 0, 0, -7, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::u16string(c.text).size() * 100 + c.from);
    CTextRunNode* run = Run(c.text);
    CRefString query;
    ASSERT_EQ(query.Assign(c.query), 0u);
    const hostabi::FindTextQuery q{query.data, 1, c.matchCase, c.wholeWord};
    const NodePosition from{run, c.from};
    NodePosition found{nullptr, -1};
    EXPECT_EQ(run->Find(&q, &from, &found), c.hit >= 0 ? 1 : 0);
    if (c.hit >= 0) {
      EXPECT_EQ(found.node, run);
      EXPECT_EQ(found.position, c.hit);
    }
  }
}

TEST_F(TextRunTest, LengthsAndPartTexts) {
  CTextRunNode* run = Run(u"ab\ncd");
  EXPECT_EQ(run->GetLength(0, -1), 5);
  EXPECT_EQ(run->GetLength(2, 3), 1);  // from the line feed
  EXPECT_EQ(run->GetLength(3, 10), 2);
  EXPECT_EQ(Run(u"\u2022")->GetLength(0, -1), 0);
  EXPECT_EQ(Keep(CLineBreakNode::New(&list_))->GetLength(0, -1), 1);
  EXPECT_EQ(Keep(CTabNode::New(&list_, 3))->GetLength(0, -1), 3);
  EXPECT_EQ(Keep(CTabNode::New(&list_, 3))->GetLength(1, 1), 1);

  CPlainString scratch;
  CTextRunNode* letters = Run(u"abcdef");
  EXPECT_EQ(std::u16string(letters->GetPartText(2, 3, &scratch)), u"cde");
  EXPECT_EQ(std::u16string(letters->GetPartText(4, 99, &scratch)), u"ef");

  // The part of an item at x 10 from position 0: after "ab", over "cde".
  hostabi::LineItem item{letters, 0, -1, 48, 16, 4, 10, 0};
  RECT r{};
  letters->MeasureRange(context_, &item, 2, 3, &r);
  EXPECT_EQ(r.left, 26);
  EXPECT_EQ(r.right, 50);
  item.start = 1;  // an item from position 1: "b" lies before the part
  letters->MeasureRange(context_, &item, 2, 100, &r);
  EXPECT_EQ(r.left, 18);
  EXPECT_EQ(r.right, 50);
}

TEST_F(TextRunTest, SplitWordsAndTests) {
  CTextRunNode* run = Run(u"  ab cd  ef ");
  const hostabi::LineItem item{run, 1, -1, 80, 16, 4, 0, 0};
  CDynArrayOf<hostabi::LineItem> words;
  run->SplitWords(&item, &words);
  ASSERT_EQ(words.Count(), 3);
  EXPECT_EQ(words[0].start, 2);
  EXPECT_EQ(words[0].count, 2);
  EXPECT_EQ(words[1].start, 5);
  EXPECT_EQ(words[2].start, 9);
  EXPECT_EQ(words[2].count, 2);

  EXPECT_EQ(Run(u"\n\n")->IsEmpty(), 1);
  EXPECT_EQ(Run(u" \n")->IsEmpty(), 0);
  EXPECT_EQ(Run(u" \n")->IsBlank(), 1);
  EXPECT_EQ(Run(u"a")->IsBlank(), 0);
  EXPECT_EQ(Run(u"\u2022")->IsBullet(), 1);
  EXPECT_EQ(Run(u"\u2022 ")->IsBullet(), 0);

  CTextRunNode* item_text = Run(u"a\nb");
  const hostabi::LineItem feed{item_text, 1, 1, 0, 16, 4, 0, 0};
  const hostabi::LineItem two{item_text, 1, 2, 0, 16, 4, 0, 0};
  EXPECT_EQ(item_text->IsLineFeedItem(&feed), 1);
  EXPECT_EQ(item_text->IsLineFeedItem(&two), 0);
}

TEST_F(TextRunTest, ElementsHoldTheirPart) {
  CTextRunNode* run = Run(u"abcdef");
  const hostabi::LineItem item{run, 2, 3, 24, 16, 4, 10, 0};
  const LineGeometry line{};
  hostabi::ILayoutElement* element = run->MakeElement(&item, &line, context_, 0, 0);
  ASSERT_NE(element, nullptr);
  element->AddRef();
  ASSERT_NE(element->AsText(), nullptr);
  EXPECT_EQ(std::u16string(element->AsText()->GetText()), u"cde");
  EXPECT_EQ(run->RefCount(), 2u);
  element->Release();
  EXPECT_EQ(run->RefCount(), 1u);

  CLineBreakNode* feed = Keep(CLineBreakNode::New(&list_));
  const hostabi::LineItem breakItem{feed, 0, -1, 0, 0, 0, 0, 0};
  element = feed->MakeElement(&breakItem, &line, context_, 0, 0);
  ASSERT_NE(element, nullptr);
  element->AddRef();
  EXPECT_EQ(element->IsLineBreak(), 1);
  element->Release();
  NodeSize size{-1, -1, -1};
  int32_t placed = 0;
  LineContext l = Line(100);
  EXPECT_EQ(feed->Layout(&l, &size, &placed), 3);
  EXPECT_EQ(placed, 1);
  EXPECT_EQ(size.width, 0);
  EXPECT_EQ(size.height, 0);
}

TEST_F(TextRunTest, NodesKeepTheirFontCacheAfterTheirListIsGone) {
  auto* other = new CLayoutNodeList();
  CTextRunNode* run = CTextRunNode::New(other);
  run->SetText(u"ab");
  CFormatRecordSet* cache = other->FontCache();
  cache->AddRef();
  delete other;  // the document and its list go; the run stays shared
  EXPECT_EQ(run->FontCache(), cache);
  EXPECT_EQ(run->MeasureText(context_, u"ab", 2).cx, 16);  // the default 12 points
  run->SetOwner(&list_);
  EXPECT_EQ(run->FontCache(), list_.FontCache());
  EXPECT_EQ(cache->Release(), 0u);
  run->Release();
}

}  // namespace
}  // namespace vl
