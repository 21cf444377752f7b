// The recording painter under the web canvas: what each drawing call
// records, converted to the context's device units and clamped, cut or
// dropped at the limits; its constant answers, its image sink and its two
// lifetimes; hostile runs, point lists and coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/host_services.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_image.h"
#include "hoststub/painter/stub_painter.h"
#include "hoststub/services/raw_slot_call.h"
#include "htmllayout/host_image.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/painter_handle.h"
#include "htmllayout/stack_or_heap_buffer.h"
#include "htmllayout/web_canvas.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"
#include "testsupport/host_fixture.h"

namespace vl {

// gtest compares through argument-dependent lookup, which does not search unnamed namespaces, so
// this operator stands outside the one below.
static bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

namespace {

using hoststub::CallSlot;

// Read as a box's fill when nothing fills it, and as its border colours when a fill was given no
// pen. A side that a line left without a border reads 0 instead.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);
// The default height limit, in device units like the width limit. At 192 dots per inch a rectangle
// is therefore cut at 10000000 after doubling, not before.
constexpr int32_t kTall = 10000000;

// Fields not named here stay zero. The cases below make a pen unusable in three ways: width 0,
// opacity 0, or a colour with its top byte set.
hostabi::PenRecord Pen(int32_t width, COLORREF color, uint8_t opacity = 255) {
  hostabi::PenRecord pen{};
  pen.size = hostabi::kPenRecordSize;
  pen.width = width;
  pen.color = color;
  pen.opacity = opacity;
  return pen;
}

hostabi::BrushRecord Brush(COLORREF color, uint8_t opacity = 255) {
  hostabi::BrushRecord brush{};
  brush.size = hostabi::kBrushRecordSize;
  brush.style = hostabi::kBrushStyleSolid;
  brush.color = color;
  brush.opacity = opacity;
  return brush;
}

RECT RectOf(hostabi::ILayoutElement* element) {
  RECT rect{};
  element->GetRect(&rect);
  return rect;
}

// Sides are indexed clockwise from the top: 0 top, 1 right, 2 bottom, 3 left. Colors() uses the
// same order.
std::vector<int32_t> Widths(hostabi::ILayoutBox* box) {
  return {box->GetBorderWidth(0), box->GetBorderWidth(1), box->GetBorderWidth(2), box->GetBorderWidth(3)};
}

std::vector<COLORREF> Colors(hostabi::ILayoutBox* box) {
  return {box->GetBorderColor(0), box->GetBorderColor(1), box->GetBorderColor(2), box->GetBorderColor(3)};
}

// Owns one recording chain at a time: device context, graphics context, element list, recorder and
// canvas. Start() builds it and Stop() takes it down. Count(), At() and Text() dereference its
// parts, so they need a Start() first.
class RecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixed metrics make the expected text boxes exact: a 16 pixel font is 16 high with its
    // baseline 12 below its top, and a 32 pixel font doubles both.
    hoststub::SetFontMetricsMode(hoststub::FontMetricsMode::kFixed);
    SetScreenResolution(96);
    // Taken before any chain exists, so that TearDown() can tell whether every device context made
    // during the test was given back.
    dcsBefore_ = LiveDeviceContexts();
    modules_.RegisterOn(manager_);
    gHostModuleManager.store(&manager_);
  }
  void TearDown() override {
    // Must precede the count below, since the last chain still holds its device context until
    // then.
    Stop();
    gHostModuleManager.store(nullptr);
    EXPECT_EQ(LiveDeviceContexts(), dcsBefore_);
    SetScreenResolution(-1);
    hoststub::UnsetFontMetricsMode();
  }

  // A canvas at origin (0, 0) over a new recorder on a context of that
  // resolution, with those limits.
  CWebCanvas& Start(int32_t dpi = 96, int32_t width = 300, int32_t height = kTall) {
    // A test may call Start() repeatedly. Each call destroys the previous chain, so canvas
    // references, elements and recorder pointers taken from it dangle afterwards.
    Stop();
    dc_ = CreateDeviceMemoryDC(DT_RASDISPLAY, dpi, dpi);
    context_ = CGdiContext::FromDC(dc_, CGdiContext::kResolutionOfDevice, CGdiContext::kResolutionOfDevice, nullptr);
    list_ = std::make_unique<CLayoutElementList>();
    // Embedded, because the unique_ptr owns the recorder: a reference count falling to 0 must not
    // delete it as well.
    recorder_ = std::make_unique<CLayoutRecorder>(list_.get(), context_, width, height,
                                                  CLayoutRecorder::Lifetime::kEmbedded);
    // The canvas gets the recorder twice, as painter and as image sink, and holds a reference for
    // each.
    canvas_ = new CWebCanvas(recorder_.get(), recorder_->ImageSink(), 0, 0);
    return *canvas_;
  }
  // Takes the chain down from its users to what they use: the canvas lets go of the recorder
  // before that is destroyed, the recorder goes before the list it writes to, and the context
  // before its device context. Everything is nulled, so a second call does nothing.
  void Stop() {
    if (canvas_ != nullptr) canvas_->Release();
    canvas_ = nullptr;
    recorder_.reset();
    list_.reset();
    if (context_ != nullptr) context_->Release();
    context_ = nullptr;
    if (dc_ != nullptr) DeleteDC(dc_);
    dc_ = nullptr;
  }

  int32_t Count() const { return list_->Count(); }
  // Borrowed from the list, which keeps the only reference; the caller must not release it.
  hostabi::ILayoutElement* At(int32_t index) const { return list_->Element(index); }
  hostabi::ILayoutBox* BoxAt(int32_t index) const {
    hostabi::ILayoutElement* element = At(index);
    return element != nullptr ? element->AsBox() : nullptr;
  }

  // A font handle for the canvas's text of that pixel height.
  CPainterHandle* Font(int32_t pixels) {
    hostabi::IHostFont* font = modules_.Painter().NewFont();
    LOGFONTW logFont{};
    // A negative lfHeight asks GDI for the character height, a positive one for the cell height.
    logFont.lfHeight = -pixels;
    font->SetLogFont(&logFont);
    CPainterHandle* handle = new CPainterHandle(font);
    font->Release();
    return handle;
  }
  // Draws the text at (x, baseline) with every advance `advance`.
  void Text(const std::u16string& text, int32_t x, int32_t baseline, int32_t advance = 8, int32_t pixels = 16) {
    CPainterHandle* font = Font(pixels);
    const std::vector<int32_t> advances(text.size(), advance);
    canvas_->DrawText(font, 0, 0, advances.data(), static_cast<uint32_t>(advances.size()), x, baseline,
                      text.data(), static_cast<uint32_t>(text.size()));
    font->Release();
  }

  hoststub::StubModuleManager manager_;
  hoststub::StandardModules modules_;
  HDC dc_ = nullptr;
  CGdiContext* context_ = nullptr;
  std::unique_ptr<CLayoutElementList> list_;
  std::unique_ptr<CLayoutRecorder> recorder_;
  // Counted, not owned by a smart pointer. A test that releases it early must also null it, or
  // Stop() releases it a second time.
  CWebCanvas* canvas_ = nullptr;
  int64_t dcsBefore_ = 0;
};

// Lines, outlines and fills look at whether the pen or brush is usable; polylines and polygons are
// recorded regardless. That gives 0 elements from the first two loops and 4 + 3 = 7 from the next
// two.
TEST_F(RecorderTest, InvalidPensAndBrushesRecordNothingButPolygonsAlwaysRecord) {
  Start();
  const hostabi::PenRecord pens[] = {Pen(0, 0x112233), Pen(2, 0x112233, 0), Pen(2, 0xFF000000), Pen(2, 0xFFFFFFFF)};
  const hostabi::BrushRecord brushes[] = {Brush(0x112233, 0), Brush(0xFF000000), Brush(0xFFFFFFFF)};
  const hostabi::PainterRect rect{0, 0, 10, 10};
  const POINT points[3] = {{0, 0}, {10, 0}, {5, 5}};
  for (const hostabi::PenRecord& pen : pens) {
    recorder_->Line(&pen, POINT{0, 0}, POINT{10, 0});
    recorder_->RectangleOutline(&pen, &rect);
    recorder_->EllipseOutline(&pen, &rect);
  }
  for (const hostabi::BrushRecord& brush : brushes) {
    // This pen is usable, which shows that a good border does not save a fill whose brush is
    // unusable.
    const hostabi::PenRecord pen = Pen(1, 0x112233);
    recorder_->FillRectangle(&brush, &pen, &rect);
    recorder_->FillEllipse(&brush, nullptr, &rect);
  }
  EXPECT_EQ(Count(), 0);
  for (const hostabi::PenRecord& pen : pens) recorder_->Polyline(&pen, points, 3);
  for (const hostabi::BrushRecord& brush : brushes) recorder_->Polygon(&brush, &pens[0], points, 3);
  ASSERT_EQ(Count(), 7);
  for (int32_t i = 0; i < 7; ++i) EXPECT_NE(At(i)->AsPolygon(), nullptr);

  // An unusable pen still borders a fill with its width and colour.
  const hostabi::BrushRecord brush = Brush(0x00FF00);
  const hostabi::PenRecord pen = Pen(0, 0xFF000000);
  recorder_->FillRectangle(&brush, &pen, &rect);
  ASSERT_EQ(Count(), 8);
  EXPECT_EQ(Widths(BoxAt(7)), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Colors(BoxAt(7))[0], 0xFF000000u);
  EXPECT_EQ(BoxAt(7)->GetFillColor(), 0x00FF00u);
}

// A horizontal line becomes a box of no height with a top border, a vertical one a box of no width
// with a left border. The line's width lives in the border only, never in the rectangle.
TEST_F(RecorderTest, LinesBecomeBoxesWithOneBorder) {
  struct Case {
    int32_t dpi;
    float x1, y1, x2, y2, width;
    bool recorded;
    RECT rect;
    std::vector<int32_t> widths;  // top, right, bottom, left
  };
  // At 192 dots per inch coordinates double and a width of 3 becomes 6, but a width of 1 stays 1,
  // so hairlines stay thin. The limits are compared in device units: x = 301 lies beyond 300 and
  // is dropped, while a line from 10 to 400 ends at 300.
  const Case cases[] = {
      {96, 10, 5, 400, 5, 1, true, {10, 5, 300, 5}, {1, 0, 0, 0}},  // kept, cut at the right limit
      {96, 0, 10000001, 50, 10000001, 1, false, {}, {}},           // below the height limit
      {96, 301, 0, 301, 50, 1, false, {}, {}},                     // beyond the width limit
      {96, 20, 0, 20, 50, 3, true, {20, 0, 20, 50}, {0, 0, 0, 3}},
      {192, 20, 0, 20, 50, 3, true, {40, 0, 40, 100}, {0, 0, 0, 6}},
      {192, 0, 10, 50, 10, 1, true, {0, 20, 100, 20}, {1, 0, 0, 0}},  // a width of 1 is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " @" << c.dpi);
    CWebCanvas& canvas = Start(c.dpi);
    // The canvas takes alpha, red, green, blue; a COLORREF has red in the lowest byte. Blue
    // therefore goes in as 0xFF0000FF and is recorded as 0x00FF0000.
    canvas.DrawLine(c.x1, c.y1, c.x2, c.y2, 1, c.width, 0xFF0000FF, 0);
    ASSERT_EQ(Count(), c.recorded ? 1 : 0);
    if (!c.recorded) continue;
    hostabi::ILayoutBox* box = BoxAt(0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(RectOf(At(0)), c.rect);
    EXPECT_EQ(Widths(box), c.widths);
    for (int32_t side = 0; side < 4; ++side)
      EXPECT_EQ(box->GetBorderColor(side), c.widths[side] != 0 ? 0x00FF0000u : 0u);
    EXPECT_EQ(box->GetFillColor(), kNone);
    EXPECT_EQ(box->GetShape(), 0);
  }
}

TEST_F(RecorderTest, RectanglesAndEllipsesAtTwiceTheScreenResolution) {
  CWebCanvas& canvas = Start(192);
  // The arguments are x, y, width and height: 10 + 20 = 30 is the right edge, and doubling gives
  // 20 to 60.
  canvas.FillRectangle(10, 10, 20, 20, 0xFFFF0000, 0);
  // The fill colour has alpha 0, so the box keeps only its outline and its fill reads kNone.
  canvas.DrawRectangle(0, 0, 10, 10, 1, 0xFF0000FF, 0, 0x00FFFFFF, 0);
  canvas.DrawEllipse(0, 0, 10, 10, 1, 0xFF0000FF, 0, 0xFF00FF00, 0);
  ASSERT_EQ(Count(), 3);

  EXPECT_EQ(RectOf(At(0)), (RECT{20, 20, 60, 60}));
  EXPECT_EQ(BoxAt(0)->GetFillColor(), 0x000000FFu);
  EXPECT_EQ(Widths(BoxAt(0)), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(Colors(BoxAt(0)), (std::vector<COLORREF>{kNone, kNone, kNone, kNone}));
  EXPECT_EQ(BoxAt(0)->GetShape(), 0);

  EXPECT_EQ(RectOf(At(1)), (RECT{0, 0, 20, 20}));
  EXPECT_EQ(Widths(BoxAt(1)), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(Colors(BoxAt(1)), (std::vector<COLORREF>{0x00FF0000, 0x00FF0000, 0x00FF0000, 0x00FF0000}));
  EXPECT_EQ(BoxAt(1)->GetFillColor(), kNone);
  EXPECT_EQ(BoxAt(1)->IsUniform(), 1);

  EXPECT_EQ(RectOf(At(2)), (RECT{0, 0, 20, 20}));
  EXPECT_EQ(BoxAt(2)->GetShape(), 1);
  EXPECT_EQ(BoxAt(2)->GetFillColor(), 0x0000FF00u);
  EXPECT_EQ(Widths(BoxAt(2)), (std::vector<int32_t>{1, 1, 1, 1}));

  // A rectangle reaching beyond both limits is clamped, not dropped;
  // widths above 1 are converted.
  const hostabi::PenRecord pen = Pen(3, 0x0000FF);
  // Left is 100 * 2 = 200 and top 4999990 * 2 = 9999980. The right edge (100 + 200) * 2 = 600 is
  // cut to 300, and the bottom, 10000180, to kTall.
  const hostabi::PainterRect far{100, 4999990, 200, 100};
  recorder_->RectangleOutline(&pen, &far);
  ASSERT_EQ(Count(), 4);
  EXPECT_EQ(RectOf(At(3)), (RECT{200, 9999980, 300, kTall}));
  EXPECT_EQ(Widths(BoxAt(3)), (std::vector<int32_t>{6, 6, 6, 6}));
}

TEST_F(RecorderTest, PolygonsAndPolylines) {
  CWebCanvas& canvas = Start();
  const double points[6] = {10, 20, 30, 5, 20, 40};
  canvas.DrawPolygon(3, points, 0, 1, 0xFF0000FF, 0, 0xFF00FF00, 0);
  // With a fill of alpha 0 the canvas polygon is recorded as an open polyline: it keeps its
  // outline, is not closed, and its fill reads 0x00FFFFFF rather than kNone.
  canvas.DrawPolygon(3, points, 0, 1, 0xFF0000FF, 0, 0x0000FF00, 0);
  const hostabi::BrushRecord brush = Brush(0x0000FF);
  const POINT direct[2] = {{1, 2}, {3, 4}};
  recorder_->Polygon(&brush, nullptr, direct, 2);
  ASSERT_EQ(Count(), 3);

  hostabi::ILayoutPolygon* closed = At(0)->AsPolygon();
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(closed->IsClosed(), 1);
  EXPECT_EQ(closed->HasOutline(), 1);
  EXPECT_EQ(closed->GetFillColor(), 0x0000FF00u);
  EXPECT_EQ(closed->GetOutlineColor(), 0x00FF0000u);
  EXPECT_EQ(closed->Query7(), 1);
  EXPECT_EQ(closed->GetPointCount(), 3);
  // The rectangle is the bounding box of the points: x runs from 10 to 30, y from 5 to 40.
  EXPECT_EQ(RectOf(At(0)), (RECT{10, 5, 30, 40}));

  hostabi::ILayoutPolygon* open = At(1)->AsPolygon();
  EXPECT_EQ(open->IsClosed(), 0);
  EXPECT_EQ(open->HasOutline(), 1);
  EXPECT_EQ(open->GetFillColor(), 0x00FFFFFFu);
  EXPECT_EQ(open->GetOutlineColor(), 0x00FF0000u);
  EXPECT_EQ(RectOf(At(1)), (RECT{10, 5, 30, 40}));

  hostabi::ILayoutPolygon* unpenned = At(2)->AsPolygon();
  EXPECT_EQ(unpenned->IsClosed(), 1);
  EXPECT_EQ(unpenned->HasOutline(), 0);
  EXPECT_EQ(unpenned->GetOutlineColor(), 0x00FFFFFFu);
  EXPECT_EQ(unpenned->GetFillColor(), 0x000000FFu);
  // The element keeps its own copy of the points, so the caller's array may go away after the
  // call.
  EXPECT_NE(unpenned->GetPoints(), direct);

  // At 192 dots per inch the points are converted, the caller's stay.
  Start(192);
  recorder_->Polygon(&brush, nullptr, direct, 2);
  ASSERT_EQ(Count(), 1);
  const POINT* converted = At(0)->AsPolygon()->GetPoints();
  EXPECT_EQ(converted[1].x, 6);
  EXPECT_EQ(converted[1].y, 8);
  EXPECT_EQ(direct[1].x, 3);
}

// The recorder's own answer in slot 49 is a constant, so colours have to be resolved by the
// painter it measures with. A fill asks that painter exactly once, with the colour already in
// COLORREF order.
TEST_F(RecorderTest, ColoursAreResolvedByTheMeasuringPainter) {
  Start();
  auto* measuring = static_cast<hoststub::StubPainter*>(recorder_->MeasuringPainter());
  ASSERT_NE(measuring, nullptr);
  // Drops whatever building the chain has called, so that only the fill is counted.
  measuring->ClearCalls();
  canvas_->FillRectangle(0, 0, 5, 5, 0xFF112233, 0);
  ASSERT_EQ(measuring->Calls().size(), 1u);
  EXPECT_EQ(measuring->Calls()[0].slot, 49);
  EXPECT_EQ(measuring->Calls()[0].values, (std::vector<int64_t>{0x332211}));
  const std::vector<int> operations = modules_.Painter().Operations();
  EXPECT_NE(std::find(operations.begin(), operations.end(), 9), operations.end());
}

TEST_F(RecorderTest, TextRunsAreConvertedCutAndDropped) {
  CWebCanvas& canvas = Start();
  canvas.SetFillColor(0xFF0000FF, 0);
  // -1 means that no text run has been seen yet.
  EXPECT_EQ(recorder_->FirstLineHeight(), -1);
  // Each character is 8 wide: after 'a' the run reaches 288, after 'b' 296, and 'c' would reach
  // 304, beyond 300. Two characters stay, but the box ends at the limit, 300, not at 296.
  Text(u"abcdef", 280, 12);
  ASSERT_EQ(Count(), 1);
  hostabi::ILayoutText* text = At(0)->AsText();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::u16string(text->GetText()), u"ab");
  EXPECT_EQ(RectOf(At(0)), (RECT{280, 0, 300, 16}));
  EXPECT_EQ(std::vector<int32_t>(text->GetAdvances(), text->GetAdvances() + 2), (std::vector<int32_t>{8, 8}));
  EXPECT_EQ(text->GetColor(), 0x00FF0000u);
  EXPECT_EQ(recorder_->FirstLineHeight(), 16);

  Start(192);
  Text(u"ab", 0, 12);
  ASSERT_EQ(Count(), 1);
  text = At(0)->AsText();
  // Font, position and advances all double: two advances of 16 make 32 across, and the baseline at
  // 24 less an ascent of 24 puts the top at 0.
  EXPECT_EQ(RectOf(At(0)), (RECT{0, 0, 32, 32}));
  EXPECT_EQ(std::vector<int32_t>(text->GetAdvances(), text->GetAdvances() + 2), (std::vector<int32_t>{16, 16}));
  EXPECT_EQ(recorder_->FirstLineHeight(), 32);

  // Text is not cut at the bottom. With its baseline at 100 the run spans 88 to 104, crosses the
  // limit of 100 and is dropped whole.
  Start(96, 300, 100);
  Text(u"ab", 0, 100);  // crosses the bottom
  Text(u"ab", 300, 12);  // starts at the right limit
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(recorder_->FirstLineHeight(), 16);  // set by the first run, dropped or not
}

TEST_F(RecorderTest, BlankRunsSetTheFirstLineHeightOnly) {
  Start();
  Text(u"   ", 0, 12);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(recorder_->FirstLineHeight(), 16);
  // Spaces around visible characters are kept. The 32 pixel font leaves the first line height at
  // 16, because only the first run sets it.
  Text(u" ab ", 0, 40, 8, 32);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(std::u16string(At(0)->AsText()->GetText()), u" ab ");
  EXPECT_EQ(recorder_->FirstLineHeight(), 16);
  // A no-break space and a tab count as blank too.
  Text(u"\u00A0\t", 0, 60);
  EXPECT_EQ(Count(), 1);

  Start();
  canvas_->FillRectangle(0, 0, 5, 5, 0xFF112233, 0);
  EXPECT_EQ(recorder_->FirstLineHeight(), -1);
}

// SetPendingImage() announces an address for the next picture. The first DrawImage() uses it up
// together with its reference, so the second picture of the same image has an empty address.
TEST_F(RecorderTest, ImagesCarryThePendingAddressOnce) {
  Start();
  hostabi::IHostImage* image = modules_.Painter().NewImage(0, 1, 0);
  recorder_->SetPendingImage(image, u"a.png");
  const hostabi::PainterRect source{1, 2, 3, 4};
  const hostabi::PainterRect dest{0, 9999990, 50, 50};  // reaches below the height limit
  recorder_->DrawImage(image, nullptr, &source, &dest);
  recorder_->DrawImage(image, nullptr, &source, &dest);
  ASSERT_EQ(Count(), 2);
  hostabi::ILayoutPicture* first = At(0)->AsPicture();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(std::u16string(first->GetUrl()), u"a.png");
  EXPECT_EQ(std::u16string(At(1)->AsPicture()->GetUrl()), u"");
  // Unlike a rectangle, a picture crossing the height limit is not clamped: 9999990 + 50 =
  // 10000040 stays.
  EXPECT_EQ(RectOf(At(0)), (RECT{0, 9999990, 50, 10000040}));
  RECT sourceRect{};
  first->GetSourceRect(&sourceRect);
  // The source is also given as position and size: 1 + 3 = 4 and 2 + 4 = 6.
  EXPECT_EQ(sourceRect, (RECT{1, 2, 4, 6}));
  // One reference for each picture; the pending one is gone.
  EXPECT_EQ(image->AddRef(), 4u);
  image->Release();
  list_->ReleaseAll();
  EXPECT_EQ(image->AddRef(), 2u);
  image->Release();

  // Through the canvas, which announces the image itself.
  CHostImage* holder = new CHostImage(image, u"b.png");
  canvas_->DrawImage(holder, 0, 0, 10, 10, 0, 0, 1, 1, 0, 0, 0, 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(std::u16string(At(0)->AsPicture()->GetUrl()), u"b.png");
  holder->Release();
  Stop();
  // Reaching 0 here shows that the holder took a reference of its own and returned it, and that
  // the picture's went with the list.
  EXPECT_EQ(image->Release(), 0u);
}

TEST_F(RecorderTest, ConstantAnswersAndSilentSlots) {
  Start();
  // The recorder has two function tables. Casting to the painter interface before void* picks the
  // right one; the slot numbers below would mean something else on the sink's.
  void* p = static_cast<hostabi::IHostPainter*>(recorder_.get());
  EXPECT_EQ(CallSlot<uint32_t>(p, 2, uintptr_t{5}), 0u);
  EXPECT_EQ(CallSlot<void*>(p, 25), nullptr);
  EXPECT_EQ(CallSlot<void*>(p, 26), nullptr);
  EXPECT_EQ(CallSlot<void*>(p, 27), nullptr);
  EXPECT_EQ(CallSlot<uint32_t>(p, 43, uintptr_t{5}), 0u);
  const COLORREF color = 0x123456;
  // The answer does not depend on the colour passed in.
  EXPECT_EQ(CallSlot<COLORREF>(p, 49, &color), 0x00FF0000u);
  EXPECT_EQ(std::u16string(CallSlot<const char16_t*>(p, 50)), u"");
  EXPECT_EQ(CallSlot<uint8_t>(p, 51, uintptr_t{5}), 255);
  EXPECT_EQ(std::u16string(CallSlot<const char16_t*>(p, 52)), u"");
  EXPECT_EQ(CallSlot<double>(p, 55, uintptr_t{5}), 0.0);
  EXPECT_EQ(CallSlot<uint32_t>(p, 58, uintptr_t{5}, uintptr_t{6}), 0u);

  hostabi::IHostPainter& painter = *recorder_;
  const hostabi::PainterRect rect{0, 0, 10, 10};
  SIZE size{};
  // These slots accept null for paths, fonts and images, and neither record anything nor touch the
  // first line height. Even measuring text does not count as a first run.
  painter.Save();
  painter.Clip(&rect, 0);
  painter.Transform(nullptr);
  painter.StrokePath(nullptr, nullptr);
  painter.FillPath(nullptr, nullptr);
  painter.ApplyPath(nullptr, 0);
  EXPECT_EQ(painter.TextExtent(nullptr, u"ab", 2, &size), 0u);
  EXPECT_EQ(painter.DrawTextRecord(nullptr, u"ab", 2, nullptr), 0u);
  EXPECT_EQ(painter.DrawImageAt(nullptr, 0, 0, 1, 1), 0u);
  painter.Restore();
  painter.Placeholder4(1, 2, 3);
  painter.Placeholder42(1, 2, 3, 4, 5, 6);
  painter.Placeholder65(1, 2);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(recorder_->FirstLineHeight(), -1);
}

TEST_F(RecorderTest, OneCountForBothTablesAndTwoLifetimes) {
  Start();
  // The canvas holds two references: one as painter, one as sink.
  EXPECT_EQ(recorder_->RefCount(), 3u);
  void* sink = static_cast<hostabi::IImageSink*>(recorder_.get());
  EXPECT_EQ(CallSlot<uint32_t>(sink, 0), 4u);
  EXPECT_EQ(static_cast<hostabi::IHostPainter*>(recorder_.get())->Release(), 3u);
  // An embedded recorder outlives a count of 0; its owner destroys it.
  canvas_->Release();
  // Keeps Stop() from releasing the canvas again. The recorder stays in its unique_ptr, since with
  // a count of 0 it is still alive.
  canvas_ = nullptr;
  EXPECT_EQ(recorder_->Release(), 0u);
  EXPECT_EQ(recorder_->RefCount(), 0u);

  // Declared first because the recorder only writes to it: the recorded box is still there once
  // the recorder has deleted itself.
  CLayoutElementList list;
  auto* alone = new CLayoutRecorder(&list, context_, 300, kTall, CLayoutRecorder::Lifetime::kFreeStanding);
  const hostabi::BrushRecord brush = Brush(0x00FF00);
  const hostabi::PainterRect rect{0, 0, 10, 10};
  alone->FillRectangle(&brush, nullptr, &rect);
  EXPECT_EQ(CallSlot<uint32_t>(static_cast<hostabi::IImageSink*>(alone), 0), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(static_cast<hostabi::IImageSink*>(alone), 1), 1u);
  EXPECT_EQ(static_cast<hostabi::IHostPainter*>(alone)->Release(), 0u);  // deleted here (ASan checks)
  EXPECT_EQ(list.Count(), 1);
}

TEST_F(RecorderTest, HostileRunsReadNothingBeyondWhatWasGiven) {
  Start();
  CPainterHandle* handle = Font(16);
  hostabi::IHostFont* font = handle->Font();
  const char16_t chars[6] = {u'a', u'b', u'c', u'd', u'e', u'f'};
  const int32_t advances[2] = {8, 8};
  // Calls the recorder directly, since the two counts and pointers must be able to disagree. The
  // baseline at 12 puts the top of the text at 0.
  auto run = [&](const int32_t* a, uint32_t na, const char16_t* c, uint32_t nc) {
    hostabi::TextRunRecord record{};
    record.size = hostabi::kTextRunRecordSize;
    record.advances = a;
    record.advanceCount = na;
    record.chars = c;
    record.charCount = nc;
    recorder_->DrawTextRun(font, &record, POINT{0, 12}, 0);
  };
  // The four missing advances are taken as 0 and never read from the array, so the box is 8 + 8 =
  // 16 wide while all six characters stay.
  run(advances, 2, chars, 6);  // fewer advances than characters
  ASSERT_EQ(Count(), 1);
  hostabi::ILayoutText* text = At(0)->AsText();
  EXPECT_EQ(std::u16string(text->GetText()), u"abcdef");
  EXPECT_EQ(std::vector<int32_t>(text->GetAdvances(), text->GetAdvances() + 6),
            (std::vector<int32_t>{8, 8, 0, 0, 0, 0}));
  EXPECT_EQ(RectOf(At(0)), (RECT{0, 0, 16, 16}));

  run(advances, 2, nullptr, 6);                  // no characters
  run(advances, 0xFFFFFFFFu, chars, 0xFFFFFFFFu);  // negative counts
  run(nullptr, 6, chars, 0);
  recorder_->DrawTextRun(nullptr, nullptr, POINT{0, 12}, 0);
  recorder_->DrawTextRun(font, nullptr, POINT{0, 12}, 0);
  EXPECT_EQ(Count(), 1);

  // Cut at the right limit with fewer advances than characters: only
  // characters with an advance can be known to fit.
  Start(96, 12);
  // 'a' ends at 8 and fits into 12, 'b' would end at 16. The box is cut to 12.
  run(advances, 2, chars, 6);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(std::u16string(At(0)->AsText()->GetText()), u"a");
  EXPECT_EQ(RectOf(At(0)), (RECT{0, 0, 12, 16}));
  handle->Release();
}

TEST_F(RecorderTest, HostilePointListsAndCoordinates) {
  Start(192);
  const hostabi::PenRecord pen = Pen(1, 0x000000);
  const hostabi::BrushRecord brush = Brush(0x00FF00);
  const POINT one[1] = {{1, 1}};
  // An empty list, a negative count and a null list are dropped, although polygons are otherwise
  // recorded whatever their pen or brush.
  recorder_->Polyline(&pen, one, 0);
  recorder_->Polyline(&pen, one, -5);
  recorder_->Polygon(&brush, &pen, nullptr, 3);
  EXPECT_EQ(Count(), 0);

  std::vector<POINT> many(1000000);
  for (size_t i = 0; i < many.size(); ++i) many[i] = POINT{static_cast<int32_t>(i % 1000), static_cast<int32_t>(i)};
  recorder_->Polygon(&brush, &pen, many.data(), static_cast<int32_t>(many.size()));
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(At(0)->AsPolygon()->GetPointCount(), 1000000);
  // The largest x is 999 and the largest y 999999, both doubled.
  EXPECT_EQ(RectOf(At(0)), (RECT{0, 0, 1998, 1999998}));

  // Coordinates whose conversion would leave int32 are kept within it
  // first: never MulDiv's -1.
  const hostabi::PainterRect huge{-2000000000, -2000000000, 10, 10};
  recorder_->FillRectangle(&brush, nullptr, &huge);
  ASSERT_EQ(Count(), 2);
  // Doubling -2000000000 would overflow, so each edge is first held at -1073741823, which doubles
  // to -2147483646. All four edges meet there, and the empty box is still recorded.
  EXPECT_EQ(RectOf(At(1)), (RECT{-2147483646, -2147483646, -2147483646, -2147483646}));
  const POINT far[2] = {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}};
  recorder_->Polyline(&pen, far, 2);
  ASSERT_EQ(Count(), 3);
  const POINT* converted = At(2)->AsPolygon()->GetPoints();
  // INT32_MAX is held at 1073741823 before doubling, which gives 2147483646, one less than
  // INT32_MAX.
  EXPECT_EQ(converted[0].x, 2147483646);
  EXPECT_EQ(converted[0].y, -2147483646);
  EXPECT_EQ(converted[1].x, -2147483646);
}

TEST_F(RecorderTest, EveryElementIsHeldOnceByTheList) {
  // Counted before the chain exists and compared after Stop(), so a buffer kept by any of the five
  // kinds of element would show.
  const int64_t buffersBefore = test::LiveBuffers();
  hostabi::IHostImage* image = modules_.Painter().NewImage(0, 1, 0);
  CWebCanvas& canvas = Start();
  canvas.DrawLine(0, 5, 50, 5, 1, 2, 0xFF000000, 0);
  canvas.FillRectangle(0, 0, 5, 5, 0xFF112233, 0);
  const double points[4] = {0, 0, 5, 5};
  canvas.DrawPolygon(2, points, 0, 1, 0xFF000000, 0, 0xFF00FF00, 0);
  Text(u"abc", 0, 12);
  recorder_->SetPendingImage(image, u"a.png");
  const hostabi::PainterRect rect{0, 0, 1, 1};
  recorder_->DrawImage(image, nullptr, &rect, &rect);
  ASSERT_EQ(Count(), 5);
  for (int32_t i = 0; i < Count(); ++i) {
    // 2 after AddRef() means that the list's reference was the only one: neither the recorder nor
    // Element() keeps another.
    EXPECT_EQ(At(i)->AddRef(), 2u) << i;
    At(i)->Release();
  }
  Stop();
  EXPECT_EQ(test::LiveBuffers(), buffersBefore);
  EXPECT_EQ(image->Release(), 0u);
}

// The size is inclusive: 255 items fit on the stack and 256 go to the heap. A count of 0 still
// gives a non-null pointer.
TEST(StackOrHeapBuffer, StaysOnTheStackUpToItsSize) {
  const struct {
    size_t count;
    bool heap;
  } cases[] = {{0, false}, {255, false}, {256, true}, {100000, true}};
  for (const auto& c : cases) {
    CStackOrHeapBuffer<int32_t, 255> buffer(c.count);
    EXPECT_EQ(buffer.OnHeap(), c.heap) << c.count;
    ASSERT_NE(buffer.Data(), nullptr);
    // Without the check a count of 0 would wrap around to a huge index.
    if (c.count > 0) buffer.Data()[c.count - 1] = 1;  // the whole buffer is there (ASan)
  }
}

}  // namespace
}  // namespace vl
