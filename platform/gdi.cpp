/*
 * Models a small part of the Windows GDI in memory: device contexts, bitmaps and brushes whose
 * handles point to structs that start with a magic number and a kind. Live checks both before an
 * object is used, and a mismatch makes the call fail with null or 0. The usual path is to create a
 * bitmap, select it into a memory context, paint it with FillRect and read it back with GetDIBits.
 * A bitmap records the context it is selected into, and that link decides whether it can be
 * selected elsewhere or deleted. Screen resolution comes from an in-process setting first, then
 * from the environment.
 */
#include "platform/gdi.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vl {

namespace {

constexpr int32_t kMaxConfiguredDpi = 10000;
constexpr int32_t kScreenNotRead = -1;

// The resolution set in-process (negative: none set) and the one read from
// the environment (kScreenNotRead until first asked).
std::atomic<int32_t> gConfiguredDpi{-1};
std::atomic<int32_t> gEnvironmentDpi{kScreenNotRead};

int32_t ReadEnvironmentDpi() {
  // Text that is missing, empty, not a plain number or over the limit gives the default; "none"
  // and "0" both give 0, which means no screen. A minus sign is not a digit, so "-1" gives the
  // default and cannot pass for kScreenNotRead.
  const char* text = std::getenv("VL_SCREEN_DPI");
  if (text == nullptr || *text == '\0') return kDefaultScreenDpi;
  if (std::strcmp(text, "none") == 0) return 0;
  int32_t value = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return kDefaultScreenDpi;
    value = value * 10 + (*p - '0');
    if (value > kMaxConfiguredDpi) return kDefaultScreenDpi;
  }
  return value;
}

constexpr GdiObjectHeader Header(GdiKind kind) { return GdiObjectHeader{kGdiMagic, kind}; }

// Stock objects: never freed, never written. The default bitmap of a memory
// DC has no pixels, so painting before a bitmap is selected changes nothing.
GdiBitmap gDefaultBitmap{Header(kGdiBitmap), 1, 1, 1, 32, 1, nullptr, nullptr};
// The position is the index used by GetStockObject and by WHITE_BRUSH in NewDeviceContext, so
// entries cannot be reordered. The last two fields mark a brush as stock and as hollow.
GdiBrush gStockBrushes[] = {
    {Header(kGdiBrush), RGB(255, 255, 255), 1, 0},  // WHITE_BRUSH
    {Header(kGdiBrush), RGB(192, 192, 192), 1, 0},  // LTGRAY_BRUSH
    {Header(kGdiBrush), RGB(128, 128, 128), 1, 0},  // GRAY_BRUSH
    {Header(kGdiBrush), RGB(64, 64, 64), 1, 0},     // DKGRAY_BRUSH
    {Header(kGdiBrush), RGB(0, 0, 0), 1, 0},        // BLACK_BRUSH
    {Header(kGdiBrush), RGB(0, 0, 0), 1, 1},        // NULL_BRUSH
};
constexpr int kStockBrushCount = sizeof(gStockBrushes) / sizeof(gStockBrushes[0]);

// The default colours of a Windows desktop, by GetSysColor index.
constexpr COLORREF kSystemColors[] = {
    RGB(200, 200, 200),  //  0 scroll bar
    RGB(0, 0, 0),        //  1 background
    RGB(153, 180, 209),  //  2 active caption
    RGB(191, 205, 219),  //  3 inactive caption
    RGB(240, 240, 240),  //  4 menu
    RGB(255, 255, 255),  //  5 window
    RGB(100, 100, 100),  //  6 window frame
    RGB(0, 0, 0),        //  7 menu text
    RGB(0, 0, 0),        //  8 window text
    RGB(0, 0, 0),        //  9 caption text
    RGB(180, 180, 180),  // 10 active border
    RGB(244, 247, 252),  // 11 inactive border
    RGB(171, 171, 171),  // 12 application workspace
    RGB(0, 120, 215),    // 13 highlight
    RGB(255, 255, 255),  // 14 highlight text
    RGB(240, 240, 240),  // 15 button face
    RGB(160, 160, 160),  // 16 button shadow
    RGB(109, 109, 109),  // 17 grey text
    RGB(0, 0, 0),        // 18 button text
    RGB(0, 0, 0),        // 19 inactive caption text
    RGB(255, 255, 255),  // 20 button highlight
    RGB(105, 105, 105),  // 21 3D dark shadow
    RGB(227, 227, 227),  // 22 3D light
    RGB(0, 0, 0),        // 23 tooltip text
    RGB(255, 255, 225),  // 24 tooltip background
    RGB(0, 0, 0),        // 25 (unused)
    RGB(0, 102, 204),    // 26 hot-tracked item
    RGB(185, 209, 234),  // 27 gradient of the active caption
    RGB(215, 228, 242),  // 28 gradient of the inactive caption
    RGB(0, 120, 215),    // 29 highlighted menu item
    RGB(240, 240, 240),  // 30 menu bar
};
constexpr int kSystemColorCount = sizeof(kSystemColors) / sizeof(kSystemColors[0]);

std::atomic<int64_t> gLiveDeviceContexts{0};
std::atomic<int64_t> gLiveBitmaps{0};

// The one window: its address is its handle.
char gDesktopWindow;

template <typename T>
T* Live(HGDIOBJ object, GdiKind kind) {
  // Works because each of these structs begins with its header, so magic and kind can be read
  // before the real type is known.
  auto* header = static_cast<GdiObjectHeader*>(object);
  if (header == nullptr || header->magic != kGdiMagic || header->kind != kind) return nullptr;
  return static_cast<T*>(object);
}

HDC NewDeviceContext(GdiDeviceKind device, int32_t dpiX, int32_t dpiY, int32_t technology) {
  auto* dc = new (std::nothrow) GdiDeviceContext{Header(kGdiDeviceContext), device, dpiX, dpiY, nullptr,
                                                 &gStockBrushes[WHITE_BRUSH], technology};
  if (dc == nullptr) return nullptr;
  if (device == kGdiMemoryDevice) dc->bitmap = &gDefaultBitmap;
  gLiveDeviceContexts.fetch_add(1, std::memory_order_relaxed);
  return dc;
}

void FreeDeviceContext(HDC dc) {
  // Unlinks the bitmap so that it can be deleted or selected elsewhere afterwards; otherwise
  // DeleteObject would go on refusing it. The bitmap itself stays the caller's to delete.
  if (dc->bitmap != nullptr && !dc->bitmap->stock) dc->bitmap->selectedInto = nullptr;
  dc->header.magic = 0;
  delete dc;
  gLiveDeviceContexts.fetch_sub(1, std::memory_order_relaxed);
}

// A FillRect brush: a brush object, or a system colour index + 1.
bool BrushColor(HBRUSH brush, COLORREF* color) {
  const auto value = reinterpret_cast<uintptr_t>(brush);
  // Has to come before Live, which would read memory at addresses 1 to 31. A value of 6 means
  // index 5, the window colour.
  if (value >= 1 && value <= static_cast<uintptr_t>(kSystemColorCount)) {
    *color = kSystemColors[value - 1];
    return true;
  }
  GdiBrush* b = Live<GdiBrush>(brush, kGdiBrush);
  if (b == nullptr || b->hollow) return false;
  *color = b->color;
  return true;
}

uint32_t DibStride(int32_t width, uint32_t bitCount) {
  // Rows are rounded up to whole 32-bit words: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
  // words, 12 bytes. The 64-bit product keeps wide rows from wrapping.
  return static_cast<uint32_t>(((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4);
}

}  // namespace

// A negative value clears the setting, so ScreenResolution goes back to the environment; 0 is kept
// and means no screen.
void SetScreenResolution(int32_t dpi) { gConfiguredDpi.store(dpi < 0 ? -1 : dpi, std::memory_order_relaxed); }

int32_t ScreenResolution() {
  const int32_t configured = gConfiguredDpi.load(std::memory_order_relaxed);
  if (configured >= 0) return configured;
  // The variable is read on first need and then cached, so later changes to the environment go
  // unseen.
  int32_t environment = gEnvironmentDpi.load(std::memory_order_relaxed);
  if (environment == kScreenNotRead) {
    environment = ReadEnvironmentDpi();
    gEnvironmentDpi.store(environment, std::memory_order_relaxed);
  }
  return environment;
}

HWND GetDesktopWindow() { return &gDesktopWindow; }

HDC GetDC(HWND) {
  const int32_t dpi = ScreenResolution();
  if (dpi <= 0) return nullptr;
  return NewDeviceContext(kGdiScreenDevice, dpi, dpi, DT_RASDISPLAY);
}

int ReleaseDC(HWND, HDC dc) {
  HDC live = Live<GdiDeviceContext>(dc, kGdiDeviceContext);
  // Memory contexts are refused here and screen contexts in DeleteDC, so each has to be given back
  // by the call that matches its creation.
  if (live == nullptr || live->device != kGdiScreenDevice) return 0;
  FreeDeviceContext(live);
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr) {
    HDC live = Live<GdiDeviceContext>(dc, kGdiDeviceContext);
    if (live == nullptr) return nullptr;
    return NewDeviceContext(kGdiMemoryDevice, live->dpiX, live->dpiY, live->technology);
  }
  // A memory context is available even without a screen: a resolution of 0, for which GetDC
  // returns null, is replaced by the default here.
  const int32_t dpi = ScreenResolution() > 0 ? ScreenResolution() : kDefaultScreenDpi;
  return NewDeviceContext(kGdiMemoryDevice, dpi, dpi, DT_RASDISPLAY);
}

HDC CreateDeviceMemoryDC(int32_t technology, int32_t dpiX, int32_t dpiY) {
  if (technology != DT_RASDISPLAY && technology != DT_RASPRINTER && technology != DT_CHARSTREAM) return nullptr;
  if (dpiX < 1 || dpiX > kMaxConfiguredDpi || dpiY < 1 || dpiY > kMaxConfiguredDpi) return nullptr;
  return NewDeviceContext(kGdiMemoryDevice, dpiX, dpiY, technology);
}

BOOL DeleteDC(HDC dc) {
  HDC live = Live<GdiDeviceContext>(dc, kGdiDeviceContext);
  if (live == nullptr || live->device != kGdiMemoryDevice) return 0;
  FreeDeviceContext(live);
  return 1;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc != nullptr && Live<GdiDeviceContext>(dc, kGdiDeviceContext) == nullptr) return nullptr;
  if (width < 1 || height < 1) return nullptr;
  // Multiplied in 64 bits so that large sides meet the limit instead of wrapping past it. The
  // calloc below makes a new bitmap start out black.
  const int64_t pixels = static_cast<int64_t>(width) * height;
  if (pixels > kMaxBitmapPixels) return nullptr;
  auto* bits = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(pixels), sizeof(uint32_t)));
  if (bits == nullptr) return nullptr;
  auto* bitmap = new (std::nothrow) GdiBitmap{Header(kGdiBitmap), width, height, 1, 32, 0, bits, nullptr};
  if (bitmap == nullptr) {
    std::free(bits);
    return nullptr;
  }
  gLiveBitmaps.fetch_add(1, std::memory_order_relaxed);
  return bitmap;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  return new (std::nothrow) GdiBrush{Header(kGdiBrush), color & 0xFFFFFFu, 0, 0};
}

HGDIOBJ GetStockObject(int index) {
  if (index < 0 || index >= kStockBrushCount) return nullptr;
  return &gStockBrushes[index];
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  HDC live = Live<GdiDeviceContext>(dc, kGdiDeviceContext);
  if (live == nullptr) return nullptr;
  if (GdiBitmap* bitmap = Live<GdiBitmap>(object, kGdiBitmap)) {
    if (live->device != kGdiMemoryDevice) return nullptr;
    // A bitmap belongs to one context at a time, though selecting it again into the same one is
    // allowed. The stock bitmap is exempt because many contexts share it, which is also why its
    // selectedInto is never set.
    if (!bitmap->stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != live) return nullptr;
    GdiBitmap* previous = live->bitmap;
    // Clearing before setting matters when the bitmap is already selected here: previous and
    // bitmap are then the same object, and the reverse order would leave it marked as unselected.
    if (previous != nullptr && !previous->stock) previous->selectedInto = nullptr;
    if (!bitmap->stock) bitmap->selectedInto = live;
    live->bitmap = bitmap;
    return previous;
  }
  if (GdiBrush* brush = Live<GdiBrush>(object, kGdiBrush)) {
    GdiBrush* previous = live->brush;
    live->brush = brush;
    return previous;
  }
  return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (GdiBitmap* bitmap = Live<GdiBitmap>(object, kGdiBitmap)) {
    if (bitmap->stock) return 1;
    // A selected bitmap is kept, since its context still points to it. Select another one or
    // delete the context first.
    if (bitmap->selectedInto != nullptr) return 0;
    bitmap->header.magic = 0;
    std::free(bitmap->bits);
    delete bitmap;
    gLiveBitmaps.fetch_sub(1, std::memory_order_relaxed);
    return 1;
  }
  if (GdiBrush* brush = Live<GdiBrush>(object, kGdiBrush)) {
    if (brush->stock) return 1;
    brush->header.magic = 0;
    delete brush;
    return 1;
  }
  return 0;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  HDC live = Live<GdiDeviceContext>(dc, kGdiDeviceContext);
  COLORREF color = 0;
  if (live == nullptr || rect == nullptr || !BrushColor(brush, &color)) return 0;
  GdiPixels pixels = DeviceContextPixels(live);
  if (pixels.bits == nullptr) return 1;  // nothing to paint on
  // Clips to the bitmap, with right and bottom exclusive: a rectangle from -5 to 10 on a bitmap 8
  // wide fills x 0 to 7. An inverted or outside rectangle paints nothing and still answers 1.
  const int32_t left = rect->left < 0 ? 0 : rect->left;
  const int32_t top = rect->top < 0 ? 0 : rect->top;
  const int32_t right = rect->right > pixels.width ? pixels.width : rect->right;
  const int32_t bottom = rect->bottom > pixels.height ? pixels.height : rect->bottom;
  const uint32_t pixel = ColorToPixel(color);
  for (int32_t y = top; y < bottom; ++y) {
    uint32_t* row = pixels.bits + static_cast<int64_t>(y) * pixels.stride;
    for (int32_t x = left; x < right; ++x) row[x] = pixel;
  }
  return 1;
}

int GetObjectW(HGDIOBJ object, int size, void* out) {
  GdiBitmap* bitmap = Live<GdiBitmap>(object, kGdiBitmap);
  if (bitmap == nullptr) return 0;
  if (out == nullptr) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP record{};
  record.bmType = 0;
  record.bmWidth = bitmap->width;
  record.bmHeight = bitmap->height;
  record.bmWidthBytes = bitmap->width * 4;
  record.bmPlanes = bitmap->planes;
  record.bmBitsPixel = bitmap->bitsPerPixel;
  record.bmBits = nullptr;
  std::memcpy(out, &record, sizeof record);
  return static_cast<int>(sizeof(BITMAP));
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  GdiBitmap* live = Live<GdiBitmap>(bitmap, kGdiBitmap);
  if (live == nullptr || info == nullptr || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& header = info->bmiHeader;
  if (header.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  // Without a buffer this is a query: it fills the header so that the caller can allocate
  // biSizeImage bytes and call again. A bit count set beforehand is kept, so 3 by 2 pixels at 24
  // bits give 12 * 2 = 24 bytes.
  if (bits == nullptr) {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = live->width;
    header.biHeight = live->height;
    header.biPlanes = 1;
    if (header.biBitCount == 0) header.biBitCount = live->bitsPerPixel;
    header.biCompression = BI_RGB;
    header.biSizeImage = DibStride(live->width, header.biBitCount) * static_cast<uint32_t>(live->height);
    return live->height;
  }
  if (live->bits == nullptr || header.biCompression != BI_RGB) return 0;
  if (header.biBitCount != 32 && header.biBitCount != 24) return 0;
  const bool bottomUp = header.biHeight > 0;
  // Widened before the negation because INT32_MIN has no positive counterpart in 32 bits. A
  // negative biHeight asks for rows from the top down.
  const int64_t height = bottomUp ? header.biHeight : -static_cast<int64_t>(header.biHeight);
  if (header.biWidth != live->width || height != live->height) return 0;
  if (start >= static_cast<UINT>(live->height)) return 0;
  // start is already known to be below the height, so the subtraction cannot wrap: height 10,
  // start 8 and 5 lines give a count of 2.
  const UINT count = lines < static_cast<UINT>(live->height) - start ? lines : static_cast<UINT>(live->height) - start;
  const uint32_t stride = DibStride(live->width, header.biBitCount);
  auto* out = static_cast<uint8_t*>(bits);
  for (UINT line = 0; line < count; ++line) {
    const UINT dibLine = start + line;  // counted from the first line of the DIB
    // Bitmap rows are stored from the top down, while a bottom-up DIB starts with the lowest: with
    // height 10, dibLine 0 reads row 9.
    const int32_t y = bottomUp ? live->height - 1 - static_cast<int32_t>(dibLine) : static_cast<int32_t>(dibLine);
    const uint32_t* row = live->bits + static_cast<int64_t>(y) * live->width;
    // Placed by line, not dibLine: the caller's buffer holds just the requested rows, starting
    // with the first of them.
    uint8_t* target = out + static_cast<size_t>(line) * stride;
    if (header.biBitCount == 32) {
      for (int32_t x = 0; x < live->width; ++x) {
        const uint32_t p = row[x];
        target[4 * x] = static_cast<uint8_t>(p);
        target[4 * x + 1] = static_cast<uint8_t>(p >> 8);
        target[4 * x + 2] = static_cast<uint8_t>(p >> 16);
        target[4 * x + 3] = 0;
      }
    } else {
      for (int32_t x = 0; x < live->width; ++x) {
        const uint32_t p = row[x];
        target[3 * x] = static_cast<uint8_t>(p);
        target[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        target[3 * x + 2] = static_cast<uint8_t>(p >> 16);
      }
      // Clears the padding up to the stride, so no stale bytes stay in the output: a width of 3
      // writes 9 bytes and clears 3.
      std::memset(target + 3 * static_cast<size_t>(live->width), 0, stride - 3 * static_cast<size_t>(live->width));
    }
  }
  return static_cast<int>(count);
}

int GetDeviceCaps(HDC dc, int index) {
  HDC live = Live<GdiDeviceContext>(dc, kGdiDeviceContext);
  if (live == nullptr) return 0;
  switch (index) {
    case TECHNOLOGY:
      return live->technology;
    case LOGPIXELSX:
      return live->dpiX;
    case LOGPIXELSY:
      return live->dpiY;
    case HORZRES:
      return kScreenWidth;
    case VERTRES:
      return kScreenHeight;
    case HORZSIZE:  // millimetres
      // Converts pixels to millimetres at 25.4 per inch in whole numbers: at 96 dpi, 960 pixels
      // would be 960 * 254 / 960 = 254 mm.
      return live->dpiX > 0 ? static_cast<int>(static_cast<int64_t>(kScreenWidth) * 254 / (10 * live->dpiX)) : 0;
    case VERTSIZE:
      return live->dpiY > 0 ? static_cast<int>(static_cast<int64_t>(kScreenHeight) * 254 / (10 * live->dpiY)) : 0;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    default:
      return 0;
  }
}

// These two counts cover contexts not yet released and bitmaps not yet deleted. Stock objects and
// brushes are not counted.
int64_t LiveDeviceContexts() { return gLiveDeviceContexts.load(std::memory_order_relaxed); }
int64_t LiveBitmaps() { return gLiveBitmaps.load(std::memory_order_relaxed); }

COLORREF GetSysColor(int index) {
  return index >= 0 && index < kSystemColorCount ? kSystemColors[index] : 0;
}

}  // namespace vl
