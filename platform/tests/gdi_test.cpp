/*
 * Tests a small in-memory version of the Windows drawing calls: device contexts, bitmaps, brushes
 * and colours. A bitmap is selected into a memory context, painted through it, taken out again and
 * read back as raw bytes. The rules on who holds a bitmap matter throughout, because a selected
 * bitmap can be neither deleted nor selected elsewhere. The fixture compares the counts of live
 * contexts and bitmaps before and after each test, so a test must release whatever it creates.
 */
#include "platform/gdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vl {
namespace {

class Gdi : public ::testing::Test {
 protected:
  void SetUp() override {
    dcsBefore_ = LiveDeviceContexts();
    bitmapsBefore_ = LiveBitmaps();
  }
  void TearDown() override {
    // The resolution is shared by all tests, so it goes back to the default, which -1 selects,
    // even after a test that set it to 0.
    SetScreenResolution(-1);
    EXPECT_EQ(LiveDeviceContexts(), dcsBefore_) << "a device context was left alive";
    EXPECT_EQ(LiveBitmaps(), bitmapsBefore_) << "a bitmap was left alive";
  }

 private:
  int64_t dcsBefore_ = 0;
  int64_t bitmapsBefore_ = 0;
};

TEST_F(Gdi, ScreenAnswersItsResolutionOrIsAbsent) {
  SetScreenResolution(-1);
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), kDefaultScreenDpi);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), kDefaultScreenDpi);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), kScreenWidth);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

  SetScreenResolution(120);
  screen = GetDC(GetDesktopWindow());
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 120);
  HDC memory = CreateCompatibleDC(screen);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSY), 120);
  EXPECT_EQ(DeleteDC(memory), 1);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

  // Zero means that there is no screen: GetDC then gives null, while memory contexts fall back to
  // the default resolution.
  SetScreenResolution(0);
  EXPECT_EQ(GetDC(nullptr), nullptr);
  EXPECT_EQ(ScreenResolution(), 0);
  // A memory DC can still be had without a screen.
  memory = CreateCompatibleDC(nullptr);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), kDefaultScreenDpi);
  EXPECT_EQ(DeleteDC(memory), 1);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 0);
}

TEST_F(Gdi, PaintedPixelsComeBackThroughGetDIBits) {
  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 3, 2);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  ASSERT_NE(previous, nullptr);
  const RECT all{0, 0, 3, 2};
  EXPECT_EQ(FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))), 1);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // Clipped to the bitmap, this rectangle covers just the pixel at column 0, row 0.
  const RECT topLeft{-5, -5, 1, 1};  // clipped
  EXPECT_EQ(FillRect(memory, &topLeft, red), 1);
  // A painter reaches the pixels through the DC.
  GdiPixels pixels = DeviceContextPixels(memory);
  ASSERT_NE(pixels.bits, nullptr);
  EXPECT_EQ(pixels.width, 3);
  EXPECT_EQ(pixels.height, 2);
  // The stride counts pixels, not bytes, and row 0 is the top, so this is row 1, column 2.
  pixels.bits[pixels.stride * 1 + 2] = ColorToPixel(RGB(0, 0, 255));  // bottom right: blue
  // SelectObject hands back the object it replaces. Putting the previous one back frees the bitmap
  // from the context, so it outlives DeleteDC and can be deleted at the end.
  EXPECT_EQ(SelectObject(memory, previous), bitmap);
  EXPECT_EQ(DeleteDC(memory), 1);

  BITMAP record{};
  EXPECT_EQ(GetObjectW(bitmap, sizeof record, &record), static_cast<int>(sizeof record));
  EXPECT_EQ(record.bmWidth, 3);
  EXPECT_EQ(record.bmHeight, 2);
  EXPECT_EQ(record.bmPlanes, 1);
  EXPECT_EQ(record.bmBitsPixel, 32);

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer the call just fills in the header: 3 pixels of 4 bytes in 2 rows make 24 bytes.
  // The later calls reuse that header.
  EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, nullptr, &info, DIB_RGB_COLORS), 2);
  EXPECT_EQ(info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);

  // Bottom-up 32 bits: the bottom row first, bytes blue, green, red, 0.
  std::vector<uint8_t> bits(24, 0xAA);
  EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
  const std::vector<uint8_t> expected32 = {
      255, 255, 255, 0, 255, 255, 255, 0, 255, 0, 0, 0,   // bottom row: white, white, blue
      0, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0};  // top row: red, white, white
  EXPECT_EQ(bits, expected32);

  // Top-down 24 bits with padded rows.
  info.bmiHeader.biBitCount = 24;
  // A negative height asks for rows from the top down.
  info.bmiHeader.biHeight = -2;
  std::vector<uint8_t> bits24(24, 0xAA);
  // Five rows are asked for from row 1 on, but one is left, so the answer is 1. Its three pixels
  // take 9 bytes and are padded with zeros to 12, since rows end on a multiple of four.
  EXPECT_EQ(GetDIBits(nullptr, bitmap, 1, 5, bits24.data(), &info, DIB_RGB_COLORS), 1);
  const std::vector<uint8_t> row24 = {255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bits24.begin(), bits24.begin() + 12), row24);

  // Formats and sizes that do not fit are refused.
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 0);
  info.bmiHeader.biBitCount = 32;
  // The bitmap is 3 pixels wide; a header that says 4 is refused rather than cropped or stretched.
  info.bmiHeader.biWidth = 4;
  EXPECT_EQ(GetDIBits(nullptr, bitmap, 0, 2, bits.data(), &info, DIB_RGB_COLORS), 0);

  EXPECT_EQ(DeleteObject(red), 1);
  EXPECT_EQ(DeleteObject(bitmap), 1);
}

TEST_F(Gdi, SelectionRules) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(first, 1, 1);
  HGDIOBJ original = SelectObject(first, bitmap);
  ASSERT_NE(original, nullptr);
  // A null answer means the selection was refused, and the bitmap stays in the first context, as
  // the next check shows.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);  // one DC at a time
  EXPECT_EQ(DeleteObject(bitmap), 0);                // still selected
  // A bitmap cannot go into the screen's DC.
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(SelectObject(screen, bitmap), nullptr);
  ReleaseDC(nullptr, screen);
  // Deleting the DC lets the bitmap go.
  EXPECT_EQ(DeleteDC(first), 1);
  EXPECT_EQ(DeleteObject(bitmap), 1);
  // Stock objects survive DeleteObject; painting a DC without a bitmap of
  // its own changes nothing and succeeds.
  EXPECT_EQ(DeleteObject(GetStockObject(WHITE_BRUSH)), 1);
  const RECT r{0, 0, 1, 1};
  // The second context never got a bitmap, since its selection was refused above, so there are no
  // pixels to change.
  EXPECT_EQ(FillRect(second, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(DeviceContextPixels(second).bits, nullptr);
  EXPECT_EQ(DeleteDC(second), 1);
  EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST_F(Gdi, BitmapSizesOutsideTheLimitsAreRefused) {
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, -1), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1 << 15, 1 << 14), nullptr);  // 2^29 pixels
}

TEST_F(Gdi, DevicesOfEveryTechnologyAndResolutionAndTheirCompatibleDCs) {
  struct Case {
    int32_t technology, dpiX, dpiY;
    bool made;
  };
  // The rows mark the accepted range of resolutions: 1 and 10000 pass, 0 and 10001 fail. Unequal
  // axes such as 600 by 300 would reveal a swap of the two.
  const Case cases[] = {
      {DT_RASDISPLAY, 96, 96, true}, {DT_RASDISPLAY, 144, 72, true}, {DT_RASPRINTER, 600, 300, true},
      {DT_CHARSTREAM, 1, 10000, true}, {3, 96, 96, false},          {0, 96, 96, false},
      {DT_RASPRINTER, 0, 300, false},  {DT_RASPRINTER, 600, 10001, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.technology << " " << c.dpiX << "x" << c.dpiY);
    HDC device = CreateDeviceMemoryDC(c.technology, c.dpiX, c.dpiY);
    ASSERT_EQ(device != nullptr, c.made);
    if (!device) continue;
    // The copy keeps both axes and the technology.
    HDC copy = CreateCompatibleDC(device);
    ASSERT_NE(copy, nullptr);
    for (HDC dc : {device, copy}) {
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpiX);
      EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpiY);
      EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), c.technology);
      EXPECT_EQ(dc->device, kGdiMemoryDevice);  // a memory DC whatever it stands for
    }
    EXPECT_EQ(DeleteDC(copy), 1);
    EXPECT_EQ(DeleteDC(device), 1);
  }
  // The screen and what is compatible with it are displays.
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, TECHNOLOGY), DT_RASDISPLAY);
  EXPECT_EQ(GetDeviceCaps(memory, TECHNOLOGY), DT_RASDISPLAY);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST_F(Gdi, LiveCountsFollowDeviceContextsAndBitmaps) {
  // Counts are compared with this starting point, not with zero, because they cover the whole
  // process.
  const int64_t dcs = LiveDeviceContexts();
  const int64_t bitmaps = LiveBitmaps();
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 2, 2);
  EXPECT_EQ(LiveDeviceContexts(), dcs + 2);
  EXPECT_EQ(LiveBitmaps(), bitmaps + 1);
  // A refused creation must not be counted, nor must deleting a stock brush lower the count.
  EXPECT_EQ(CreateCompatibleBitmap(memory, 0, 2), nullptr);
  EXPECT_EQ(LiveBitmaps(), bitmaps + 1);
  DeleteObject(GetStockObject(WHITE_BRUSH));
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(LiveDeviceContexts(), dcs);
  EXPECT_EQ(LiveBitmaps(), bitmaps);
}

TEST_F(Gdi, SystemColoursAndSystemColourBrushes) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 120, 215));
  EXPECT_EQ(GetSysColor(COLOR_INFOBK), RGB(255, 255, 225));
  // Indexes outside the table answer 0, which is also the value of black, so the result alone does
  // not tell the two apart.
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(31), 0u);

  HDC memory = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(memory, 1, 1);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT r{0, 0, 1, 1};
  // A brush handle may also be a system colour index plus one, cast to a pointer; the extra one
  // keeps index 0 from looking like a null handle.
  EXPECT_EQ(FillRect(memory, &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_HIGHLIGHT + 1))), 1);
  EXPECT_EQ(PixelToColor(DeviceContextPixels(memory).bits[0]), RGB(0, 120, 215));
  // The null brush paints nothing, and the call answers 0.
  EXPECT_EQ(FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace vl
