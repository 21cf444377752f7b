/*
 * Turns painter calls in screen pixels into display elements in device units, appended to a
 * borrowed list. A drawing call converts its coordinates with ToDevice, resolves its colours
 * through a small painter and passes the new element to Record, which takes over its reference.
 * Lines, boxes and text are also clamped to the width and height limits, while polygons and
 * pictures are not. SetPendingImage has to come before the DrawImage it belongs to, because
 * DrawImage takes the pending address and then clears it.
 */
#include "htmllayout/layout_recorder.h"

#include <algorithm>
#include <climits>
#include <new>

#include "host/host_painter.h"
#include "htmllayout/canvas_values.h"
#include "htmllayout/layout_box.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_picture.h"
#include "htmllayout/layout_polygon.h"
#include "htmllayout/layout_text.h"
#include "htmllayout/stack_or_heap_buffer.h"
#include "platform/interlocked.h"
#include "platform/utf16.h"
#include "rtflayout/device_units.h"
#include "rtflayout/gdi_context.h"

namespace vl {

namespace {

// Marks an absent border or fill colour in a box; it is passed on without going through Resolve.
constexpr COLORREF kNone = static_cast<COLORREF>(-1);
constexpr COLORREF kWhite = 0x00FFFFFF;
// Runs shorter than this keep their converted advances on the stack.
constexpr size_t kStackAdvances = 255;
// Point lists up to this long are converted on the stack.
constexpr size_t kStackPoints = 256;

// Line and RecordOutline record nothing for a pen that fails this; fills, polylines and polygons
// do not ask.
bool UsablePen(const hostabi::PenRecord* pen) {
  return pen != nullptr && pen->width != 0 && pen->opacity != 0 && IsValidColor(pen->color);
}

bool UsableBrush(const hostabi::BrushRecord* brush) {
  return brush != nullptr && brush->opacity != 0 && IsValidColor(brush->color);
}

// A count from a record: a negative one (as the host's signed word) is none.
int32_t CountOf(uint32_t count) { return count > INT32_MAX ? 0 : static_cast<int32_t>(count); }

// Nothing but white space, as CRefString::TrimWhitespace removes it (U+00A0 included).
bool IsBlank(const CRefString& text) {
  // An empty text skips the loop and counts as blank, so DrawTextRun also drops runs without
  // characters or cut to nothing.
  const char16_t* chars = text.Text();
  for (int32_t i = 0; i < text.Length(); ++i) {
    if (!IsSpace(chars[i])) return false;
  }
  return true;
}

}  // namespace

// The list gets no reference and must outlive the recording; the context is held until the
// destructor.
CLayoutRecorder::CLayoutRecorder(CLayoutElementList* list, hostabi::IGraphicsContext* context, int32_t widthLimit,
                                 int32_t heightLimit, Lifetime lifetime)
    : list_(list), context_(context), widthLimit_(widthLimit), heightLimit_(heightLimit), lifetime_(lifetime) {
  const hostabi::PainterSizeRecord size{1, 1, 0, 0};
  measuring_ = CreateHostPainter(&size, 0, 0, nullptr);
  if (context_ == nullptr) return;
  context_->AddRef();
  units_ = context_->GetUnits();
  if (units_ == nullptr) return;
  // The conversion is value x context resolution / screen resolution; the
  // context's resolution is what a screen inch converts to.
  for (int32_t horizontal = 0; horizontal < 2; ++horizontal) {
    const int32_t screen = ScreenResolutionOfAxis(horizontal);
    const int32_t device = screen > 0 ? units_->ScreenToDevice(screen, horizontal) : 0;
    // The largest screen value whose conversion still fits an int32. With 96 on the screen and 600
    // on the device it is 2147483647 x 96 / 600 = 343597383. A conversion that does not enlarge
    // cannot overflow, so the initial bound then stays.
    if (screen > 0 && device > screen) screenBound_[horizontal] = int64_t{INT32_MAX} * screen / device;
  }
}

CLayoutRecorder::~CLayoutRecorder() {
  pendingAddress_.Release();
  if (pendingImage_ != nullptr) pendingImage_->Release();
  if (context_ != nullptr) context_->Release();
  if (measuring_ != nullptr) measuring_->Release();
}

uint32_t CLayoutRecorder::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CLayoutRecorder::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  // With any other lifetime a count of 0 destroys nothing, and the holder of the storage has to
  // end the recorder itself.
  if (count == 0 && lifetime_ == Lifetime::kFreeStanding) DeletingDestructor(1);
  return count;
}

void* CLayoutRecorder::DeletingDestructor(uint32_t flags) {
  this->~CLayoutRecorder();
  // Without the low bit only the destructor runs and the storage stays with its holder.
  if (flags & 1) ::operator delete(this);
  return this;
}

void CLayoutRecorder::SetPendingImage(hostabi::IHostImage* image, const char16_t* address) {
  // The new image is referenced before the old one is released, so setting the same image again
  // cannot destroy it in between.
  if (image != nullptr) image->AddRef();
  if (pendingImage_ != nullptr) pendingImage_->Release();
  pendingImage_ = image;
  pendingAddress_.Assign(address);  // null or "" empties it
}

// ---- conversion ------------------------------------------------------------------

int32_t CLayoutRecorder::ToDevice(int64_t value, int32_t horizontal) const {
  const int64_t bound = screenBound_[horizontal != 0 ? 1 : 0];
  // Clamped before the conversion, since the scaled result could otherwise leave the int32 range.
  // Without units the clamped value is returned unscaled.
  const int32_t kept = static_cast<int32_t>(std::clamp(value, -bound, bound));
  return units_ != nullptr ? units_->ScreenToDevice(kept, horizontal) : kept;
}

int32_t CLayoutRecorder::WidthToDevice(int32_t width, int32_t horizontal) const {
  // Widths of 0 and 1 pass unchanged, so a hairline stays one unit wide at any resolution; from 96
  // to 600 a width of 4 becomes 25.
  return width > 1 ? ToDevice(width, horizontal) : width;
}

RECT CLayoutRecorder::ToDevice(const RECT& screen) const {
  return RECT{ToDevice(screen.left, 1), ToDevice(screen.top, 0), ToDevice(screen.right, 1),
              ToDevice(screen.bottom, 0)};
}

CLayoutRecorder::Clamped CLayoutRecorder::ClampToLimits(const RECT& device) const {
  Clamped clamped{device, false, false};
  RECT& r = clamped.rect;
  // With limits 100 and 200, (10, 150, 130, 260) becomes (10, 150, 100, 200) with both flags set.
  // The left edge is not touched, so a rectangle starting beyond the width limit comes out with
  // left greater than right.
  if (r.right > widthLimit_) {
    r.right = widthLimit_;
    clamped.horizontal = true;
  }
  if (r.bottom > heightLimit_) {
    r.bottom = heightLimit_;
    clamped.vertical = true;
  }
  // A rectangle wholly below the limit collapses onto it: with a limit of 200, top 220 and bottom
  // 240 both become 200.
  if (r.top > heightLimit_) {
    r.top = r.bottom = heightLimit_;
    clamped.vertical = true;
  }
  return clamped;
}

COLORREF CLayoutRecorder::Resolve(COLORREF color) const {
  return measuring_ != nullptr ? measuring_->ResolveColor(&color) : color;
}

void CLayoutRecorder::Record(hostabi::ILayoutElement* element) {
  // Null, which New answers when memory is short, is skipped. Append releases the element itself
  // when the list cannot grow, so no reference is left to drop here.
  if (element != nullptr && list_ != nullptr) {
    list_->Append(element);
  } else if (element != nullptr) {
    element->Release();
  }
}

namespace {

// The screen rectangle of a painter rectangle, its far edges saturated.
RECT EdgesOf(const hostabi::PainterRect& rect) {
  return RECT{rect.x, rect.y, SaturateToInt32(int64_t{rect.x} + rect.width),
              SaturateToInt32(int64_t{rect.y} + rect.height)};
}

}  // namespace

// ---- lines, rectangles and ellipses -----------------------------------------------

void CLayoutRecorder::Line(const hostabi::PenRecord* pen, POINT from, POINT to) {
  if (!UsablePen(pen)) return;
  const RECT span{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)};
  const Clamped clamped = ClampToLimits(ToDevice(span));
  const bool vertical = from.x == to.x;
  // Clamping across the line would shift it onto the limit, so such a line is dropped; clamping
  // along it merely shortens it.
  if (vertical ? clamped.horizontal : clamped.vertical) return;
  // The border lies across the line: its width is converted on that axis.
  const int32_t width = WidthToDevice(pen->width, vertical ? 1 : 0);
  Record(CLayoutBox::NewWithOneBorder(clamped.rect, vertical ? hostabi::kSideLeft : hostabi::kSideTop, width,
                                      Resolve(pen->color), kNone, kShapeRectangle));
}

void CLayoutRecorder::RecordOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect, int32_t shape) {
  if (!UsablePen(pen) || rect == nullptr) return;
  const Clamped clamped = ClampToLimits(ToDevice(EdgesOf(*rect)));
  // One width is passed for the whole outline, converted on the horizontal axis.
  Record(CLayoutBox::New(clamped.rect, WidthToDevice(pen->width, 1), Resolve(pen->color), kNone, shape));
}

void CLayoutRecorder::RecordFill(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                                 const hostabi::PainterRect* rect, int32_t shape) {
  if (!UsableBrush(brush) || rect == nullptr) return;
  const Clamped clamped = ClampToLimits(ToDevice(EdgesOf(*rect)));
  // Any pen given borders the fill, usable or not.
  const int32_t width = pen != nullptr ? WidthToDevice(pen->width, 1) : 0;
  const COLORREF border = pen != nullptr ? Resolve(pen->color) : kNone;
  Record(CLayoutBox::New(clamped.rect, width, border, Resolve(brush->color), shape));
}

void CLayoutRecorder::RectangleOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) {
  RecordOutline(pen, rect, kShapeRectangle);
}

void CLayoutRecorder::EllipseOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) {
  RecordOutline(pen, rect, kShapeEllipse);
}

void CLayoutRecorder::FillRectangle(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                                    const hostabi::PainterRect* rect) {
  RecordFill(brush, pen, rect, kShapeRectangle);
}

void CLayoutRecorder::FillEllipse(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                                  const hostabi::PainterRect* rect) {
  RecordFill(brush, pen, rect, kShapeEllipse);
}

// ---- polylines and polygons --------------------------------------------------------

void CLayoutRecorder::RecordPolygon(const POINT* points, int32_t count, bool closed, COLORREF fill, bool outline,
                                    COLORREF outlineColor) {
  if (points == nullptr || count <= 0) return;
  // Up to 256 points stay on the stack. The buffer may end with this call because the polygon
  // makes its own copy.
  CStackOrHeapBuffer<POINT, kStackPoints> converted(static_cast<size_t>(count));
  POINT* copy = converted.Data();
  if (copy == nullptr) return;
  for (int32_t i = 0; i < count; ++i) copy[i] = POINT{ToDevice(points[i].x, 1), ToDevice(points[i].y, 0)};
  Record(CLayoutPolygon::New(copy, count, closed, fill, outline, outlineColor));
}

void CLayoutRecorder::Polyline(const hostabi::PenRecord* pen, const POINT* points, int32_t count) {
  // Drawn whatever the pen; without one it is outlined in white.
  RecordPolygon(points, count, false, Resolve(kWhite), pen != nullptr, Resolve(pen != nullptr ? pen->color : kWhite));
}

void CLayoutRecorder::Polygon(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen, const POINT* points,
                              int32_t count) {
  // A missing brush fills in white; a missing pen turns the outline off, though white is still
  // stored as its colour.
  RecordPolygon(points, count, true, Resolve(brush != nullptr ? brush->color : kWhite), pen != nullptr,
                Resolve(pen != nullptr ? pen->color : kWhite));
}

// ---- images ----------------------------------------------------------------------------

void CLayoutRecorder::DrawImage(hostabi::IHostImage* image, const void*, const hostabi::PainterRect* source,
                                const hostabi::PainterRect* dest) {
  // Without both rectangles nothing is recorded. The source edges stay in the image's own pixels,
  // and the picture shows the image passed in, with only the address taken from the pending state.
  if (source != nullptr && dest != nullptr) {
    // The destination is converted but never clamped: a picture is shown whole.
    Record(CLayoutPicture::New(ToDevice(EdgesOf(*dest)), image, pendingAddress_, EdgesOf(*source)));
  }
  // Cleared even when nothing was recorded, so the address cannot attach itself to a later image.
  if (pendingImage_ != nullptr) pendingImage_->Release();
  pendingImage_ = nullptr;
  pendingAddress_.Release();
}

// ---- text ------------------------------------------------------------------------------

void CLayoutRecorder::DrawTextRun(hostabi::IHostFont* font, const hostabi::TextRunRecord* run, POINT origin,
                                  uint32_t) {
  if (font == nullptr || run == nullptr) return;
  LOGFONTW logFont{};
  font->GetLogFont(&logFont);

  const int32_t charCount = run->chars != nullptr ? CountOf(run->charCount) : 0;
  const int32_t advanceCount = run->advances != nullptr ? CountOf(run->advanceCount) : 0;
  CRefString text;
  // A run whose text cannot be copied is dropped before it can set the first-line height.
  if (charCount > 0 && text.Assign(run->chars, charCount) != 0) return;

  // The run's width in screen pixels; the advances of its characters in
  // device units (a character past the caller's advances has none).
  int64_t width = 0;
  for (int32_t i = 0; i < advanceCount; ++i) width += run->advances[i];
  // The width above sums all advances, but only those with a character are converted: five
  // advances of 10 for three characters give a width of 50 and three converted advances.
  const int32_t converted = std::min(advanceCount, charCount);
  CStackOrHeapBuffer<int32_t, kStackAdvances> advances(static_cast<size_t>(converted));
  if (advances.Data() == nullptr) return;
  for (int32_t i = 0; i < converted; ++i) advances.Data()[i] = ToDevice(run->advances[i], 1);

  hostabi::IHostDeviceInformation* device = DeviceInformation();
  hostabi::FontMetrics metrics{0, 0, 0};
  font->GetMetrics(&metrics, device);
  // The device information comes with a reference that is given back once the metrics are read.
  if (device != nullptr) device->Release();
  // Taken from the first run measured, before the limit and blank tests below, so a run that is
  // then dropped still sets it.
  if (firstLineHeight_ == -1) firstLineHeight_ = ToDevice(metrics.lineHeight, 0);

  // The origin is on the baseline.
  const int64_t top = int64_t{origin.y} - metrics.ascent;
  // An origin of (10, 100) with ascent 12, line height 16 and width 50 gives (10, 88, 60, 104).
  const RECT screen{origin.x, SaturateToInt32(top), SaturateToInt32(int64_t{origin.x} + width),
                    SaturateToInt32(top + metrics.lineHeight)};
  const Clamped clamped = ClampToLimits(ToDevice(screen));
  // A run reaching below the height limit is dropped whole, never cut through its line.
  if (clamped.vertical || clamped.rect.top > heightLimit_) return;
  if (clamped.horizontal) {
    // Both edges are in device units here, like the converted advances. This is 0 or less when the
    // run starts at or past the width limit.
    const int64_t available = int64_t{clamped.rect.right} - clamped.rect.left;
    if (available <= 0) return;
    int32_t kept = 0;
    int64_t sum = 0;
    while (kept < converted && sum + advances.Data()[kept] <= available) sum += advances.Data()[kept++];
    // Keeps the characters that fit entirely: with 25 available and advances of 10, 10 and 10, two
    // are kept, as the third would reach 30. Characters without an advance go too, and the
    // rectangle keeps its clamped width of 25.
    text.Truncate(kept);
  }
  // Tested after the cut, because a run may have only its leading spaces left.
  if (IsBlank(text)) return;
  Record(CLayoutText::New(clamped.rect, text, Resolve(run->color), logFont, advances.Data(), converted));
}

}  // namespace vl
