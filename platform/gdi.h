// The graphics part of the Windows-like layer: in-memory device contexts,
// 32-bpp bitmaps, solid brushes, device capabilities and system colours.
//
// There is no display. The "screen" is a device context without pixels
// that answers its resolution (96 dots per inch unless configured) and its
// size; memory device contexts hold a bitmap that painters draw into. Every
// bitmap is 32 bits per pixel, one u32 per pixel, 0x00RRGGBB (the byte
// order of a Windows 32-bit DIB: blue, green, red, 0), rows top-down and
// packed (the stride is the width). A bitmap compatible with any device
// context is such a bitmap, including one compatible with a memory device
// context (where Windows would make a monochrome one).
//
// Handles are pointers to the records below. Their layout is part of this
// header so that a painter built into another module (the host stand-in's)
// reaches the pixels of a device context that this layer made: see
// DeviceContextPixels.
//
// The screen is configured once per process by the environment variable
// VL_SCREEN_DPI (a resolution from 1 to 10000, or "none": no screen, GetDC
// answers null), and in-process by SetScreenResolution, which wins.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace vl {

// ---- records behind the handles ------------------------------------------------

inline constexpr uint32_t kGdiMagic = 0x49444756;  // "VGDI"

enum GdiKind : uint32_t {
  kGdiDeviceContext = 1,
  kGdiBitmap = 2,
  kGdiBrush = 3,
};

struct GdiObjectHeader {
  uint32_t magic;  // kGdiMagic while the object lives
  uint32_t kind;   // GdiKind
};

struct GdiDeviceContext;

struct GdiBitmap {
  GdiObjectHeader header;
  int32_t width;
  int32_t height;
  uint16_t planes;        // 1
  uint16_t bitsPerPixel;  // 32
  uint32_t stock;         // non-zero: a stock object, never freed
  uint32_t* bits;         // width x height pixels, top row first
  GdiDeviceContext* selectedInto;
};

struct GdiBrush {
  GdiObjectHeader header;
  COLORREF color;
  uint32_t stock;
  uint32_t hollow;  // the null brush paints nothing
};

enum GdiDeviceKind : uint32_t {
  kGdiScreenDevice = 1,
  kGdiMemoryDevice = 2,
};

// The technology of a device (GetDeviceCaps TECHNOLOGY): what kind of
// device a DC stands for, whatever kind of DC it is (a memory DC made for a
// printer reports a raster printer).
enum GdiTechnology : int32_t {
  DT_RASDISPLAY = 1,
  DT_RASPRINTER = 2,
  DT_CHARSTREAM = 4,
};

struct GdiDeviceContext {
  GdiObjectHeader header;
  uint32_t device;  // GdiDeviceKind: a screen DC or a memory DC
  int32_t dpiX;
  int32_t dpiY;
  GdiBitmap* bitmap;  // memory DCs: the selected bitmap (at first a 1 x 1 stock bitmap)
  GdiBrush* brush;    // the selected brush (at first the white stock brush)
  int32_t technology; // GdiTechnology
};

using HWND = void*;
using HDC = GdiDeviceContext*;
using HBITMAP = GdiBitmap*;
using HBRUSH = GdiBrush*;
using HGDIOBJ = void*;

// ---- Windows records ----------------------------------------------------------

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// GetDeviceCaps indexes.
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// GetStockObject indexes.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;

// GetSysColor indexes.
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_MENUBAR = 30;

// ---- configuration ------------------------------------------------------------

inline constexpr int32_t kDefaultScreenDpi = 96;
// The screen's size in pixels.
inline constexpr int32_t kScreenWidth = 1920;
inline constexpr int32_t kScreenHeight = 1080;
// The largest bitmap CreateCompatibleBitmap makes, in pixels.
inline constexpr int64_t kMaxBitmapPixels = int64_t{1} << 28;

// dpi > 0: the screen has that resolution; 0: there is no screen (GetDC
// answers null); negative: back to the environment's setting (or 96).
void SetScreenResolution(int32_t dpi);
// The screen's resolution, 0 when there is no screen.
int32_t ScreenResolution();

// ---- functions ----------------------------------------------------------------

// The desktop window: the only window there is.
HWND GetDesktopWindow();
// A device context of the screen (any window is on the screen); null when
// there is no screen. Release it with ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
// A memory device context compatible with dc (null: with the screen; this
// works without a screen too, at 96 dots per inch): it has dc's resolution on
// each axis and its technology. Delete it with DeleteDC.
HDC CreateCompatibleDC(HDC dc);
// A memory device context that stands for a device of the given technology
// (DT_RASDISPLAY, DT_RASPRINTER or DT_CHARSTREAM) at dpiX x dpiY dots per
// inch (each 1 to 10000), as a printer's DC or a display of another
// resolution would be; null for anything else. Delete it with DeleteDC.
HDC CreateDeviceMemoryDC(int32_t technology, int32_t dpiX, int32_t dpiY);
BOOL DeleteDC(HDC dc);
// A bitmap of width x height pixels, all black; null for a size below 1 or
// above kMaxBitmapPixels, or when memory is short.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int index);
// Selects a bitmap (memory DCs only; a bitmap is selected into one DC at a
// time) or a brush; answers the object it replaces, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Frees a bitmap or brush. Stock objects are kept (answer 1); a bitmap that
// is selected into a device context is refused (answer 0).
BOOL DeleteObject(HGDIOBJ object);
// Paints the rectangle, clipped to the DC's bitmap, with the brush's colour.
// The brush may also be a system colour index + 1, as in Windows.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// For a bitmap: fills a BITMAP record (bmBits null) and answers its size;
// 0 when the object is not a bitmap or size is too small.
int GetObjectW(HGDIOBJ object, int size, void* out);
// Copies lines [start, start + lines) of the bitmap, counted from its bottom
// for a bottom-up DIB (positive biHeight) and from its top for a top-down
// one, into bits in the format of info (BI_RGB, 24 or 32 bits per pixel,
// width and height those of the bitmap; rows padded to 4 bytes). Without
// bits, completes the header (size 40, the bitmap's width, height, planes,
// bit count when it is 0, BI_RGB, image size) and answers the bitmap's
// height. Answers the lines copied, 0 on failure. The device context is not
// needed and may be null.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);
int GetDeviceCaps(HDC dc, int index);
// Device contexts (screen and memory) and bitmaps (not stock ones) alive in
// this process, for tests that check nothing is left behind.
int64_t LiveDeviceContexts();
int64_t LiveBitmaps();
// The default colours of a Windows desktop; 0 for an unknown index.
COLORREF GetSysColor(int index);

// ---- pixel access for painters ------------------------------------------------

struct GdiPixels {
  uint32_t* bits;  // 0x00RRGGBB, top row first; null when the DC has no pixels
  int32_t width;
  int32_t height;
  int32_t stride;  // pixels from one row to the next
};

// The pixels of the bitmap selected into a memory device context. Inline on
// purpose: it reads only the records above, so it works on device contexts
// made by a copy of this layer in another module.
inline GdiPixels DeviceContextPixels(HDC dc) {
  GdiPixels pixels{nullptr, 0, 0, 0};
  if (dc == nullptr || dc->header.magic != kGdiMagic || dc->header.kind != kGdiDeviceContext) return pixels;
  const GdiBitmap* bitmap = dc->bitmap;
  if (bitmap == nullptr || bitmap->header.magic != kGdiMagic || bitmap->bits == nullptr) return pixels;
  pixels.bits = bitmap->bits;
  pixels.width = bitmap->width;
  pixels.height = bitmap->height;
  pixels.stride = bitmap->width;
  return pixels;
}

// A COLORREF (0x00BBGGRR) as a pixel (0x00RRGGBB) and back.
constexpr uint32_t ColorToPixel(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF PixelToColor(uint32_t p) { return ColorToPixel(p & 0xFFFFFFu); }

}  // namespace vl
