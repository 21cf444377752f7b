// The RTF document as a layout block: parsing once, layout, elements,
// fitting, content height, search, drawing, clones, plain text, and the
// layout factory that makes documents and contexts.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/dyn_array.h"
#include "foundation/ref_string.h"
#include "node_fixture.h"
#include "rtflayout/layout_factory.h"
#include "rtflayout/rtf_document.h"

namespace vl {
namespace {

using hostabi::ILayoutBlock;
using hostabi::ILayoutElement;

// Collects the blocks a test makes or adopts and holds one reference to each until TearDown. Doc
// makes a document, LaidOut also lays it out with the context_ of the base fixture, and Keep takes
// a block that came from Clone or from the factory. Describe and Rect turn results into strings,
// so that one comparison covers the order, texts and coordinates of all elements.
class RtfDocumentTest : public test::NodeTest {
 protected:
  void TearDown() override {
    // The blocks go before the base fixture tears down, while what it set up for them is still
    // there.
    for (ILayoutBlock* block : blocks_) block->Release();
    test::NodeTest::TearDown();
  }
  ILayoutBlock* Doc(const char* rtf) {
    ILayoutBlock* block = CRtfDocument::New(rtf);
    blocks_.push_back(block);
    return block;
  }
  // Takes over the reference the caller already has and adds none, so a test must not also release
  // a block it passes here.
  ILayoutBlock* Keep(ILayoutBlock* block) {
    blocks_.push_back(block);
    return block;
  }
  // The layout is checked with EXPECT because a fatal gtest assertion cannot stand in a function
  // that returns a value. After a failure the block is still returned and the test goes on.
  ILayoutBlock* LaidOut(const char* rtf, int32_t width = 200, int32_t height = 0) {
    ILayoutBlock* block = Doc(rtf);
    const SIZE size{width, height};
    EXPECT_EQ(block->Layout(context_, &size), 1);
    return block;
  }
  static std::string Rect(ILayoutElement* e) {
    RECT r{};
    e->GetRect(&r);
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  // One line per element: its kind letter, rectangle and text.
  static std::string Describe(ILayoutBlock* block) {
    std::string out;
    const int32_t n = block->GetElementCount();
    for (int32_t i = 0; i < n; ++i) {
      ILayoutElement* e = block->GetElement(i);
      out += Rect(e);
      if (hostabi::ILayoutText* text = e->AsText()) {
        out += " \"";
        // The cast keeps the low byte of each code unit, so the compared texts have to be ASCII. A
        // line feed is spelled out to keep one element on one line.
        for (const char16_t* c = text->GetText(); *c != 0; ++c) out += *c == u'\n' ? std::string("\\n") : std::string(1, static_cast<char>(*c));
        out += "\"";
      }
      out += "\n";
      // GetElement hands out a reference that belongs to the caller.
      e->Release();
    }
    return out;
  }
  // Height comes first here, as it is what the tests vary, while SIZE takes the width first.
  int32_t Fitting(ILayoutBlock* block, int32_t height, int32_t width = 200) {
    const SIZE size{width, height};
    return block->CountFitting(context_, &size);
  }

  std::vector<ILayoutBlock*> blocks_;
};

// The expected rectangles count 8 per character and 16 per line: "Hello world" has 11 characters
// and is 88 wide, "Second" has 6 and is 48 wide.
constexpr const char* kHello = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello world\\par Second}";

TEST_F(RtfDocumentTest, LayoutGivesTheElementsOfEveryLine) {
  ILayoutBlock* block = LaidOut(kHello);
  EXPECT_EQ(Describe(block), "0,0,88,16 \"Hello world\"\n0,16,0,32 \"\\n\"\n0,16,48,32 \"Second\"\n");
  EXPECT_EQ(block->GetFirstLineHeight(), 16);
  EXPECT_EQ(block->GetVersion(), 1);
  // The valid indices end one before the count; the count itself and negative indices answer null.
  EXPECT_EQ(block->GetElement(block->GetElementCount()), nullptr);
  EXPECT_EQ(block->GetElement(-1), nullptr);
  EXPECT_EQ(block->GetErrorObject(), nullptr);
  // A second layout lays the same nodes out again.
  const SIZE size{200, 0};
  ASSERT_EQ(block->Layout(context_, &size), 1);
  EXPECT_EQ(Describe(block), "0,0,88,16 \"Hello world\"\n0,16,0,32 \"\\n\"\n0,16,48,32 \"Second\"\n");
}

TEST_F(RtfDocumentTest, UnreadableRtfLeavesNothingHalfParsed) {
  // The control word of 33 letters makes the parse fail. The text before it is readable, yet none
  // of it may show up as elements, fitting count or height.
  ILayoutBlock* block = Doc("{\\rtf1 a\\par b\\abcdefghijabcdefghijabcdefghijabc c}");
  const SIZE size{200, 0};
  EXPECT_EQ(block->Layout(context_, &size), 0);
  EXPECT_EQ(Fitting(block, 100), 0);
  EXPECT_EQ(block->GetContentHeight(context_, 200), 0);
  EXPECT_EQ(block->GetElementCount(), 0);
  EXPECT_EQ(block->GetFirstLineHeight(), 0);
}

TEST_F(RtfDocumentTest, NullContextParsesOnlyAndEmptyTextsHaveNothing) {
  ILayoutBlock* block = Doc(kHello);
  const SIZE size{200, 0};
  EXPECT_EQ(block->Layout(nullptr, &size), 1);
  EXPECT_EQ(block->GetElementCount(), 0);
  // The cast gives both entries one type; a braced list of nullptr and a literal has no common
  // type for the loop to deduce.
  for (const char* text : {static_cast<const char*>(nullptr), ""}) {
    ILayoutBlock* empty = Doc(text);
    EXPECT_EQ(empty->Layout(context_, &size), 1);
    EXPECT_EQ(empty->GetElementCount(), 0);
    EXPECT_EQ(empty->GetContentHeight(context_, 200), 0);
  }
}

TEST_F(RtfDocumentTest, CountFittingAndContentHeight) {
  ILayoutBlock* block = LaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 a\\par b}");
  const struct {
    int32_t height, count;
  } cases[] = {{15, 0}, {16, 2}, {32, 3}};
  for (const auto& c : cases) EXPECT_EQ(Fitting(block, c.height), c.count) << c.height;
  // At another width the nodes are laid out afresh, the document's lines stay.
  EXPECT_EQ(block->GetContentHeight(context_, 4), 48);
  EXPECT_EQ(block->GetContentHeight(context_, 200), 32);
  // Asked after the measurement at width 4, this shows that the narrow lines did not replace those
  // of width 200.
  EXPECT_EQ(Fitting(block, 16), 2);
  // A last line holding only a line feed adds nothing.
  EXPECT_EQ(LaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 a\\par}")->GetContentHeight(context_, 200), 16);
}

TEST_F(RtfDocumentTest, FindTextAnswersTheRectanglesOfTheWantedHit) {
  // The second "b" is the fifth character, so it spans 32 to 40; the first spans 8 to 16.
  // Occurrences count from 1, and 0 is taken as 1.
  ILayoutBlock* block = LaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ab ab}");
  CRefString b;
  ASSERT_EQ(b.Assign(u"b"), 0u);
  CRefString none;
  const struct {
    const void* text;
    int32_t occurrence;
    int32_t found;
    std::vector<RECT> rects;
  } cases[] = {
      {b.data, 2, 1, {{32, 0, 40, 16}}},
      {b.data, 0, 1, {{8, 0, 16, 16}}},
      {b.data, 1, 1, {{8, 0, 16, 16}}},
      {b.data, 3, 0, {}},
      {none.data, 1, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.occurrence);
    const hostabi::FindTextQuery query{c.text, c.occurrence, 0, 0};
    CDynArrayOf<RECT> rects(4);
    const SIZE size{200, 0};
    EXPECT_EQ(block->FindText(context_, &size, &query, &rects), c.found);
    // Fatal, since the loop below indexes the expected rectangles by the found count.
    ASSERT_EQ(rects.Count(), static_cast<int32_t>(c.rects.size()));
    for (int32_t i = 0; i < rects.Count(); ++i) {
      EXPECT_EQ(rects[i].left, c.rects[static_cast<size_t>(i)].left);
      EXPECT_EQ(rects[i].right, c.rects[static_cast<size_t>(i)].right);
      EXPECT_EQ(rects[i].top, c.rects[static_cast<size_t>(i)].top);
      EXPECT_EQ(rects[i].bottom, c.rects[static_cast<size_t>(i)].bottom);
    }
  }
  // Without a stored context there is nothing to search.
  ILayoutBlock* parsedOnly = Doc("{\\rtf1 ab ab}");
  const SIZE size{200, 0};
  // The null context is what matters: the one passed to FindText later does not make up for it.
  parsedOnly->Layout(nullptr, &size);
  const hostabi::FindTextQuery query{b.data, 1, 0, 0};
  CDynArrayOf<RECT> rects(4);
  EXPECT_EQ(parsedOnly->FindText(context_, &size, &query, &rects), 0);
}

TEST_F(RtfDocumentTest, ClonesShareOrCopyTheirNodes) {
  ILayoutBlock* abc = LaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 abc}");
  // Clone takes the first and the last character, both included, and -1 for the end: (1, 1) of
  // "abc" is "b".
  ILayoutBlock* middle = Keep(abc->Clone(1, 1));
  const SIZE size{200, 0};
  ASSERT_EQ(middle->Layout(context_, &size), 1);
  EXPECT_EQ(Describe(middle), "0,0,8,16 \"b\"\n");
  ILayoutBlock* whole = Keep(LaidOut(kHello)->Clone(0, -1));
  ASSERT_EQ(whole->Layout(context_, &size), 1);
  EXPECT_EQ(Describe(whole), "0,0,88,16 \"Hello world\"\n0,16,0,32 \"\\n\"\n0,16,48,32 \"Second\"\n");
  // The rest after the first line.
  ILayoutBlock* rest = Keep(LaidOut(kHello)->Clone(12, -1));
  ASSERT_EQ(rest->Layout(context_, &size), 1);
  EXPECT_EQ(Describe(rest), "0,0,48,16 \"Second\"\n");
}

TEST_F(RtfDocumentTest, ClonesAndElementsOutliveTheirSources) {
  // Made without Doc because the test releases it itself, halfway through.
  ILayoutBlock* source = CRtfDocument::New(kHello);
  const SIZE size{200, 0};
  ASSERT_EQ(source->Layout(context_, &size), 1);
  ILayoutBlock* clone = source->Clone(0, -1);
  ILayoutElement* held = source->GetElement(0);
  source->Release();
  ASSERT_EQ(clone->Layout(context_, &size), 1);
  EXPECT_EQ(Describe(clone), "0,0,88,16 \"Hello world\"\n0,16,0,32 \"\\n\"\n0,16,48,32 \"Second\"\n");
  const RECT page{0, 0, 200, 100};
  clone->Draw(context_, &page);
  clone->Release();
  EXPECT_EQ(Rect(held), "0,0,88,16");
  held->Release();
}

TEST_F(RtfDocumentTest, APartOfANodeOutlivesTheCloneThatSharedItLast) {
  // The whole clone shares the source's nodes and becomes their owner; once
  // it is gone, a clone of a part of one of them is made over the source.
  ILayoutBlock* source = LaidOut("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 abcdef}");
  // Left out of blocks_ since it is released at once.
  ILayoutBlock* whole = source->Clone(0, -1);
  whole->Release();
  ILayoutBlock* part = Keep(source->Clone(2, 3));
  const SIZE size{200, 0};
  ASSERT_EQ(part->Layout(context_, &size), 1);
  EXPECT_EQ(Describe(part), "0,0,16,16 \"cd\"\n");
}

TEST_F(RtfDocumentTest, RelayoutKeepsOrDropsTheElements) {
  ILayoutBlock* block = LaidOut(kHello);
  ILayoutElement* first = block->GetElement(0);
  const SIZE same{200, 0};
  EXPECT_EQ(block->Relayout(context_, &same), 1);
  ILayoutElement* again = block->GetElement(0);
  // The held reference keeps the first element alive, so no new element can get its address and
  // the comparisons of pointers mean something.
  EXPECT_EQ(again, first);
  again->Release();
  const SIZE narrow{40, 0};
  EXPECT_EQ(block->Relayout(context_, &narrow), 1);
  ILayoutElement* other = block->GetElement(0);
  EXPECT_NE(other, first);
  EXPECT_EQ(Rect(first), "0,0,88,16");
  // Width 40 has room for the five characters of "Hello", while the held element keeps the
  // rectangle of the old layout.
  EXPECT_EQ(Rect(other), "0,0,40,16");
  other->Release();
  first->Release();
}

TEST_F(RtfDocumentTest, PlainText) {
  const struct {
    const char* rtf;
    std::u16string text;
  } cases[] = {
      {"{\\rtf1 a\\par b\\par}", u"a\r\nb\r\n"},
      {"{\\rtf1 \\par a}", u"a"},
      {"{\\rtf1 a\\line b\\tab c}", u"a\r\nb\tc"},
      {"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    auto* document = CRtfDocument::New(c.rtf);
    CRefString text;
    // No layout comes first: the text needs neither context nor size. Line feeds become CR LF, and
    // a leading paragraph end is dropped while a trailing one stays.
    EXPECT_EQ(document->GetPlainText(&text), 1);
    EXPECT_EQ(std::u16string(text.View()), c.text);
    document->Release();
  }
  auto* bad = CRtfDocument::New("{\\rtf1 \\abcdefghijabcdefghijabcdefghijabc}");
  CRefString text;
  EXPECT_EQ(bad->GetPlainText(&text), 0);
  bad->Release();
}

TEST_F(RtfDocumentTest, FactoryMakesDocumentsThatOutliveIt) {
  CLayoutFactory* factory = CLayoutFactory::New();
  EXPECT_EQ(factory->GetVersion(), 3);
  ILayoutBlock* part = Keep(factory->CreateRtfDocument("{\\rtf1 abcdefgh}", 0, 5));
  ILayoutBlock* empty = Keep(factory->CreateRtfDocument(nullptr, 0, -1));
  EXPECT_EQ(factory->CreateHtmlLayout(nullptr, nullptr, 0, -1), nullptr);
  hostabi::IGraphicsContext* context = factory->CreateGraphicsContextFromPainter(context_->GetPainter());
  ASSERT_NE(context, nullptr);
  // The factory is gone before either document is laid out, so neither may depend on it.
  EXPECT_EQ(factory->Release(), 0u);
  const SIZE size{200, 0};
  ASSERT_EQ(part->Layout(context, &size), 1);
  ASSERT_EQ(part->GetElementCount(), 1);
  ILayoutElement* e = part->GetElement(0);
  EXPECT_EQ(std::u16string(e->AsText()->GetText()), u"abcdef");
  e->Release();
  EXPECT_EQ(empty->Layout(context, &size), 1);
  EXPECT_EQ(empty->GetElementCount(), 0);
  // Both documents stay in blocks_ until TearDown and so outlast the test's reference to this
  // context.
  context->Release();
}

TEST_F(RtfDocumentTest, HostileValuesLayOutWithoutOverflow) {
  ILayoutBlock* block = LaidOut(
      "{\\rtf1\\fs2147483647\\li2147483647\\sb2147483647\\sl2147483647 x\\par\\pard\\fs-2147483648\\fi-2147483648 y}");
  // No exact sizes are pinned. An overflow in the sums could show as a negative count or height;
  // the smallest int32 is included because its negation does not fit the type.
  EXPECT_GE(block->GetElementCount(), 0);
  EXPECT_GE(block->GetContentHeight(context_, 200), 0);
}

TEST_F(RtfDocumentTest, ThreadsLayOutDocumentsOfTheirOwn) {
  // Each thread paints with a context of its own.
  std::vector<CGdiContext*> contexts;
  for (int t = 0; t < 8; ++t) contexts.push_back(ContextOn(DT_RASDISPLAY));
  std::vector<std::thread> threads;
  // Sized before the threads start, so the strings stay where they are and each thread writes its
  // own slot without a lock.
  std::vector<std::string> dumps(8);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &dumps, &contexts] {
      auto* document = CRtfDocument::New(kHello);
      CGdiContext* context = contexts[static_cast<size_t>(t)];
      const SIZE size{200, 0};
      document->Layout(context, &size);
      const SIZE narrow{60, 0};
      // Odd rounds are wide and even ones narrow. The last is round 5, so the document ends at
      // width 200 with its three elements.
      for (int i = 0; i < 6; ++i) document->Relayout(context, i % 2 ? &size : &narrow);
      dumps[static_cast<size_t>(t)] = std::to_string(document->GetElementCount());
      document->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& dump : dumps) EXPECT_EQ(dump, "3");
}

}  // namespace
}  // namespace vl
