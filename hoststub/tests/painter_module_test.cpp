// The painting module's stand-in: its operations by slot number, painters
// over device contexts and image surfaces that really paint, their device
// objects and logs, and the component's two painter functions over it.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "foundation/host_services.h"
#include "host/host_painter.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_painter.h"
#include "hoststub/services/raw_slot_call.h"

namespace vl::hoststub {
namespace {

class PainterModule : public ::testing::Test {
 protected:
  void SetUp() override {
    // The live counts are kept as a baseline, so objects that existed before the test are not held
    // against it.
    dcsBefore_ = LiveDeviceContexts();
    bitmapsBefore_ = LiveBitmaps();
    modules_.RegisterOn(manager_);
    gHostModuleManager.store(&manager_);
  }
  void TearDown() override {
    // Cleared before the fixture is destroyed, or the global would point to a dead manager.
    gHostModuleManager.store(nullptr);
    EXPECT_EQ(LiveDeviceContexts(), dcsBefore_);
    EXPECT_EQ(LiveBitmaps(), bitmapsBefore_);
  }
  // A memory DC with a white w x h bitmap selected.
  HDC NewDC(int w, int h) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    SelectObject(dc, bitmap);
    const RECT all{0, 0, w, h};
    // Tests compare untouched pixels with white, so the bitmap is painted before use.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return dc;
  }
  void FreeDC(HDC dc) {
    // The bitmap is read from the DC while the DC still exists, and deleted after it, because GDI
    // does not delete a bitmap that is still selected.
    HBITMAP bitmap = dc->bitmap;
    DeleteDC(dc);
    DeleteObject(bitmap);
  }

  StubModuleManager manager_;
  StandardModules modules_;
  int64_t dcsBefore_ = 0;
  int64_t bitmapsBefore_ = 0;
};

TEST_F(PainterModule, ModuleOperationsByTheirSlotNumbers) {
  void* module = manager_.GetModule(47, 61, "Quorvel", nullptr);
  // GetModule gives an untyped pointer, so it has to be the address of the interface itself: the
  // raw calls below count slots from there.
  ASSERT_EQ(module, static_cast<hostabi::IHostPainterModule*>(&modules_.Painter()));
  HDC dc = NewDC(4, 4);
  const hostabi::PainterSizeRecord size{1, 1, 0, 0};
  // Calling by number ties the test to the interface's layout: an operation that moved to another
  // slot would be missed here, though calls by name would still compile.
  auto* forDc = CallSlot<hostabi::IHostPainter*>(module, 7, dc, 0u);
  auto* forTwo = CallSlot<hostabi::IHostPainter*>(module, 23, dc, dc, 0u);
  auto* forSize = CallSlot<hostabi::IHostPainter*>(module, 9, &size, 3u, 0u);
  auto* image = CallSlot<hostabi::IHostImage*>(module, 20, 0u, 1u, 0u);
  auto* font = CallSlot<hostabi::IHostFont*>(module, 27);
  CallSlot<void>(module, 6);
  for (void* object : std::vector<void*>{forDc, forTwo, forSize, image, font}) {
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(CallSlot<uint32_t>(object, 1), 0u);  // slot 1 releases the only reference
  }
  // The log is in call order, not slot order, and releasing the objects adds nothing to it.
  EXPECT_EQ(modules_.Painter().Operations(), (std::vector<int>{7, 23, 9, 20, 27, 6}));
  FreeDC(dc);
}

TEST_F(PainterModule, PainterSlotsTheComponentNamesAreWhereTheHostHasThem) {
  const hostabi::PainterSizeRecord size{8, 8, 0, 0};
  auto* painter = static_cast<StubPainter*>(modules_.Painter().CreatePainterForSize(&size, 0, 0));
  const hostabi::PenRecord pen{56, 0, 1, 0x0000FF, 0, 255, {}, 0, 2, 10.0, {}, 0};
  const hostabi::BrushRecord brush{nullptr, 24, 0, 6, 0x00FF00, 255};
  const hostabi::PainterRect rect{1, 1, 3, 3};
  const POINT points[2] = {{0, 0}, {4, 4}};
  COLORREF color = 0x123456;
  CallSlot<void>(painter, 3, &pen, POINT{0, 0}, POINT{4, 0});
  CallSlot<void>(painter, 5, &pen, &rect);
  // A bare nullptr would be deduced as std::nullptr_t, so the absent pen is cast to the pointer
  // type the slot takes.
  CallSlot<void>(painter, 6, &brush, static_cast<const hostabi::PenRecord*>(nullptr), &rect);
  CallSlot<void>(painter, 8, &pen, points, 2);
  CallSlot<void>(painter, 9, &brush, &pen, points, 2);
  CallSlot<void>(painter, 11, &pen, &rect);
  CallSlot<void>(painter, 12, &brush, &pen, &rect);
  CallSlot<void>(painter, 19, &rect, 0u);
  CallSlot<void>(painter, 22);
  CallSlot<void>(painter, 23);
  EXPECT_EQ(CallSlot<COLORREF>(painter, 49, &color), 0x123456u);
  auto* info = CallSlot<hostabi::IHostDeviceInformation*>(painter, 25);
  ASSERT_NE(info, nullptr);
  info->Release();
  std::vector<int> slots;
  // Only the painter's own slots are logged, in call order: releasing the device information
  // leaves no entry, and 49 comes before 25.
  for (const PainterCall& call : painter->Calls()) slots.push_back(call.slot);
  EXPECT_EQ(slots, (std::vector<int>{3, 5, 6, 8, 9, 11, 12, 19, 22, 23, 49, 25}));
  // The log holds the records' numbers: slot 6 brush colour, opacity, no pen, rectangle.
  EXPECT_EQ(painter->Calls()[2].values, (std::vector<int64_t>{0x00FF00, 255, -1, 1, 1, 3, 3}));
  painter->Release();
}

TEST_F(PainterModule, FillingARectangleChangesOnlyThePixelsInsideIt) {
  HDC dc = NewDC(10, 8);
  hostabi::IHostPainter* painter = modules_.Painter().CreatePainterForDC(dc, 0);
  const hostabi::BrushRecord brush{nullptr, 24, 0, 6, RGB(255, 0, 0), 255};
  const hostabi::PainterRect rect{2, 3, 4, 2};
  painter->FillRectangle(&brush, nullptr, &rect);
  // Fetched once but read again after later fills, so bits has to show the DC's own pixels and not
  // a copy.
  GdiPixels pixels = DeviceContextPixels(dc);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 10; ++x) {
      // The rectangle is left 2, top 3, width 4, height 2, so it covers columns 2 to 5 and rows 3
      // to 4; the far edges are excluded.
      const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
      // RGB(255, 0, 0) is 0x0000FF as a COLORREF, but the bitmap keeps red in the high colour
      // byte, hence 0xFF0000. The mask drops the unused top byte.
      EXPECT_EQ(pixels.bits[y * pixels.stride + x] & 0xFFFFFF, inside ? 0xFF0000u : 0xFFFFFFu) << x << "," << y;
    }
  }
  // A brush of opacity 0 or without colour paints nothing.
  const hostabi::BrushRecord none{nullptr, 24, 0, 6, 0xFF000000u, 255};
  const hostabi::BrushRecord clear{nullptr, 24, 0, 6, RGB(0, 0, 255), 0};
  const hostabi::PainterRect all{0, 0, 10, 8};
  painter->FillRectangle(&none, nullptr, &all);
  painter->FillRectangle(&clear, nullptr, &all);
  // Both fills cover the whole surface, and the red rectangle never reached pixel 0, so white here
  // shows that neither painted.
  EXPECT_EQ(pixels.bits[0] & 0xFFFFFF, 0xFFFFFFu);
  // A clip limits what follows until the state is restored.
  painter->Save();
  const hostabi::PainterRect clip{0, 0, 1, 1};
  painter->Clip(&clip, 0);
  const hostabi::BrushRecord blue{nullptr, 24, 0, 6, RGB(0, 0, 255), 255};
  painter->FillRectangle(&blue, nullptr, &all);
  painter->Restore();
  // The blue fill asks for the whole surface but the clip is one pixel, so pixel 0 turns blue and
  // its neighbour stays white.
  EXPECT_EQ(pixels.bits[0] & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(pixels.bits[1] & 0xFFFFFF, 0xFFFFFFu);
  painter->Release();
  FreeDC(dc);
}

TEST_F(PainterModule, DeviceObjectsAnswerTheTechnologyAndLendTheDC) {
  HDC printer = CreateDeviceMemoryDC(DT_RASPRINTER, 600, 600);
  HDC memory = CreateCompatibleDC(nullptr);
  struct Case {
    HDC dc, second;
    int32_t technology;
  };
  // In the third case the two DCs differ in technology: the answer comes from the second, the
  // printer, while GetDC still lends the first.
  for (const Case& c : {Case{memory, nullptr, DT_RASDISPLAY}, Case{printer, nullptr, DT_RASPRINTER},
                        Case{memory, printer, DT_RASPRINTER}}) {
    hostabi::PainterDeviceRecord record{c.dc, c.second, {}, 0};
    hostabi::IHostPainter* painter = CreatePainterForDC(&record, nullptr);
    ASSERT_NE(painter, nullptr);
    hostabi::IHostDeviceInformation* info = painter->DeviceInformation();
    hostabi::IHostDevice* device = info->Device();
    EXPECT_EQ(device->Technology(), c.technology);
    EXPECT_EQ(device->GetDC(), c.dc);
    device->ReleaseDC(c.dc);
    // A lent DC counts as outstanding until ReleaseDC gives it back.
    EXPECT_EQ(static_cast<StubPainter*>(painter)->Device().OutstandingDCs(), 0);
    info->Release();
    // An answer of 0 means that nothing obtained from the painter still holds a reference to it.
    EXPECT_EQ(painter->Release(), 0u);
  }
  DeleteDC(memory);
  DeleteDC(printer);
}

TEST_F(PainterModule, CreatePainterForDCChoosesTheModuleOperation) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  struct Case {
    HDC secondDc;
    int operation;
  };
  // A second DC equal to the first counts as no second DC: the pair (first, first) takes operation
  // 7, like null, and only a different one takes 23.
  for (const Case& c : {Case{nullptr, 7}, Case{second, 23}, Case{first, 7}}) {
    // Without this each case would also see the operations of the cases before it.
    modules_.Painter().ClearOperations();
    hostabi::PainterDeviceRecord record{first, c.secondDc, {}, 0};
    hostabi::IHostPainter* painter = CreatePainterForDC(&record, nullptr);
    ASSERT_NE(painter, nullptr);
    // Operation 6 follows the creating operation on every path checked here, also when the painter
    // is made from a size.
    EXPECT_EQ(modules_.Painter().Operations(), (std::vector<int>{c.operation, 6}));
    painter->Release();
  }
  const hostabi::PainterSizeRecord size{1, 1, 0, 0};
  modules_.Painter().ClearOperations();
  hostabi::IHostPainter* measuring = CreateHostPainter(&size, 3, 0, nullptr);
  ASSERT_NE(measuring, nullptr);
  EXPECT_EQ(modules_.Painter().Operations(), (std::vector<int>{9, 6}));
  measuring->Release();
  // Without the module there is no painter; the request names it.
  StandardModules::RemoveFrom(manager_);
  hostabi::PainterDeviceRecord record{first, nullptr, {}, 0};
  // Only the address of this variable matters; it is looked for in the recorded request.
  int errorContext = 0;
  EXPECT_EQ(CreatePainterForDC(&record, &errorContext), nullptr);
  EXPECT_EQ(CreateHostPainter(&size, 0, 0, nullptr), nullptr);
  // Each of the two failed calls left one request. The last belongs to CreateHostPainter, which
  // passed a null context, so the one before it is the request of CreatePainterForDC.
  const ModuleRequest last = manager_.ModuleRequests()[manager_.ModuleRequests().size() - 2];
  EXPECT_EQ(last.name, "Quorvel");
  EXPECT_EQ(last.first, 47u);
  EXPECT_EQ(last.second, 61u);
  EXPECT_EQ(last.errorContext, &errorContext);
  DeleteDC(second);
  DeleteDC(first);
}

TEST_F(PainterModule, PointCountsOutsideTheLimitsDrawNothing) {
  HDC dc = NewDC(4, 4);
  hostabi::IHostPainter* painter = modules_.Painter().CreatePainterForDC(dc, 0);
  const hostabi::PenRecord pen{56, 0, 1, 0, 0, 255, {}, 0, 2, 10.0, {}, 0};
  const hostabi::BrushRecord brush{nullptr, 24, 0, 6, 0, 255};
  const POINT points[3] = {{0, 0}, {3, 0}, {3, 3}};
  // 1000001 is far more than the three points in the array, so the count has to be refused before
  // any point is read.
  for (int32_t count : {0, -1, 1000001}) {
    painter->Polyline(&pen, points, count);
    painter->Polygon(&brush, &pen, points, count);
  }
  GdiPixels pixels = DeviceContextPixels(dc);
  // The 4 x 4 bitmap is read as 16 pixels in a row, without gaps between its lines.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(pixels.bits[i] & 0xFFFFFF, 0xFFFFFFu);
  // The same points with their true count do paint, so the white surface above was due to the
  // counts and not to the brush or pen.
  painter->Polygon(&brush, &pen, points, 3);
  EXPECT_EQ(pixels.bits[1 * 4 + 2] & 0xFFFFFF, 0u);  // inside the triangle
  painter->Release();
  FreeDC(dc);
}

TEST_F(PainterModule, TextDrawnWithTheRecordLandsInItsRectangle) {
  SetFontMetricsMode(FontMetricsMode::kReal);
  HDC dc = NewDC(60, 30);
  hostabi::IHostPainter* painter = modules_.Painter().CreatePainterForDC(dc, 0);
  hostabi::IHostFont* font = painter->CreateFont();
  LOGFONTW lf{};
  lf.lfHeight = -16;
  lf.lfWeight = 400;
  std::u16string face = u"Arial";
  // The terminating zero is not copied; lf was zeroed, so the name still ends properly.
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  font->SetLogFont(&lf);
  hostabi::TextDrawRecord record{};
  record.size = hostabi::kTextDrawRecordSize;
  record.rect = RECT{10, 5, 40, 25};
  record.color = RGB(0, 0, 0);
  record.quality = 0xFF;
  record.background = 0xFF000000u;
  EXPECT_EQ(painter->DrawTextRecord(font, u"Hello", 5, &record), 1u);
  GdiPixels pixels = DeviceContextPixels(dc);
  int inside = 0, outside = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      // Black text on white makes one colour byte enough, and faint edge pixels of 128 or more are
      // not counted.
      const bool dark = (pixels.bits[y * 60 + x] & 0xFF) < 128;
      const bool in = x >= 10 && x < 40 && y >= 5 && y < 25;
      (in ? inside : outside) += dark ? 1 : 0;
    }
  // The record's rectangle is 30 x 20. The bound is loose because the number of dark pixels
  // depends on the face, while outside it not one is allowed.
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  font->Release();
  painter->Release();
  // The metrics mode is not part of the fixture and TearDown leaves it alone, so the test has to
  // unset it.
  UnsetFontMetricsMode();
  FreeDC(dc);
}

}  // namespace
}  // namespace vl::hoststub

namespace vl::hoststub {
namespace {

// Layouts on different threads each paint with their own painters and
// fonts; the module, the faces and fontconfig are shared.
TEST_F(PainterModule, ThreadPaintersAndFontsOnSeveralThreads) {
  SetFontMetricsMode(FontMetricsMode::kReal);
  std::vector<std::thread> threads;
  std::vector<int32_t> widths(4, -1);
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it. widths is captured by reference
    // and needs no lock: each thread writes only its own element, and it is read after the joins.
    threads.emplace_back([this, t, &widths] {
      const hostabi::PainterSizeRecord size{40, 20, 0, 0};
      hostabi::IHostPainter* painter = modules_.Painter().CreatePainterForSize(&size, 0, 0);
      hostabi::IHostFont* font = modules_.Painter().NewFont();
      LOGFONTW lf{};
      lf.lfHeight = -16;
      // Threads 0 and 2 use one face, 1 and 3 the other, so each result has a twin to be compared
      // with.
      const std::u16string face = t % 2 ? u"Times New Roman" : u"Arial";
      std::copy(face.begin(), face.end(), lf.lfFaceName);
      font->SetLogFont(&lf);
      SIZE extent{};
      // The last of the seven characters is one that Liberation Sans lacks, so measuring also goes
      // through the search for a fallback face. Repeating it gives the threads more chance to
      // overlap.
      for (int i = 0; i < 20; ++i) painter->TextExtent(font, u"Hello \u65e5", 7, &extent);
      hostabi::TextRunRecord run{nullptr, hostabi::kTextRunRecordSize, 0, 0, nullptr, 0, u"Hi", 2, 0};
      painter->DrawTextRun(font, &run, POINT{1, 15}, 0);
      widths[t] = extent.cx;
      font->Release();
      painter->Release();
    });
  }
  // All threads are joined before the mode is unset, as they measure under it until they end.
  for (std::thread& thread : threads) thread.join();
  UnsetFontMetricsMode();
  // The elements start at -1, so equality alone would also hold if nothing had been measured.
  EXPECT_GT(widths[0], 0);
  EXPECT_EQ(widths[0], widths[2]);
  EXPECT_EQ(widths[1], widths[3]);
}

}  // namespace
}  // namespace vl::hoststub
