// The web canvas forwards the engine's drawing to the painter in the
// painter's terms; its paths and stroke styles keep what the engine gives.
#include <cmath>
#include <functional>
#include <limits>

#include "canvas_fixture.h"
#include "htmllayout/canvas_values.h"
#include "htmllayout/draw_path.h"
#include "htmllayout/host_image.h"
#include "htmllayout/painter_handle.h"
#include "htmllayout/stroke_style.h"

namespace vl::test {
namespace {

using V = std::vector<int64_t>;
// Logged in the pen's place of a filled call that was given no pen, where the pen's width would
// otherwise stand.
constexpr int64_t kNoPen = -1;

// An alpha of 0 gives 0xFF000000, which counts as invalid. With other alphas the conversion keeps
// only the colour, with red and blue exchanged, so 0x80FF0000 and an opaque red give the same
// 0x000000FF.
TEST(CanvasValues, ColoursStylesAndTruncation) {
  EXPECT_EQ(ArgbToColorRef(0x00FF0000u), 0xFF000000u);
  EXPECT_EQ(ArgbToColorRef(0x80FF0000u), 0x000000FFu);
  EXPECT_EQ(ArgbToColorRef(0xFF00FF00u), 0x0000FF00u);
  EXPECT_EQ(ArgbToColorRef(0xFF112233u), 0x00332211u);
  EXPECT_FALSE(IsValidColor(0xFF000000u));
  EXPECT_FALSE(IsValidColor(0xFFFFFFFFu));
  // Plain black is 0 and valid, so 0 can't serve as a mark for "no colour".
  EXPECT_TRUE(IsValidColor(0));
  // Each pair is the engine's style and the pen style it becomes. Style 9 is not one of the mapped
  // ones and gets 0, the same pen as style 1.
  const uint32_t styles[][2] = {{0, 6}, {1, 0}, {2, 2}, {3, 1}, {9, 0}};
  for (const auto& s : styles) EXPECT_EQ(PenStyleFromEngine(s[0]), s[1]) << s[0];
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The conversion cuts toward zero, turns NaN into 0 and stops at the integer limits. A plain
  // cast of NaN or 3e9 to `int32_t` is undefined in C++, so the range has to be checked before the
  // cast.
  const double cases[][2] = {{1.9, 1}, {-1.9, -1}, {nan, 0}, {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN},
                             {3e9, INT32_MAX}, {-3e9, INT32_MIN}, {2147483647.5, INT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(TruncateToInt32(c[0]), static_cast<int32_t>(c[1])) << c[0];
}

TEST_F(CanvasTest, FillRectEdgesFillsWithTheFillColourAtTheOrigin) {
  CWebCanvas& canvas = Canvas(10, 20);
  // The colour must be set first, because FillRectEdges has no colour argument and uses the one
  // the canvas holds.
  canvas.SetFillColor(0xFF112233u, 0);
  canvas.FillRectEdges(0, 0, 100, 50);
  ASSERT_EQ(Slots(), (std::vector<int>{6}));
  // Only the corner moves by the origin: (0, 0) becomes (10, 20), while 100 and 50 pass unchanged.
  EXPECT_EQ(Values(0), (V{0x332211, 255, kNoPen, 10, 20, 100, 50}));
}

// Two things decide the painter call: whether the fill colour is valid and whether the pen style
// is usable (style 0 is not). Rectangles go to slot 5 for an outline and 6 for a fill, ellipses to
// 11 and 12. The shapes differ when both are unusable: the rectangle still sends its outline, the
// ellipse sends nothing.
TEST_F(CanvasTest, RectanglesAndEllipsesChooseTheirOperationByFillAndPen) {
  struct Case {
    bool ellipse;
    uint32_t fill;
    uint32_t style;
    std::vector<int> slots;
    int64_t penWidth;  // of the filled call: kNoPen when no pen is passed
  };
  const Case cases[] = {
      {false, 0x00FFFFFFu, 0, {5}, 0},       // invalid fill: the outline, though the pen draws nothing
      {true, 0x00FFFFFFu, 0, {}, 0},         // the ellipse draws nothing
      {false, 0xFF00FF00u, 0, {6}, kNoPen},  // valid fill, unusable pen: no pen
      {true, 0xFF00FF00u, 0, {12}, kNoPen},
      {false, 0xFF00FF00u, 1, {6}, 1},  // a usable pen outlines the fill
      {true, 0x00000000u, 1, {11}, 0},  // no fill, usable pen: the outline
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ellipse << " " << std::hex << c.fill << " " << c.style);
    // Asking the fixture for a canvas also starts an empty call log, so each case sees only its
    // own calls.
    CWebCanvas& canvas = Canvas(1, 2);
    if (c.ellipse) {
      canvas.DrawEllipse(3, 4, 5, 6, c.style, 0xFF000000u, 0, c.fill, 0);
    } else {
      canvas.DrawRectangle(3, 4, 5, 6, c.style, 0xFF000000u, 0, c.fill, 0);
    }
    ASSERT_EQ(Slots(), c.slots);
    // Without a logged call there is no entry 0 to read.
    if (c.slots.empty()) continue;
    const V& v = Values(0);
    if (c.slots[0] == 6 || c.slots[0] == 12) {
      // The rectangle's corner is (3, 4) moved by the origin (1, 2), which gives (4, 6). The size
      // stays 5 by 6.
      EXPECT_EQ(v, (V{0x00FF00, 255, c.penWidth, 4, 6, 5, 6}));
    } else {  // outline: pen style, width, colour, opacity, rectangle
      // The first value is the converted pen style, so engine style 0 shows up as 6 and style 1 as
      // 0. The stroke 0xFF000000 is opaque black and arrives as colour 0 with opacity 255.
      EXPECT_EQ(v, (V{c.style == 0 ? 6 : 0, 1, 0, 255, 4, 6, 5, 6}));
    }
  }
}

// The line starts at x and ends at x plus the length, 5 + 20 = 25. Its y moves down by half the
// thickness cut to an integer: thickness 1 adds 0 and y stays 10, thickness 3 adds 1 and y becomes
// 11.
TEST_F(CanvasTest, LinesForTextSitOnTheLineOrBelowItByHalfTheirThickness) {
  CWebCanvas& canvas = Canvas();
  canvas.DrawLineForText(5, 10, 20, 1.0f, 0xFF0000FFu, 0, 0);
  canvas.DrawLineForText(5, 10, 20, 3.0f, 0xFF0000FFu, 0, 0);
  ASSERT_EQ(Slots(), (std::vector<int>{3, 3}));
  EXPECT_EQ(Values(0), (V{0, 1, 0xFF0000, 255, 5, 10, 25, 10}));
  EXPECT_EQ(Values(1), (V{0, 3, 0xFF0000, 255, 5, 11, 25, 11}));
  // Values no integer holds are clamped, not undefined.
  canvas.DrawLine(NAN, INFINITY, -INFINITY, 1e30f, 1, NAN, 0xFF000000u, 0);
  // NaN becomes 0 both as a coordinate and as the pen width. The infinities and 1e30 become the
  // nearest integer limit.
  EXPECT_EQ(Values(2), (V{0, 0, 0, 255, 0, INT32_MAX, INT32_MIN, INT32_MAX}));
}

// The path keeps its own coordinates. A canvas with an origin saves the painter's state, sets a
// translation, draws and restores, while a canvas at the zero origin skips those three calls and
// only draws.
TEST_F(CanvasTest, PathsAreDrawnUnderTheOriginsTranslation) {
  CDrawPath* path = new CDrawPath;
  path->MoveTo(1, 2);
  path->LineTo(3, 4);
  CWebCanvas& moved = Canvas(3, 4);
  moved.DrawPath(path, 0, 1, 1, 0xFF000000u, 0, 0xFF00FF00u, 0);
  ASSERT_EQ(Slots(), (std::vector<int>{22, 41, 40, 39, 23}));
  // The matrix is logged row by row in thousandths, so the origin (3, 4) appears as 3000 and 4000
  // in the third column.
  EXPECT_EQ(Values(1), (V{1000, 0, 3000, 0, 1000, 4000, 0, 0, 1000}));
  EXPECT_EQ(Values(2), (V{0x00FF00, 255, 1, 4}));  // fill colour and alpha, one command of four values
  CWebCanvas& plain = Canvas();
  plain.DrawPath(path, 0, 1, 1, 0xFF000000u, 0, 0xFF00FF00u, 0);
  // The log holds no save, translation or restore here, only the two drawing calls.
  EXPECT_EQ(Slots(), (std::vector<int>{40, 39}));
  // A pen of width 0 and an invalid fill draw nothing; no path neither.
  plain.DrawPath(path, 0, 0, 1, 0xFF000000u, 0, 0x00FF00FFu, 0);
  plain.DrawPath(nullptr, 0, 1, 1, 0xFF000000u, 0, 0xFF00FF00u, 0);
  EXPECT_EQ(Slots(), (std::vector<int>{40, 39}));
  // The canvases took over no ownership of the path, so the test gives back the reference it got
  // from `new`.
  path->Release();
}

// Copies the path's values out of its own storage so that they compare directly with a written
// list.
std::vector<double> ValuesOf(const CDrawPath& path) {
  return std::vector<double>(path.Data().values.begin(), path.Data().values.end());
}
std::vector<uint32_t> CommandsOf(const CDrawPath& path) {
  return std::vector<uint32_t>(path.Data().commands.begin(), path.Data().commands.end());
}

// A path is two parallel lists: command numbers, and a flat run of values that the commands
// consume in order. How many values belong to a command depends on the command, so the two lists
// must grow together.
TEST(DrawPath, CommandsAndTheirValues) {
  CDrawPath* arc = new CDrawPath;
  arc->Arc(0, 0, 5, 0, 1.5f, 1);
  EXPECT_EQ(CommandsOf(*arc), (std::vector<uint32_t>{3}));
  // The 5 is stored twice, once for each direction, and with a last argument of 1 the 1.5 is
  // stored negated. 1.5 is exact in both float and double, so an exact comparison holds.
  EXPECT_EQ(ValuesOf(*arc), (std::vector<double>{0, 0, 5, 5, 0, -1.5}));
  // Starting from -1 shows that the getter really writes its result.
  float x = -1, y = -1;
  arc->GetCurrentPoint(&x, &y);
  EXPECT_EQ(x, 0.0f);  // an arc leaves the current point
  arc->Release();

  CDrawPath* rect = new CDrawPath;
  rect->AddRect(0.9f, 0.9f, 10.5f, 5.5f);
  EXPECT_EQ(CommandsOf(*rect), (std::vector<uint32_t>{6}));
  // The 4 counts the corners that follow. Each argument is cut to an integer on its own, so the
  // far corner is at 0 + 10 = 10. Adding 0.9 and 10.5 first would have given 11.
  EXPECT_EQ(ValuesOf(*rect), (std::vector<double>{4, 0, 0, 10, 0, 10, 5, 0, 5}));
  rect->Release();

  CDrawPath* line = new CDrawPath;
  // A move only remembers the point and adds no command. The line that follows writes the
  // remembered point as its start, which is why one command 2 carries the four values 1, 2, 3, 4.
  line->MoveTo(1, 2);
  EXPECT_EQ(line->IsEmpty(), 1u);
  line->LineTo(3, 4);
  EXPECT_EQ(line->IsEmpty(), 0u);
  EXPECT_EQ(CommandsOf(*line), (std::vector<uint32_t>{2}));
  EXPECT_EQ(ValuesOf(*line), (std::vector<double>{1, 2, 3, 4}));
  line->BezierTo(5, 6, 7, 8, 9, 10);
  line->Close();
  EXPECT_EQ(CommandsOf(*line), (std::vector<uint32_t>{2, 4, 1}));
  // The curve repeats the current point (3, 4) before its three own points, so it adds eight
  // values. Closing adds command 1 and no values.
  EXPECT_EQ(ValuesOf(*line), (std::vector<double>{1, 2, 3, 4, 3, 4, 5, 6, 7, 8, 9, 10}));
  line->GetCurrentPoint(&x, &y);
  // Closing leaves the current point at the end of the curve and does not take it back to (1, 2).
  EXPECT_EQ(x, 9.0f);
  EXPECT_EQ(y, 10.0f);
  EXPECT_EQ(line->GetVersion(), 1u);
  line->Release();
}

// Colours and opacity live in the canvas, and setting them sends nothing to the painter. Save and
// Restore therefore do two jobs: they keep these values on the canvas's own stack and pass the
// call on to the painter as slots 22 and 23.
TEST_F(CanvasTest, SaveAndRestoreKeepTheColours) {
  CWebCanvas& canvas = Canvas();
  canvas.Save();
  canvas.SetFillColor(0xFF112233u, 0);
  canvas.SetStrokeColor(0xFF445566u, 0);
  canvas.SetOpacity(0.5f);
  canvas.Restore();
  EXPECT_EQ(canvas.FillColor(), 0u);
  EXPECT_EQ(canvas.StrokeColor(), 0u);
  EXPECT_EQ(canvas.Opacity(), 1.0f);
  EXPECT_EQ(Slots(), (std::vector<int>{22, 23}));
  painter_->ClearCalls();
  canvas.SetFillColor(0xFF112233u, 0);
  canvas.Restore();  // empty stack: the painter's restore only
  EXPECT_EQ(Slots(), (std::vector<int>{23}));
  // With nothing saved, the colour set just before must survive the restore.
  EXPECT_EQ(canvas.FillColor(), 0x332211u);
}

// The setters filter what they get, some by clamping and some by ignoring the call, so a getter
// need not answer what was last set.
TEST(StrokeStyle, FieldsKeepOnlyWhatTheyAllow) {
  CStrokeStyle style;
  EXPECT_EQ(style.GetKind(), 1u);
  EXPECT_EQ(style.GetStyle(), 2u);
  style.SetCount(5);
  style.SetSizes(0, 70000);
  // Sizes are held between 1 and 65535, so 0 becomes 1 and 70000 becomes 65535. Setting them also
  // puts the count back to 0, although SetCount(5) came before.
  EXPECT_EQ(style.GetFirstSize(), 1);
  EXPECT_EQ(style.GetSecondSize(), 65535);
  EXPECT_EQ(style.GetCount(), 0);
  uint32_t color = 0;
  style.SetColor(0xFBADC0DEu);
  style.SetColor(0xFF000000u);
  style.GetColor(&color);
  // Neither of the two colours given so far is taken, and the getter still answers 0x00FF00FF. An
  // ordinary colour such as 0x123456 is kept.
  EXPECT_EQ(color, 0x00FF00FFu);
  style.SetColor(0x123456u);
  style.GetColor(&color);
  EXPECT_EQ(color, 0x123456u);
  style.SetStyle(7);
  // Style 7 is refused and the earlier style 2 stays, whereas 5 is accepted.
  EXPECT_EQ(style.GetStyle(), 2u);
  style.SetStyle(5);
  EXPECT_EQ(style.GetStyle(), 5u);
  style.SetScale(1, 1);
  // A scale of 1 by 1 does not count as scaled. It is enough for one factor to differ.
  EXPECT_EQ(style.ScaledFlag(), 0u);
  style.SetScale(2, 1);
  EXPECT_EQ(style.ScaledFlag(), 1u);
  // Pairs of count given and count kept. The kept value is one less and at least 0: 5 gives 4,
  // while 1 and 0 both give 0. INT32_MIN must not be decremented, since that would overflow.
  const int32_t counts[][2] = {{5, 4}, {0, 0}, {1, 0}, {INT32_MIN, 0}, {INT32_MAX, INT32_MAX - 1}};
  for (const auto& c : counts) {
    style.SetCount(c[0]);
    EXPECT_EQ(style.GetCount(), c[1]) << c[0];
  }
  // The answer depends on more than the low part: 1 gives 0 but 0x10001 gives 1. For 4 the added
  // high bit changes nothing.
  const uint32_t kinds[][2] = {{4, 0}, {1, 0}, {0x10001, 1}, {2, 1}, {0x10004, 0}};
  for (const auto& k : kinds) {
    style.SetKind(k[0]);
    EXPECT_EQ(style.KindQuery(), k[1]) << k[0];
  }
  EXPECT_EQ(style.Self(), &style);
  EXPECT_EQ(style.Operation2(), 0u);
  EXPECT_EQ(style.GetValue5(), 10);
  EXPECT_EQ(style.GetValue6(), 1);
}

// Release counts its calls and deletes nothing, so the object can live on the stack and be read
// after the style is gone.
struct CountedObject : IOwnedObject {
  void Operation0() override {}
  uint32_t Release() override { return ++releases; }
  uint32_t releases = 0;
};

TEST(StrokeStyle, AnOwnedObjectIsReleasedOnceWhenMarkedSo) {
  // Declared outside the inner block because the styles may call Release from their destructors.
  // The block's end destroys both styles before the counts are read.
  CountedObject owned, kept;
  {
    CStrokeStyle style;
    style.SetOwned(-1, &owned);
    CStrokeStyle other;
    other.SetOwned(0, &kept);
  }
  EXPECT_EQ(owned.releases, 1u);
  EXPECT_EQ(kept.releases, 0u);
}

// Notes, with each announcement, how many painter calls had been logged by then. That number is
// what proves the order of announcing and drawing.
class RecordingSink : public hostabi::IImageSink {
 public:
  explicit RecordingSink(hoststub::StubPainter* painter) : painter_(painter) {}
  uint32_t AddRef() override { return ++refs; }
  uint32_t Release() override { return --refs; }
  void SetPendingImage(hostabi::IHostImage* image, const char16_t* address) override {
    told.push_back({image, address, painter_->Calls().size()});
  }
  struct Told {
    hostabi::IHostImage* image;
    // A copy of the text, so that it can be read after the announcing call has returned.
    std::u16string address;
    size_t callsBefore;
  };
  std::vector<Told> told;
  // Starts at 0, unlike a real object's count, so the value is exactly the number of references
  // the canvas holds.
  uint32_t refs = 0;

 private:
  hoststub::StubPainter* painter_;
};

TEST_F(CanvasTest, ImagesAreAnnouncedToTheSinkBeforeTheyAreDrawn) {
  RecordingSink sink(painter_);
  hostabi::IHostImage* image = modules_.Painter().NewImage(0, 1, 0);
  CHostImage* holder = new CHostImage(image, u"a.png");
  CWebCanvas& canvas = Canvas(3, 4, &sink);
  EXPECT_EQ(sink.refs, 1u);
  canvas.DrawImage(holder, 10, 20, 30, 40, 1.5f, 2.5f, 5.9f, 6.9f, 0, 0, 0, 0);
  ASSERT_EQ(sink.told.size(), 1u);
  EXPECT_EQ(sink.told[0].image, image);
  EXPECT_EQ(sink.told[0].address, u"a.png");
  EXPECT_EQ(sink.told[0].callsBefore, 0u);
  ASSERT_EQ(Slots(), (std::vector<int>{34}));
  // The part of the image comes first, cut to integers: 1.5, 2.5, 5.9, 6.9 become 1, 2, 5, 6. The
  // target follows, with its corner moved by the origin to (13, 24).
  EXPECT_EQ(Values(0), (V{1, 2, 5, 6, 13, 24, 30, 40}));
  canvas.DrawImageScaled(holder, 0, 0, 1, 1, 0, 0, 1, 1, 2.0, 2.0, 0, 0, 0);
  canvas.DrawImage(nullptr, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0);
  // The scaled variant ends in the same painter slot, and the call without a holder adds nothing.
  EXPECT_EQ(Slots(), (std::vector<int>{34, 34}));
  CHostImage* empty = new CHostImage(nullptr, nullptr);
  canvas.DrawImage(empty, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0);
  EXPECT_EQ(Slots(), (std::vector<int>{34, 34}));
  // A holder made with a null name answers an empty string, so callers may build a string from it
  // without a check.
  EXPECT_EQ(std::u16string(empty->Name()), u"");
  // The canvas must go while the sink on this stack is still alive, because it gives back its
  // reference to the sink. Clearing `canvas_` keeps the fixture from holding a released canvas.
  canvas_->Release();
  canvas_ = nullptr;
  EXPECT_EQ(sink.refs, 0u);
  empty->Release();
  holder->Release();
  image->Release();
}

TEST_F(CanvasTest, TheOtherCallsAtAnOrigin) {
  hostabi::IHostFont* font = modules_.Painter().NewFont();
  CPainterHandle* withFont = new CPainterHandle(font);
  CPainterHandle* withoutFont = new CPainterHandle(nullptr);
  CDrawPath* path = new CDrawPath;
  const int32_t advances[2] = {4, 5};
  // Three points as x and y pairs. Each is cut toward zero and moved by the origin (3, 4): 30.9
  // becomes 33 and -4.9 becomes 0, where rounding down would have given -1.
  const double points[] = {1.5, 2.5, 10, 20, 30.9, -4.9};
  struct Case {
    const char* what;
    std::function<void(CWebCanvas&)> call;
    std::vector<int> slots;
    V values;  // of the first call
  };
  // For polygons the log starts with the pen colour and the fill colour, -1 for one that is
  // missing, then the point count. The count of 1000001 has to be refused before any point is
  // read, since the array holds three. FillRectangle differs from DrawRectangle: a fill without
  // alpha is still sent, as 0xFF000000 with opacity 255. The half-transparent fill keeps its alpha
  // 0x80 as a separate value.
  const std::vector<Case> cases = {
      {"text", [&](CWebCanvas& c) { c.DrawText(withFont, 7, 0, advances, 2, 10, 20, u"ab", 2); }, {63},
       V{13, 24, 0, 2, 2, 0}},
      {"text without a holder", [&](CWebCanvas& c) { c.DrawText(nullptr, 7, 0, advances, 2, 10, 20, u"ab", 2); }, {}, {}},
      {"text without a font", [&](CWebCanvas& c) { c.DrawText(withoutFont, 7, 0, advances, 2, 1, 2, u"ab", 2); }, {}, {}},
      {"filled polygon", [&](CWebCanvas& c) { c.DrawPolygon(3, points, 0, 1, 0xFF0000FFu, 0, 0xFF00FF00u, 0); }, {9},
       V{0xFF0000, 0x00FF00, 3, 4, 6, 13, 24, 33, 0}},
      {"filled polygon, pen unusable",
       [&](CWebCanvas& c) { c.DrawPolygon(3, points, 0, 0, 0xFF0000FFu, 0, 0xFF00FF00u, 0); }, {9},
       V{-1, 0x00FF00, 3, 4, 6, 13, 24, 33, 0}},
      {"outline only", [&](CWebCanvas& c) { c.DrawPolygon(3, points, 0, 1, 0xFF0000FFu, 0, 0, 0); }, {8},
       V{0xFF0000, -1, 3, 4, 6, 13, 24, 33, 0}},
      {"neither", [&](CWebCanvas& c) { c.DrawPolygon(3, points, 0, 0, 0xFF0000FFu, 0, 0, 0); }, {}, {}},
      {"no points", [&](CWebCanvas& c) { c.DrawPolygon(0, points, 0, 1, 0xFF0000FFu, 0, 0xFF00FF00u, 0); }, {}, {}},
      {"too many points",
       [&](CWebCanvas& c) { c.DrawPolygon(1000001, points, 0, 1, 0xFF0000FFu, 0, 0xFF00FF00u, 0); }, {}, {}},
      {"half-transparent fill", [&](CWebCanvas& c) { c.FillRectangle(1, 2, 5, 6, 0x80FF0000u, 0); }, {6},
       V{0x0000FF, 0x80, kNoPen, 4, 6, 5, 6}},
      {"fill without alpha", [&](CWebCanvas& c) { c.FillRectangle(1, 2, 5, 6, 0x00FF0000u, 0); }, {6},
       V{0xFF000000, 255, kNoPen, 4, 6, 5, 6}},
      {"clip", [&](CWebCanvas& c) { c.Clip(1, 2, 5, 6); }, {19}, V{4, 6, 5, 6, 0}},
      {"path applied", [&](CWebCanvas& c) { c.ApplyPath(path, 0); }, {62}, V{0, 0, 0}},
      {"no path", [&](CWebCanvas& c) { c.ApplyPath(nullptr, 0); }, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CWebCanvas& canvas = Canvas(3, 4);
    c.call(canvas);
    ASSERT_EQ(Slots(), c.slots);
    if (!c.slots.empty()) {
      EXPECT_EQ(Values(0), c.values);
    }
  }
  path->Release();
  withoutFont->Release();
  withFont->Release();
  font->Release();
}

TEST_F(CanvasTest, TheNativeHandleIsAskedOnceAndHandedBackOnce) {
  HDC dc = CreateCompatibleDC(nullptr);
  auto* painter = static_cast<hoststub::StubPainter*>(modules_.Painter().CreatePainterForDC(dc, 0));
  // Built directly and not through the fixture, because this canvas needs the painter made for the
  // device context above.
  CWebCanvas* canvas = new CWebCanvas(painter, nullptr, 0, 0);
  EXPECT_EQ(canvas->GetNativeHandle(), dc);
  EXPECT_EQ(canvas->GetNativeHandle(), dc);
  // Two requests leave one handle outstanding, so the canvas keeps the first answer. Its release
  // must hand that handle back, or the count would not return to 0.
  EXPECT_EQ(painter->Device().OutstandingDCs(), 1);
  size_t asked = 0;
  for (const hoststub::PainterCall& call : painter->Calls()) asked += call.slot == 25;
  EXPECT_EQ(asked, 1u);
  canvas->Release();
  EXPECT_EQ(painter->Device().OutstandingDCs(), 0);
  // A painter without device information gives handle 0 and nothing back.
  painter->AnswerNoDeviceInformation();
  painter->ClearCalls();
  canvas = new CWebCanvas(painter, nullptr, 0, 0);
  EXPECT_EQ(canvas->GetNativeHandle(), nullptr);
  canvas->Release();
  // The single call is the request for device information. A failed request must not be followed
  // by handing anything back.
  EXPECT_EQ(painter->Calls().size(), 1u);
  // The count reaches 0 only if both canvases returned the references they took on the painter.
  EXPECT_EQ(painter->Release(), 0u);
  DeleteDC(dc);
}

TEST_F(CanvasTest, ACanvasOfOneCallIsNotDestroyedByItsRelease) {
  // The last argument turns off destruction at count 0. The count still runs as usual, 1 to 2 and
  // back to 0, but the object stays until Destroy is called.
  CWebCanvas* canvas = new CWebCanvas(painter_, nullptr, 0, 0, false);
  canvas->AddRef();
  EXPECT_EQ(canvas->Release(), 1u);
  EXPECT_EQ(canvas->Release(), 0u);
  EXPECT_EQ(canvas->GetVersion(), 8u);  // still there
  canvas->Destroy();
}

}  // namespace
}  // namespace vl::test
