// A picture element: its drawing is painted into a memory bitmap, and the
// bitmap is written as a Windows metafile in a "\pict\wmetafile8" group with
// binary data ("\bin" followed by the byte count).
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/format.h"
#include "platform/gdi.h"
#include "rtfexport/export_driver.h"
#include "rtfexport/rtf_picture_metafile.h"

namespace vl {

namespace {

// The number of characters of the "\bin" count, written with leading zeros.
constexpr int kBinCountDigits = 10;

// The bit counts a DIB can have: planes x bits per pixel rounded up.
uint16_t DibBitCount(uint32_t bits) {
  for (uint16_t c : {1, 4, 8, 16, 24}) {
    if (bits <= c) return c;
  }
  return 32;
}

struct BitmapDeleter {
  void operator()(GdiBitmap* bitmap) const { DeleteObject(bitmap); }
};
using BitmapHandle = std::unique_ptr<GdiBitmap, BitmapDeleter>;

// Paints the drawing on white into a new bitmap of width x height pixels.
// Null when the bitmap cannot be made.
BitmapHandle PaintDrawing(hostabi::IHostDrawing* drawing, hostabi::IHostDrawingView* view, int32_t width,
                          int32_t height) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BitmapHandle bitmap(CreateCompatibleBitmap(screen != nullptr ? screen : memory, width, height));
  if (memory != nullptr && bitmap) {
    HGDIOBJ previous = SelectObject(memory, bitmap.get());
    const RECT bounds{0, 0, width, height};
    FillRect(memory, &bounds, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawing->SetBounds(&bounds);
    if (view != nullptr) view->SetScale(1.0, 1.0);
    drawing->Paint(memory);
    SelectObject(memory, previous);
  }
  if (view != nullptr) view->Release();
  if (memory != nullptr) DeleteDC(memory);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return bitmap;
}

// The bitmap's header, colour table and pixel rows as GetDIBits gives them
// (bottom-up, RGB colours); false when the pixels cannot be had.
bool ReadPixels(GdiBitmap* bitmap, std::vector<uint8_t>* infoBytes, uint32_t* colorCount,
                std::vector<uint8_t>* pixels) {
  BITMAP record{};
  if (GetObjectW(bitmap, sizeof record, &record) == 0) return false;
  const uint16_t bits = DibBitCount(static_cast<uint32_t>(record.bmPlanes) * record.bmBitsPixel);
  *colorCount = bits <= 16 ? (1u << bits) : 0;
  const uint64_t stride = ((static_cast<uint64_t>(bits) * static_cast<uint32_t>(record.bmWidth) + 31) & ~uint64_t{31}) / 8;
  const uint64_t imageSize = stride * static_cast<uint32_t>(record.bmHeight);
  try {
    infoBytes->assign(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(*colorCount) * sizeof(RGBQUAD), 0);
    pixels->assign(static_cast<size_t>(imageSize), 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  auto* info = reinterpret_cast<BITMAPINFO*>(infoBytes->data());
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = record.bmWidth;
  header.biHeight = record.bmHeight;
  header.biPlanes = record.bmPlanes;
  header.biBitCount = bits;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(imageSize);
  header.biClrUsed = *colorCount;
  info->bmiHeader = header;
  HDC screen = GetDC(nullptr);
  const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(record.bmHeight), pixels->data(), info,
                              DIB_RGB_COLORS);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // GetDIBits may have completed the header; the header written is ours.
  info->bmiHeader = header;
  return lines == record.bmHeight;
}

}  // namespace

void CRtfExportDriver::WritePicture(CReportElement* e) {
  hostabi::IHostDrawing* drawing = e->GetDrawing();
  if (drawing == nullptr) return;
  int32_t width = MicrometresToPixels(e->GetWidth());
  int32_t height = MicrometresToPixels(e->GetHeight());
  hostabi::IHostDrawingView* view = drawing->GetView();
  if (view != nullptr && (view->KeepsOwnSize() & 0xFFFF) == 1) {
    width = std::max(width, drawing->GetWidth());
    height = std::max(height, drawing->GetHeight());
  }
  // A metafile holds its sizes in 16-bit words; a picture that is empty or
  // does not fit is left out, the rest of the document is written as usual.
  if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
      static_cast<int64_t>(width) * height > kMaxPicturePixels) {
    if (view != nullptr) view->Release();
    return;
  }
  BitmapHandle bitmap = PaintDrawing(drawing, view, width, height);

  std::vector<uint8_t> infoBytes;
  std::vector<uint8_t> pixels;
  uint32_t colorCount = 0;
  const bool withPixels = bitmap && ReadPixels(bitmap.get(), &infoBytes, &colorCount, &pixels);
  bitmap.reset();
  std::vector<uint8_t> metafile;
  if (!BuildPictureMetafile(static_cast<uint16_t>(width), static_cast<uint16_t>(height),
                            withPixels ? reinterpret_cast<const BITMAPINFO*>(infoBytes.data()) : nullptr,
                            colorCount, pixels.data(), withPixels ? pixels.size() : 0, &metafile)) {
    m_file.MarkFailed();
    return;
  }
  pixels = std::vector<uint8_t>();

  m_file.Printf(u"{\\pict\\wmetafile8\\picw%ld\\pich%ld\\picwgoal%ld\\pichgoal%ld \r\n", e->GetWidth() / 10,
                e->GetHeight() / 10, MicrometresToTwips(e->GetWidth()), MicrometresToTwips(e->GetHeight()));
  const uint64_t countAt = m_file.GetPosition() + 4;  // behind "\bin"
  m_file.Printf(u"\\bin0000000000 ");
  const uint64_t start = m_file.GetPosition();
  m_file.WriteBytes(metafile.data(), metafile.size());
  const uint64_t end = m_file.GetPosition();
  // The count of the binary data, written over the zeros.
  char count[kBinCountDigits + 1];
  FormatA(count, sizeof count, "%010ld", static_cast<int32_t>(end - start));
  m_file.WriteAt(static_cast<int64_t>(countAt), count, kBinCountDigits, nullptr);
  m_file.Seek(0, kSeekFromEnd);
  m_file.Printf(u"}");
}

}  // namespace vl
