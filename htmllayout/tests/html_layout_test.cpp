// The HTML layout block over the web-engine stand-in: pages of a document
// with the boxes carried over, the fitting count, searches, content
// heights, copies and destruction; and, over hand-made elements stored in
// the cache, the reading order, hostile rectangles and failed copies.
#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/dyn_array.h"
#include "host/module_globals.h"
#include "host/object_factory.h"
#include "hostabi/layout_factory.h"
#include "rtflayout/layout_factory.h"
#include "hoststub/services/stub_string_service.h"
#include "htmllayout/html_layout.h"
#include "htmllayout/layout_box.h"
#include "htmllayout/layout_cache.h"
#include "htmllayout/layout_text.h"
#include "htmllayout/reading_order.h"
#include "htmllayout/web_configuration.h"
#include "platform/critical_section.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"
#include "web_engine_fixture.h"

namespace vl::test {
namespace {

struct Rect {
  int32_t left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

Rect RectOf(hostabi::ILayoutElement* element) {
  RECT r{};
  element->GetRect(&r);
  return {r.left, r.top, r.right, r.bottom};
}

std::u16string Ten() {
  std::u16string html = u"<html style=\"background:#fff\">" + std::u16string(kNoMargins);
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    html += u"<p>p" + std::u16string(n.begin(), n.end()) + u"</p>";
  }
  return html;
}

CRefString TextOf(const std::u16string& text) {
  CRefString s;
  s.Assign(text.c_str(), static_cast<int32_t>(text.size()));
  return s;
}

// What a page shows: "box" or the text, and the rectangle; null slots skipped.
struct Shown {
  std::string what;
  Rect rect;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> ShownOf(hostabi::ILayoutBlock* block) {
  std::vector<Shown> shown;
  for (int32_t i = 0; i < block->GetElementCount(); ++i) {
    hostabi::ILayoutElement* element = block->GetElement(i);
    if (element == nullptr) continue;
    std::string what = "box";
    if (hostabi::ILayoutText* text = element->AsText()) {
      const std::u16string t = text->GetText();
      what.assign(t.begin(), t.end());
    }
    shown.push_back({what, RectOf(element)});
    element->Release();
  }
  return shown;
}

class HtmlLayoutTest : public WebEngineTest {
 protected:
  void SetUp() override {
    WebEngineTest::SetUp();
    gHostStringManager.store(&strings_);
    SetScreenResolution(96);
    ASSERT_NE(LayoutCacheMadeOnce(), nullptr);
    dc_ = CreateDeviceMemoryDC(DT_RASDISPLAY, 96, 96);
    context_ = CGdiContext::FromDC(dc_, CGdiContext::kResolutionOfDevice, CGdiContext::kResolutionOfDevice, nullptr);
  }
  void TearDown() override {
    for (hostabi::ILayoutBlock* block : blocks_) block->Release();
    DestroyLayoutCache();
    if (context_ != nullptr) context_->Release();
    if (dc_ != nullptr) DeleteDC(dc_);
    SetScreenResolution(-1);
    gHostStringManager.store(nullptr);
    WebEngineTest::TearDown();
  }
  // A block over `html` with range (first, last), released by TearDown.
  CHTMLLayout* Block(const std::u16string& html, int32_t first = 0, int32_t last = -1) {
    CHTMLLayout* block = CHTMLLayout::New();
    block->SetSource(TextOf(html).Detach());
    block->SetRange(first, last);
    blocks_.push_back(block);
    return block;
  }
  CHTMLLayout* LaidOut(const std::u16string& html, SIZE size, int32_t first = 0, int32_t last = -1) {
    CHTMLLayout* block = Block(html, first, last);
    EXPECT_EQ(block->Layout(context_, &size), 1);
    return block;
  }
  std::vector<Rect> Find(hostabi::ILayoutBlock* block, SIZE size, const std::u16string& text, int32_t skip,
                         int32_t matchCase, int32_t* answer = nullptr) {
    CDynArrayOf<RECT> results;
    const CRefString query = TextOf(text);
    const hostabi::FindTextQuery q{query.Text(), skip, matchCase, 0};
    const int32_t found = block->FindText(context_, &size, &q, &results);
    if (answer != nullptr) *answer = found;
    std::vector<Rect> rects;
    for (const RECT& r : results) rects.push_back({r.left, r.top, r.right, r.bottom});
    EXPECT_EQ(found != 0, !rects.empty());
    return rects;
  }

  hoststub::StubStringService strings_;
  HDC dc_ = nullptr;
  CGdiContext* context_ = nullptr;
  std::vector<hostabi::ILayoutBlock*> blocks_;
};

TEST_F(HtmlLayoutTest, TenParagraphsMakeThreePagesWithTheRootBoxCarried) {
  struct Page {
    int32_t first;
    std::vector<Shown> shown;
    int32_t fitting;
  };
  const Rect box{0, 0, 300, 64};
  const std::vector<Page> pages = {
      {0,
       {{"box", box}, {"p1", {0, 0, 16, 16}}, {"p2", {0, 16, 16, 32}}, {"p3", {0, 32, 16, 48}}, {"p4", {0, 48, 16, 64}}},
       5},
      {5,
       {{"box", box}, {"p5", {0, 0, 16, 16}}, {"p6", {0, 16, 16, 32}}, {"p7", {0, 32, 16, 48}}, {"p8", {0, 48, 16, 64}}},
       4},
      {9, {{"box", box}, {"p9", {0, 0, 16, 16}}, {"p10", {0, 16, 24, 32}}}, 2},
  };
  const SIZE size{300, 64};
  for (const Page& page : pages) {
    SCOPED_TRACE(page.first);
    CHTMLLayout* block = LaidOut(Ten(), size, page.first);
    EXPECT_EQ(ShownOf(block), page.shown);
    EXPECT_EQ(block->CountFitting(context_, &size), page.fitting);
    // The page cut leaves empty slots: indices stay those of the range.
    EXPECT_EQ(block->GetElementCount(), 11 - page.first + (page.first > 0 ? 1 : 0));
    EXPECT_EQ(block->CarriedCount(), page.first > 0 ? 1 : 0);
  }
  EXPECT_EQ(engine_.PaintCount(), 1);
}

TEST_F(HtmlLayoutTest, ElementsOfTheBoxStyledRootHaveTheWhiteFill) {
  CHTMLLayout* block = LaidOut(Ten(), SIZE{300, 64});
  hostabi::ILayoutElement* root = block->GetElement(0);
  ASSERT_NE(root, nullptr);
  ASSERT_NE(root->AsBox(), nullptr);
  EXPECT_EQ(root->AsBox()->GetFillColor(), 0xFFFFFFu);
  root->Release();
  EXPECT_EQ(block->GetElement(11), nullptr);
  EXPECT_EQ(block->GetElement(-1), nullptr);
  EXPECT_EQ(block->GetElement(5), nullptr);  // p5, cut
}

TEST_F(HtmlLayoutTest, RangesFirstIndicesAndPageHeights) {
  const Rect box{0, 0, 300, 64};
  // A first index beyond the elements: only the carried box.
  EXPECT_EQ(ShownOf(LaidOut(Ten(), SIZE{300, 64}, 20)), (std::vector<Shown>{{"box", box}}));
  // Range (5, 5): the carried box and p5.
  EXPECT_EQ(ShownOf(LaidOut(Ten(), SIZE{300, 64}, 5, 5)),
            (std::vector<Shown>{{"box", box}, {"p5", {0, 0, 16, 16}}}));
  // No page height: nothing cut.
  CHTMLLayout* whole = LaidOut(Ten(), SIZE{300, 0});
  EXPECT_EQ(ShownOf(whole).size(), 11u);
  EXPECT_EQ(ShownOf(whole)[0].rect, (Rect{0, 0, 300, kHtmlLayoutHeight}));
  // A text crossing the page bottom stays whole, a box ends at it.
  const std::vector<Shown> cut = ShownOf(LaidOut(Ten(), SIZE{300, 40}));
  ASSERT_EQ(cut.size(), 4u);
  EXPECT_EQ(cut[0], (Shown{"box", {0, 0, 300, 40}}));
  EXPECT_EQ(cut[3], (Shown{"p3", {0, 32, 16, 48}}));
  // Elements whose left is at or beyond the page width go.
  EXPECT_EQ(ShownOf(LaidOut(Ten(), SIZE{0, 64})).size(), 0u);
}

TEST_F(HtmlLayoutTest, CountFittingPassesOverBoxesAndStopsAtTheFirstText) {
  struct Case {
    int32_t first;
    int32_t height;
    int32_t fitting;
  };
  const std::vector<Case> cases = {
      {0, 40, 3},   // the box passed over, p3 ends the walk
      {0, 64, 5},   // the root box is the page's own
      {0, 15, 0},   // p1 does not fit
      {5, 10, 0},   // the carried box and p5 do not fit: never negative
      {5, 32, 2},   // p5, p6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first * 1000 + c.height);
    CHTMLLayout* block = LaidOut(Ten(), SIZE{300, 64}, c.first);
    const SIZE asked{300, c.height};
    EXPECT_EQ(block->CountFitting(context_, &asked), c.fitting);
  }
}

TEST_F(HtmlLayoutTest, FindTextGivesTheRectanglesOfEachRunAMatchCovers) {
  struct Case {
    std::u16string text;
    int32_t skip;
    int32_t matchCase;
    std::vector<Rect> rects;
  };
  const std::vector<Case> cases = {
      {u"p1", 0, 0, {{0, 0, 16, 16}}},
      {u"P", 1, 0, {{0, 16, 8, 32}}},
      {u"P1", 0, 1, {}},
      {u"1p2p", 0, 0, {{8, 0, 16, 16}, {0, 16, 16, 32}, {0, 32, 8, 48}}},
      {u"p5", 0, 0, {}},
      {u"", 0, 0, {}},
      {u"p", 4, 0, {}},
  };
  CHTMLLayout* block = LaidOut(Ten(), SIZE{300, 64});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(Find(block, SIZE{300, 64}, c.text, c.skip, c.matchCase), c.rects);
  }
  // Overlapping matches count.
  const std::u16string aaa = std::u16string(kNoMargins) + u"<p>aaa</p>";
  EXPECT_EQ(Find(LaidOut(aaa, SIZE{300, 64}), SIZE{300, 64}, u"aa", 1, 0), (std::vector<Rect>{{8, 0, 24, 16}}));
  // At another width a copy is laid out and searched.
  const std::u16string two = std::u16string(kNoMargins) + u"<p>aaa bbb</p>";
  EXPECT_EQ(Find(LaidOut(two, SIZE{100, -1}), SIZE{40, -1}, u"bbb", 0, 0), (std::vector<Rect>{{0, 16, 24, 32}}));
}

TEST_F(HtmlLayoutTest, ContentHeightIgnoresBoxesAndLaysACopyOutAtAnotherWidth) {
  CHTMLLayout* page = LaidOut(Ten(), SIZE{300, 64});
  EXPECT_EQ(page->GetContentHeight(context_, 300), 64);
  EXPECT_EQ(page->GetContentHeight(context_, 100), 160);
  CHTMLLayout* two = LaidOut(std::u16string(kNoMargins) + u"<p>aaa bbb</p>", SIZE{100, -1});
  EXPECT_EQ(two->GetContentHeight(context_, 100), 16);
  EXPECT_EQ(two->GetContentHeight(context_, 40), 32);
}

TEST_F(HtmlLayoutTest, EmptySourceNullContextAndAMissingCache) {
  const SIZE size{300, 64};
  CHTMLLayout* empty = Block(u"");
  EXPECT_EQ(empty->Layout(context_, &size), 1);
  EXPECT_EQ(empty->GetElementCount(), 0);
  EXPECT_EQ(empty->CountFitting(context_, &size), 0);
  EXPECT_EQ(empty->GetContentHeight(context_, 300), 0);
  EXPECT_TRUE(Find(empty, size, u"x", 0, 0).empty());
  EXPECT_EQ(empty->GetFirstLineHeight(), -1);

  CHTMLLayout* x = LaidOut(u"x", size);
  EXPECT_EQ(ShownOf(x).size(), 1u);
  EXPECT_EQ(x->GetFirstLineHeight(), 16);
  EXPECT_EQ(x->Layout(nullptr, &size), 0);
  EXPECT_EQ(x->GetElementCount(), 0);
  EXPECT_EQ(x->GetFirstLineHeight(), -1);

  EXPECT_EQ(LaidOut(Ten(), size)->GetFirstLineHeight(), 16);
  EXPECT_EQ(LaidOut(u"<div style=\"height:10px;background:red\"></div>", size)->GetFirstLineHeight(), -1);

  DestroyLayoutCache();
  CHTMLLayout* late = Block(Ten());
  EXPECT_EQ(late->Layout(context_, &size), 0);
  EXPECT_EQ(late->GetElementCount(), 0);
}

TEST_F(HtmlLayoutTest, CloneAndSetSourceKeepEverythingElse) {
  CHTMLLayout* block = LaidOut(Ten(), SIZE{300, 64});
  block->SetBasePath(TextOf(u"/tmp/base"));
  auto* clone = static_cast<CHTMLLayout*>(block->Clone(2, 7));
  blocks_.push_back(clone);
  EXPECT_EQ(clone->Source().Text(), block->Source().Text());  // shared
  EXPECT_EQ(clone->BasePath().View(), u"/tmp/base");
  EXPECT_EQ(clone->First(), 2);
  EXPECT_EQ(clone->Last(), 7);
  EXPECT_EQ(clone->GetElementCount(), 0);
  EXPECT_EQ(clone->Configuration(), nullptr);
  EXPECT_NE(clone->GetErrorObject(), block->GetErrorObject());

  const int32_t count = block->GetElementCount();
  block->SetSource(TextOf(u"<p>other</p>").Detach());
  EXPECT_EQ(block->Source().View(), u"<p>other</p>");
  EXPECT_EQ(block->GetElementCount(), count);
  EXPECT_EQ(block->First(), 0);
  EXPECT_EQ(block->GetFirstLineHeight(), 16);
}

TEST_F(HtmlLayoutTest, TheLastBlockOverATextReleasesItsCacheEntry) {
  const SIZE size{300, 64};
  CHTMLLayout* block = CHTMLLayout::New();
  block->SetSource(TextOf(Ten()).Detach());
  ASSERT_EQ(block->Layout(context_, &size), 1);
  CHTMLLayout* second = LaidOut(Ten(), size, 5);
  EXPECT_EQ(engine_.PaintCount(), 1);
  block->Release();
  blocks_.erase(std::find(blocks_.begin(), blocks_.end(), second));
  second->Release();
  LaidOut(Ten(), size);
  EXPECT_EQ(engine_.PaintCount(), 2);
}

TEST_F(HtmlLayoutTest, DestructionStopsTheViewAndDropsItsDocument) {
  CHTMLLayout* block = CHTMLLayout::New();
  block->SetSource(TextOf(Ten()).Detach());
  const SIZE size{300, 64};
  ASSERT_EQ(block->Layout(context_, &size), 1);
  ASSERT_NE(block->Configuration(), nullptr);
  engine_.ClearCounts();
  block->Release();
  EXPECT_EQ(engine_.StopCount(), 1);
  EXPECT_EQ(engine_.DropCount(), 1);
}

// A view of version 3 over the stand-in's page: told to stop, never to drop.
class OldView final : public hostabi::IWebView {
 public:
  explicit OldView(hostabi::IWebView* inner) : inner_(inner) {}
  std::vector<int> calls;
  uint32_t GetVersion() override { return 3; }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    if (--refs_ == 0 && inner_ != nullptr) {
      inner_->Release();
      inner_ = nullptr;
    }
    return refs_;
  }
  void Placeholder3() override {}
  hostabi::IWebPage* GetPage() override { return inner_->GetPage(); }
  void Placeholder5() override {}
  void StopPainting() override { calls.push_back(6); }
  void DropDocument() override { calls.push_back(7); }

 private:
  hostabi::IWebView* inner_;
  uint32_t refs_ = 1;
};

class OldConfiguration final : public hostabi::IWebConfigurationObject {
 public:
  explicit OldConfiguration(hostabi::IWebConfigurationObject* inner) : inner_(inner) {}
  std::unique_ptr<OldView> view;
  void Placeholder0() override {}
  void Placeholder1() override {}
  void Placeholder2() override {}
  void Placeholder3() override {}
  void Placeholder4() override {}
  void Placeholder5() override {}
  void Release() override {}
  void Placeholder7() override {}
  hostabi::IWebView* CreateView(void* errorContext) override {
    view = std::make_unique<OldView>(inner_->CreateView(errorContext));
    return view.get();
  }

 private:
  hostabi::IWebConfigurationObject* inner_;
};

TEST_F(HtmlLayoutTest, AViewOfVersionThreeIsOnlyToldToStop) {
  auto* inner = static_cast<hostabi::IWebConfigurationObject*>(
      manager_.CreateObject(42, 5, 1, 1, hostabi::kWebConfigurationClass, 5, nullptr));
  ASSERT_NE(inner, nullptr);
  OldConfiguration old(inner);
  manager_.RegisterClass(hostabi::kWebConfigurationClass,
                         [&old](const hoststub::ObjectRequest&) -> void* { return static_cast<hostabi::IWebConfigurationObject*>(&old); });
  CHTMLLayout* block = CHTMLLayout::New();
  block->SetSource(TextOf(Ten()).Detach());
  const SIZE size{300, 64};
  ASSERT_EQ(block->Layout(context_, &size), 1);
  ASSERT_NE(old.view, nullptr);
  OldView* view = old.view.get();
  view->AddRef();
  block->Release();
  EXPECT_EQ(view->calls, (std::vector<int>{6}));
  view->Release();
  inner->Release();
}

// ---- hand-made elements ------------------------------------------------------------------

// Copies made so far and the copy that fails (0: none).
std::atomic<int> gClones{0};
std::atomic<int> gFailingClone{0};

class FakeElement final : public hostabi::ILayoutElement, public hostabi::ILayoutText, public hostabi::ILayoutBox {
 public:
  FakeElement(const RECT& rect, bool box, std::u16string text = u"t") : rect_(rect), box_(box), text_(std::move(text)) {}
  int32_t GetVersion() override { return hostabi::kLayoutElementVersion; }
  uint32_t AddRef() override { return ++refs_; }
  uint32_t Release() override {
    const uint32_t count = --refs_;
    if (count == 0) delete this;
    return count;
  }
  void GetRect(RECT* rect) override { *rect = rect_; }
  hostabi::ILayoutText* AsText() override { return box_ ? nullptr : this; }
  hostabi::ILayoutPicture* AsPicture() override { return nullptr; }
  hostabi::ILayoutBox* AsBox() override { return box_ ? this : nullptr; }
  hostabi::ILayoutTabFill* AsKind7() override { return nullptr; }
  hostabi::ILayoutPolygon* AsPolygon() override { return nullptr; }
  int32_t IsLineBreak() override { return 0; }
  void SetRect(const RECT* rect) override { rect_ = *rect; }
  hostabi::ILayoutElement* Clone() override {
    if (++gClones == gFailingClone.load()) return nullptr;
    return new FakeElement(rect_, box_, text_);
  }
  const char16_t* GetText() override { return text_.c_str(); }
  COLORREF GetColor() override { return 0; }
  COLORREF GetBackColor() override { return static_cast<COLORREF>(-1); }
  void GetFont(hostabi::CFontDescription*) override {}
  const int32_t* GetAdvances() override { return nullptr; }
  COLORREF GetFillColor() override { return static_cast<COLORREF>(-1); }
  int32_t IsUniform() override { return 1; }
  int32_t GetBorderWidth(int32_t) override { return 0; }
  COLORREF GetBorderColor(int32_t) override { return 0; }
  int32_t GetShape() override { return 0; }

 private:
  ~FakeElement() = default;
  std::atomic<uint32_t> refs_{1};
  RECT rect_;
  bool box_;
  std::u16string text_;
};

struct Made {
  RECT rect;
  bool box;
};

class HandMadeLayoutTest : public HtmlLayoutTest {
 protected:
  void TearDown() override {
    gFailingClone = 0;
    if (handle_ != nullptr) handle_->Release();
    HtmlLayoutTest::TearDown();
  }
  // Stores the elements (in that order) as the rendering of `source` at
  // `width`, so that blocks over it take them from the cache.
  void Store(const std::u16string& source, int32_t width, const std::vector<Made>& made) {
    CLayoutElementList list;
    for (const Made& m : made) list.Append(new FakeElement(m.rect, m.box));
    CLayoutElementList out;
    CLayoutCacheResult result;
    ASSERT_TRUE(gLayoutCache.load()->Store(&list, 16, source, SIZE{width, kHtmlLayoutHeight}, context_, &out, &result));
    handle_ = result.handle;
  }
  CLayoutCacheHandle* handle_ = nullptr;
};

TEST_F(HandMadeLayoutTest, ReadingOrderOfPairs) {
  struct Case {
    Made a;
    Made b;
    int32_t order;  // sign of the comparison
  };
  const std::vector<Case> cases = {
      {{{0, 0, 10, 10}, true}, {{0, 0, 10, 10}, false}, -1},            // equal: the box first
      {{{0, 0, 10, 10}, false}, {{0, 0, 10, 10}, true}, 1},
      {{{0, 0, 10, 10}, false}, {{0, 0, 10, 10}, false}, 0},
      {{{100, 10, 110, 20}, false}, {{0, 20, 10, 30}, false}, -1},      // by top
      {{{0, 0, 100, 100}, false}, {{10, 10, 20, 20}, false}, -1},       // a text inside a larger one after it
      {{{10, 10, 20, 20}, false}, {{0, 0, 100, 100}, false}, 1},
      {{{0, 0, 10, 10}, false}, {{10, 0, 20, 10}, false}, -1},          // touching: by left
      {{{10, 0, 20, 10}, false}, {{0, 0, 10, 10}, false}, 1},
      {{{5, 5, 50, 50}, false}, {{0, 0, 10, 10}, true}, 1},             // overlapping: the box first
      {{{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, false}, {{INT32_MAX, 0, INT32_MAX, 1}, false}, -1},
      {{{0, INT32_MAX, 1, INT32_MAX}, false}, {{0, INT32_MIN, 1, INT32_MIN}, false}, 1},
  };
  for (const Case& c : cases) {
    FakeElement* a = new FakeElement(c.a.rect, c.a.box);
    FakeElement* b = new FakeElement(c.b.rect, c.b.box);
    const int32_t order = CompareByReadingOrder(a, b);
    EXPECT_EQ((order > 0) - (order < 0), c.order) << c.a.rect.left << "," << c.a.rect.top;
    a->Release();
    b->Release();
  }
}

TEST_F(HandMadeLayoutTest, SortingElementsThatDoNotOrderStaysInTheList) {
  // Overlapping texts that neither contain nor exclude each other, among
  // elements ordered by top: no strict ordering, and the sort still stays
  // within the list and keeps every element.
  CLayoutElementList list;
  for (int i = 0; i < 200; ++i) {
    const int32_t x = (i * 37) % 50;
    const int32_t y = (i * 53) % 40;
    list.Append(new FakeElement(RECT{x, y, x + 30, y + 12}, i % 3 == 0));
  }
  list.Append(new FakeElement(RECT{0, 0, 0, 0}, false));
  SortByReadingOrder(list);
  EXPECT_EQ(list.Count(), 201);
  for (int32_t i = 0; i < list.Count(); ++i) EXPECT_NE(list.Element(i), nullptr);
}

TEST_F(HandMadeLayoutTest, HostileRectanglesMoveAndCutSaturated) {
  const std::u16string source = u"hostile";
  Store(source, 300,
        {{{0, 0, 300, kHtmlLayoutHeight}, true},
         {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, true},
         {{INT32_MIN, INT32_MIN + 1, INT32_MIN, INT32_MIN + 1}, false},
         {{0, INT32_MAX - 1, 10, INT32_MAX}, false},
         {{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, false},
         {{-5, 2000000000, 10, -2000000000}, true}});
  for (int32_t first : {0, 1, 2, 3, 4, 5, 6}) {
    for (SIZE size : {SIZE{300, 64}, SIZE{INT32_MAX, INT32_MAX}, SIZE{INT32_MIN, INT32_MIN}, SIZE{300, 0}}) {
      CHTMLLayout* block = LaidOut(source, size, first);
      const SIZE asked{size.cx, INT32_MAX};
      EXPECT_GE(block->CountFitting(context_, &asked), 0);
      EXPECT_GE(block->CountFitting(context_, &size), 0);
      block->GetContentHeight(context_, size.cx);
      Find(block, size, u"t", 1, 0);
      for (const Shown& s : ShownOf(block)) EXPECT_GE(s.rect.top, 0);
    }
  }
}

TEST_F(HandMadeLayoutTest, AFailedCopyLeavesAnEmptySlotAndLaterIndicesStay) {
  const std::u16string source = u"copies";
  std::vector<Made> made = {{{0, 0, 300, kHtmlLayoutHeight}, true}};
  for (int i = 0; i < 6; ++i) made.push_back({{0, i * 16, 16, i * 16 + 16}, false});
  Store(source, 300, made);
  const SIZE size{300, 64};
  for (int failing = 1; failing <= 7; ++failing) {
    SCOPED_TRACE(failing);
    gClones = 0;
    gFailingClone = failing;
    CHTMLLayout* block = LaidOut(source, size);
    EXPECT_EQ(block->GetElementCount(), 7);
    EXPECT_EQ(block->GetElement(failing - 1), nullptr);
    // Counted by index in the uncut list; an empty last slot is left to the
    // next page, which starts at it.
    EXPECT_EQ(block->CountFitting(context_, &size), failing == 5 ? 4 : 5);
    EXPECT_EQ(block->GetContentHeight(context_, 300), failing == 5 ? 48 : 64);
    std::vector<Rect> t = Find(block, size, u"tttt", 0, 0);
    EXPECT_EQ(t.empty(), failing >= 2 && failing <= 5);
  }
  // A carried box whose copy fails is not carried (the page's own two
  // elements are copied first).
  gClones = 0;
  gFailingClone = 3;
  CHTMLLayout* second = LaidOut(source, size, 5);
  EXPECT_EQ(second->CarriedCount(), 0);
  EXPECT_EQ(ShownOf(second).size(), 2u);
}

TEST_F(HandMadeLayoutTest, OnlyBackgroundBoxesAreCountedFromTheFront) {
  const std::u16string source = u"backgrounds";
  Store(source, 300, {{{0, 0, 300, kHtmlLayoutHeight}, true}, {{0, 0, 300, kHtmlLayoutHeight}, true}});
  CHTMLLayout* block = LaidOut(source, SIZE{300, 0});
  const SIZE asked{300, kHtmlLayoutHeight};
  EXPECT_EQ(block->CountFitting(context_, &asked), 2);
  const SIZE small{300, 64};
  EXPECT_EQ(block->CountFitting(context_, &small), 0);
}

// ---- threads --------------------------------------------------------------------------------

TEST_F(HtmlLayoutTest, ThreadsLayOutAndDestroyBlocksOverThreeTexts) {
  CriticalSection layoutLock;
  CriticalSection cacheLock;
  gHtmlLayoutLock.store(&layoutLock);
  gLayoutCacheLock.store(&cacheLock);
  const std::array<std::u16string, 3> texts = {Ten(), std::u16string(kNoMargins) + u"<p>aaa bbb</p>", u"x"};
  std::vector<hostabi::ILayoutBlock*> made(48, nullptr);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 12; ++i) {
        CHTMLLayout* block = CHTMLLayout::New();
        block->SetSource(TextOf(texts[(t + i) % 3]).Detach());
        block->SetRange(i % 4, -1);
        const SIZE size{300, 64};
        if (block->Layout(context_, &size) != 1) ++failures;
        block->CountFitting(context_, &size);
        made[t * 12 + i] = block;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  threads.clear();
  // Destroyed on other threads than those that laid them out.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 12; ++i) made[((t + 1) % 4) * 12 + i]->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  DestroyLayoutCache();
  gHtmlLayoutLock.store(nullptr);
  gLayoutCacheLock.store(nullptr);
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

TEST_F(HtmlLayoutTest, TheFactoryMakesBlocksOverTheUtf8TextWithBaseAndRange) {
  // The HTML layout's maker replaces the factory's null default (the test
  // program names it, so that the linker takes it from the library).
  hostabi::ILayoutBlock* direct = NewHtmlLayoutBlock(nullptr, nullptr, 0, -1);
  ASSERT_NE(direct, nullptr);
  direct->Release();
  auto* factory = static_cast<hostabi::ILayoutFactory*>(NewLayoutFactory());
  ASSERT_NE(factory, nullptr);
  const CRefString html = CRefString::FromCString("<p>\xC3\xA9t\xC3\xA9</p>");
  const CRefString base = TextOf(u"/tmp/pages");
  auto* block = static_cast<CHTMLLayout*>(factory->CreateHtmlLayout(html.Bytes(), base.Text(), 2, 7));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Source().View(), u"<p>\u00E9t\u00E9</p>");
  EXPECT_EQ(block->BasePath().Text(), base.Text());  // shared
  EXPECT_EQ(block->First(), 2);
  EXPECT_EQ(block->Last(), 7);
  EXPECT_EQ(block->GetElementCount(), 0);
  block->Release();
  auto* empty = static_cast<CHTMLLayout*>(factory->CreateHtmlLayout(nullptr, nullptr, 0, -1));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->Source().Length(), 0);
  const SIZE size{300, 64};
  EXPECT_EQ(empty->Layout(context_, &size), 1);
  empty->Release();
  factory->Release();
}

TEST_F(HtmlLayoutTest, TwoThreadsAskingTheFactoryFirstMakeOneCache) {
  CriticalSection cacheLock;
  gLayoutCacheLock.store(&cacheLock);
  DestroyLayoutCache();
  auto* factory = static_cast<hostabi::ILayoutFactory*>(NewLayoutFactory());
  std::array<CLayoutCache*, 2> seen{};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      hostabi::ILayoutBlock* block = factory->CreateHtmlLayout(nullptr, nullptr, 0, -1);
      seen[t] = gLayoutCache.load();
      if (block != nullptr) block->Release();
    });
  }
  for (std::thread& thread : threads) thread.join();
  factory->Release();
  EXPECT_NE(seen[0], nullptr);
  EXPECT_EQ(seen[0], seen[1]);
  DestroyLayoutCache();
  gLayoutCacheLock.store(nullptr);
}

}  // namespace
}  // namespace vl::test

#include "tools/vlrtf/dump/html_page_loop.h"

namespace vl::test {
namespace {

std::string PagesOf(hostabi::ILayoutBlock* whole, hostabi::IGraphicsContext* context, int32_t width, int32_t height,
                    vlrtf::PageLoopOutcome* outcome) {
  std::string dump;
  *outcome = vlrtf::RunHtmlPageLoop(whole, context, width, height,
                                    [&](int page, hostabi::ILayoutBlock* shown, int32_t count) {
                                      vlrtf::DumpPagePart(page, shown, count, &dump);
                                      return true;
                                    });
  return dump;
}

// The lines of a dump that begin with `prefix`.
int CountLines(const std::string& dump, const std::string& prefix) {
  int n = 0;
  size_t at = 0;
  while (at < dump.size()) {
    const size_t end = dump.find('\n', at);
    if (dump.compare(at, prefix.size(), prefix) == 0) ++n;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

TEST_F(HtmlLayoutTest, ThePageLoopShowsEveryElementOnceAndPaintsOnce) {
  CHTMLLayout* whole = Block(Ten());
  vlrtf::PageLoopOutcome outcome;
  const std::string dump = PagesOf(whole, context_, 300, 64, &outcome);
  EXPECT_EQ(outcome.result, vlrtf::PageLoopResult::kDone);
  EXPECT_EQ(outcome.pages, 3);
  EXPECT_EQ(CountLines(dump, "page "), 3);
  EXPECT_EQ(CountLines(dump, "text"), 10);
  EXPECT_EQ(CountLines(dump, "box"), 3);
  for (int i = 1; i <= 10; ++i) EXPECT_NE(dump.find("\"p" + std::to_string(i) + "\""), std::string::npos) << i;
  EXPECT_EQ(engine_.PaintCount(), 1);

  // Without a page height: one page, nothing cut.
  const std::string one = PagesOf(whole, context_, 300, 0, &outcome);
  EXPECT_EQ(outcome.pages, 1);
  EXPECT_EQ(CountLines(one, "text"), 10);
}

TEST_F(HtmlLayoutTest, ThePageLoopStopsWhereAPictureIsTallerThanThePage) {
  Write("tall.png", PngOfSize(1, 100));
  CHTMLLayout* whole = Block(u"<img src=\"tall.png\">");
  whole->SetBasePath(TextOf(folder_.u16string()));
  vlrtf::PageLoopOutcome outcome;
  PagesOf(whole, context_, 300, 64, &outcome);
  EXPECT_EQ(outcome.result, vlrtf::PageLoopResult::kNoAdvance);
  EXPECT_EQ(outcome.failedPage, 1);
  EXPECT_EQ(vlrtf::DescribePageLoopFailure(outcome), "layout does not advance at page 1");
}

TEST_F(HtmlLayoutTest, ThePageLoopWidensItsWindowForFullPages) {
  // 300 lines on pages of 200 lines: more than one window per page.
  std::u16string html = kNoMargins;
  for (int i = 0; i < 300; ++i) html += u"<p>x</p>";
  CHTMLLayout* whole = Block(html);
  vlrtf::PageLoopOutcome outcome;
  const std::string dump = PagesOf(whole, context_, 300, 3200, &outcome);
  EXPECT_EQ(outcome.result, vlrtf::PageLoopResult::kDone);
  EXPECT_EQ(outcome.pages, 2);
  EXPECT_EQ(CountLines(dump, "text"), 300);
}

}  // namespace
}  // namespace vl::test

namespace vl::test {
namespace {

TEST_F(HtmlLayoutTest, HostileSourcesLayOutAndPage) {
  // A megabyte of nested divisions.
  std::u16string nested;
  while (nested.size() < 1024 * 1024) nested += u"<div>";
  nested += u"deep";
  CHTMLLayout* deep = Block(nested);
  const SIZE size{300, 64};
  EXPECT_EQ(deep->Layout(context_, &size), 1);
  EXPECT_GE(deep->CountFitting(context_, &size), 0);

  // Two thousand pages of one line each: every line shown once.
  std::u16string lines = kNoMargins;
  for (int i = 0; i < 2000; ++i) lines += u"<p>x</p>";
  vlrtf::PageLoopOutcome outcome;
  const std::string dump = PagesOf(Block(lines), context_, 300, 16, &outcome);
  EXPECT_EQ(outcome.result, vlrtf::PageLoopResult::kDone);
  EXPECT_EQ(outcome.pages, 2000);
  EXPECT_EQ(CountLines(dump, "text"), 2000);
  EXPECT_EQ(engine_.PaintCount(), 2);
}

}  // namespace
}  // namespace vl::test
