/*
 * Translates a page engine's drawing calls into calls on a host painter. Each call turns float
 * coordinates into whole numbers, adds the canvas's origin, packs colours and styles into pen and
 * brush records, and passes them on; paths are moved by a painter transform instead. Text and
 * edge-based fills take their colour from the current fill colour, so that has to be set before
 * them. Save and Restore keep this colour state in step with the painter's own state. Fonts,
 * images and paths are accepted only as this library's own classes, and without a painter nothing
 * is drawn.
 */
#include "htmllayout/web_canvas.h"

#include <memory>
#include <new>
#include <vector>

#include "foundation/matrix.h"
#include "host/painter_path_records.h"
#include "htmllayout/canvas_values.h"
#include "htmllayout/draw_path.h"
#include "htmllayout/host_image.h"
#include "htmllayout/painter_handle.h"
#include "htmllayout/stroke_style.h"
#include "platform/interlocked.h"

namespace vl {
namespace {

// The record types of the brush and text-run records: tables whose only
// operation is the record's destructor (the records are plain data).
void DestroyRecord(void*) {}
using RecordDestructor = void (*)(void*);
// The records store a pointer to this table. It has static storage, so the pointer stays valid
// however long a record is kept.
constexpr RecordDestructor kBrushRecordType[1] = {&DestroyRecord};
constexpr RecordDestructor kTextRunRecordType[1] = {&DestroyRecord};

// Adds in 64 bits and clamps, since a page coordinate near the limit plus the origin could
// overflow int32_t. For example 2147483000 + 1000 gives INT32_MAX, not a negative position.
int32_t Add(int32_t origin, int32_t value) {
  const int64_t sum = static_cast<int64_t>(origin) + value;
  return sum > INT32_MAX ? INT32_MAX : (sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum));
}

// Looks at colour and style only. The width is not part of it; DrawPath, which takes a width from
// its caller, tests that itself.
bool Usable(const hostabi::PenRecord& pen) { return IsValidColor(pen.color) && pen.style != hostabi::kPenStyleNone; }

}  // namespace

// Either pointer may be null; those given are kept alive by a reference until the destructor. With
// destroyAtZero false, the last Release leaves the object alone, and its owner has to end its
// life.
CWebCanvas::CWebCanvas(hostabi::IHostPainter* painter, hostabi::IImageSink* sink, int32_t originX, int32_t originY,
                       bool destroyAtZero)
    : painter_(painter), sink_(sink), originX_(originX), originY_(originY), destroyAtZero_(destroyAtZero) {
  if (painter_ != nullptr) painter_->AddRef();
  if (sink_ != nullptr) sink_->AddRef();
}

CWebCanvas::~CWebCanvas() {
  // Must come before the painter is released, because the device is reached through it. The
  // information object is held until the DC has been given back.
  if (nativeHandle_ != nullptr) {
    hostabi::IHostDeviceInformation* info = nullptr;
    if (hostabi::IHostDevice* device = DeviceOf(&info)) device->ReleaseDC(nativeHandle_);
    if (info != nullptr) info->Release();
  }
  // Frees the states of saves that had no matching Restore.
  while (saved_ != nullptr) {
    SavedState* next = saved_->next;
    delete saved_;
    saved_ = next;
  }
  if (sink_ != nullptr) sink_->Release();
  if (painter_ != nullptr) painter_->Release();
}

uint32_t CWebCanvas::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CWebCanvas::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  // The count is kept in a local because the members are gone once the object has been deleted.
  if (count == 0 && destroyAtZero_) DeletingDestructor(1);
  return count;
}

// Bit 0 of the flags decides whether the memory is freed too; without it only the destructor runs,
// for storage that belongs to someone else. The returned pointer is then just an address, not a
// live object.
void* CWebCanvas::DeletingDestructor(uint32_t flags) {
  this->~CWebCanvas();
  if (flags & 1) ::operator delete(this);
  return this;
}

// The braces zero whatever isn't set here. The opacity is fixed at 255, so an alpha in the
// engine's colour doesn't make a line translucent through this record.
hostabi::PenRecord CWebCanvas::Pen(uint32_t penStyle, int32_t width, COLORREF color) const {
  hostabi::PenRecord pen{};
  pen.size = hostabi::kPenRecordSize;
  pen.style = penStyle;
  pen.width = width;
  pen.color = color;
  pen.opacity = 255;
  pen.join = 2;
  pen.miterLimit = 10.0;
  return pen;
}

hostabi::BrushRecord CWebCanvas::Brush(COLORREF color, uint8_t opacity) const {
  hostabi::BrushRecord brush{};
  brush.recordType = kBrushRecordType;
  brush.size = hostabi::kBrushRecordSize;
  brush.style = hostabi::kBrushStyleSolid;
  brush.color = color;
  brush.opacity = opacity;
  return brush;
}

// A PainterRect is a position and a size, so the origin moves the position alone. Each value is
// cut to a whole number by itself: x 10.7 and width 5.6 at origin 3 give 13 and 5.
hostabi::PainterRect CWebCanvas::Placed(float x, float y, float width, float height) const {
  return hostabi::PainterRect{Add(originX_, TruncateToInt32(x)), Add(originY_, TruncateToInt32(y)),
                              TruncateToInt32(width), TruncateToInt32(height)};
}

void CWebCanvas::DrawText(hostabi::IPainterHandle* font, uint32_t value, uintptr_t, const int32_t* advances,
                          uint32_t advanceCount, int32_t x, int32_t y, const char16_t* chars, uint32_t length) {
  auto* holder = dynamic_cast<CPainterHandle*>(font);
  // The cast gives null both for a null font and for a handle of another class; either way the
  // text is skipped.
  if (painter_ == nullptr || holder == nullptr || holder->Font() == nullptr) return;
  hostabi::TextRunRecord run{};
  run.recordType = kTextRunRecordType;
  run.size = hostabi::kTextRunRecordSize;
  run.value = value;
  // The advances and characters are not copied here, so the caller's arrays must stay valid during
  // the painter's call.
  run.advances = advances;
  run.advanceCount = advanceCount;
  run.chars = chars;
  run.charCount = length;
  // Text has no colour parameter: it takes the last SetFillColor, or the colour brought back by
  // Restore.
  run.color = fillColor_;
  painter_->DrawTextRun(holder->Font(), &run, POINT{Add(originX_, x), Add(originY_, y)}, 0);
}

void CWebCanvas::SetFillColor(uint32_t argb, uintptr_t) { fillColor_ = ArgbToColorRef(argb); }
void CWebCanvas::SetStrokeColor(uint32_t argb, uintptr_t) { strokeColor_ = ArgbToColorRef(argb); }

void CWebCanvas::DrawLineForText(float x, float y, float length, float thickness, uint32_t argb, uintptr_t,
                                 uintptr_t) {
  if (painter_ == nullptr) return;
  int32_t width = 1;
  double line = y;
  // The engine gives the top of the line, while the painter draws around its middle. With y = 20
  // and thickness 3 the pen is 3 wide at 20 + 1.5 = 21.5, cut to 21. Up to a thickness of 1 the
  // line stays at y with width 1.
  if (thickness > 1.0f) {
    width = TruncateToInt32(thickness);
    line = static_cast<double>(y) + static_cast<double>(thickness) * 0.5;
  }
  const hostabi::PenRecord pen = Pen(0, width, ArgbToColorRef(argb));
  const int32_t lineY = Add(originY_, TruncateToInt32(line));
  // The end is summed as double before it is cut, so the fractions of x and length count together:
  // 0.5 + 7.5 ends at 8, not at 7.
  painter_->Line(&pen, POINT{Add(originX_, TruncateToInt32(x)), lineY},
                 POINT{Add(originX_, TruncateToInt32(static_cast<double>(x) + length)), lineY});
}

void CWebCanvas::DrawLine(float x1, float y1, float x2, float y2, uint32_t style, float width, uint32_t argb,
                          uintptr_t) {
  if (painter_ == nullptr) return;
  const hostabi::PenRecord pen = Pen(PenStyleFromEngine(style), TruncateToInt32(width), ArgbToColorRef(argb));
  painter_->Line(&pen, POINT{Add(originX_, TruncateToInt32(x1)), Add(originY_, TruncateToInt32(y1))},
                 POINT{Add(originX_, TruncateToInt32(x2)), Add(originY_, TruncateToInt32(y2))});
}

void CWebCanvas::DrawRectangle(float x, float y, float width, float height, uint32_t style, uint32_t strokeArgb,
                               uintptr_t, uint32_t fillArgb, uintptr_t) {
  if (painter_ == nullptr) return;
  // The engine passes no width for shapes, so the outline is 1 wide.
  const hostabi::PenRecord pen = Pen(PenStyleFromEngine(style), 1, ArgbToColorRef(strokeArgb));
  const COLORREF fill = ArgbToColorRef(fillArgb);
  const hostabi::BrushRecord brush = Brush(fill, 255);
  const hostabi::PainterRect rect = Placed(x, y, width, height);
  // A valid fill colour chooses the filled form, and a pen that can't be used becomes null there,
  // meaning no outline.
  if (IsValidColor(fill)) {
    painter_->FillRectangle(&brush, Usable(pen) ? &pen : nullptr, &rect);
  } else {
    painter_->RectangleOutline(&pen, &rect);  // whether the pen is usable or not
  }
}

void CWebCanvas::FillRectangle(float x, float y, float width, float height, uint32_t argb, uintptr_t) {
  if (painter_ == nullptr) return;
  const uint8_t alpha = static_cast<uint8_t>(argb >> 24);
  // Unlike the shapes with an outline, this fill keeps the colour's alpha: 0x80FF0000 gives an
  // opacity of 128. An alpha byte of 0 is passed on as 255.
  const hostabi::BrushRecord brush = Brush(ArgbToColorRef(argb), alpha == 0 ? 255 : alpha);
  const hostabi::PainterRect rect = Placed(x, y, width, height);
  painter_->FillRectangle(&brush, nullptr, &rect);
}

// Takes edges, not a size, and the current fill colour.
void CWebCanvas::FillRectEdges(float left, float top, float right, float bottom) {
  if (painter_ == nullptr) return;
  const hostabi::BrushRecord brush = Brush(fillColor_, 255);
  const int32_t l = TruncateToInt32(left), t = TruncateToInt32(top);
  // The size is the difference of the edges after cutting, so rectangles that share an edge meet
  // without a gap: left 10.7 and right 16.3 give 16 - 10 = 6. Subtracting as double keeps edges
  // far apart from overflowing int32_t.
  const hostabi::PainterRect rect{Add(originX_, l), Add(originY_, t),
                                  TruncateToInt32(static_cast<double>(TruncateToInt32(right)) - l),
                                  TruncateToInt32(static_cast<double>(TruncateToInt32(bottom)) - t)};
  painter_->FillRectangle(&brush, nullptr, &rect);
}

void CWebCanvas::DrawImageWith(hostabi::IHostImageHolder* image, uint32_t kind, bool scaled, double scaleX,
                               double scaleY, float dx, float dy, float dw, float dh, float sx, float sy, float sw,
                               float sh) {
  auto* holder = dynamic_cast<CHostImage*>(image);
  // Anything but a CHostImage that really holds an image is skipped before the sink hears of it.
  if (painter_ == nullptr || holder == nullptr || holder->Image() == nullptr) return;
  CStrokeStyle options(kind);
  if (scaled) options.SetScale(scaleX, scaleY);
  // The source rectangle is in the image's own pixels, so the origin is not added to it; only the
  // destination is placed on the page.
  const hostabi::PainterRect source{TruncateToInt32(sx), TruncateToInt32(sy), TruncateToInt32(sw),
                                    TruncateToInt32(sh)};
  const hostabi::PainterRect dest = Placed(dx, dy, dw, dh);
  // Must come right before the drawing call: DrawImage on the painter carries no name, so the sink
  // has to know the image and its address beforehand.
  if (sink_ != nullptr) sink_->SetPendingImage(holder->Image(), holder->Name());
  painter_->DrawImage(holder->Image(), &options, &source, &dest);
}

void CWebCanvas::DrawImage(hostabi::IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx,
                           float sy, float sw, float sh, uintptr_t, uintptr_t, uintptr_t, uintptr_t) {
  DrawImageWith(image, 3, false, 1.0, 1.0, dx, dy, dw, dh, sx, sy, sw, sh);
}

void CWebCanvas::DrawImageScaled(hostabi::IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx,
                                 float sy, float sw, float sh, double scaleX, double scaleY, uintptr_t, uintptr_t,
                                 uintptr_t) {
  DrawImageWith(image, 4, true, scaleX, scaleY, dx, dy, dw, dh, sx, sy, sw, sh);
}

void CWebCanvas::DrawPolygon(int32_t count, const double* points, uintptr_t, uint32_t style, uint32_t strokeArgb,
                             uintptr_t, uint32_t fillArgb, uintptr_t) {
  // The count is bounded before it sizes an allocation. `points` must hold 2 * count doubles, as x
  // and y in turn.
  if (painter_ == nullptr || points == nullptr || count < 1 || count > kMaxCanvasPoints) return;
  const hostabi::PenRecord pen = Pen(PenStyleFromEngine(style), 1, ArgbToColorRef(strokeArgb));
  const COLORREF fill = ArgbToColorRef(fillArgb);
  const hostabi::BrushRecord brush = Brush(fill, 255);
  // Leaves before the copy is made if neither outline nor fill would show. It also means that the
  // pen is usable in the Polyline branch below.
  if (!Usable(pen) && !IsValidColor(fill)) return;
  std::vector<POINT> copy;
  // The exception is caught here so that a lack of memory costs this one shape and doesn't unwind
  // into the engine.
  try {
    copy.resize(static_cast<size_t>(count));
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int32_t i = 0; i < count; ++i)
    copy[i] = POINT{Add(originX_, TruncateToInt32(points[2 * i])), Add(originY_, TruncateToInt32(points[2 * i + 1]))};
  if (IsValidColor(fill)) {
    painter_->Polygon(&brush, Usable(pen) ? &pen : nullptr, copy.data(), count);
  } else {
    painter_->Polyline(&pen, copy.data(), count);
  }
}

void CWebCanvas::DrawEllipse(float x, float y, float width, float height, uint32_t style, uint32_t strokeArgb,
                             uintptr_t, uint32_t fillArgb, uintptr_t) {
  if (painter_ == nullptr) return;
  const hostabi::PenRecord pen = Pen(PenStyleFromEngine(style), 1, ArgbToColorRef(strokeArgb));
  const COLORREF fill = ArgbToColorRef(fillArgb);
  const hostabi::BrushRecord brush = Brush(fill, 255);
  const hostabi::PainterRect rect = Placed(x, y, width, height);
  if (IsValidColor(fill)) {
    // With neither a valid fill nor a usable pen nothing is drawn; DrawRectangle, in contrast,
    // passes its outline on in any case.
    painter_->FillEllipse(&brush, Usable(pen) ? &pen : nullptr, &rect);
  } else if (Usable(pen)) {
    painter_->EllipseOutline(&pen, &rect);
  }
}

void CWebCanvas::ApplyPath(hostabi::IDrawPath* path, uintptr_t) {
  auto* ours = dynamic_cast<CDrawPath*>(path);
  if (painter_ == nullptr || ours == nullptr) return;
  painter_->ApplyPath(&ours->Data(), 0);
}

void CWebCanvas::DrawPath(hostabi::IDrawPath* path, uintptr_t, int32_t width, uint32_t style, uint32_t strokeArgb,
                          uintptr_t, uint32_t fillArgb, uintptr_t) {
  auto* ours = dynamic_cast<CDrawPath*>(path);
  if (painter_ == nullptr || ours == nullptr) return;
  const hostabi::PenRecord pen = Pen(PenStyleFromEngine(style), width, ArgbToColorRef(strokeArgb));
  // Here the width comes from the caller, so zero or less counts as no outline.
  const bool penUsable = Usable(pen) && width > 0;
  // Allocated without throwing; the unique_ptr frees the record on each of the returns below.
  std::unique_ptr<hostabi::PathFillRecord> fill(new (std::nothrow) hostabi::PathFillRecord);
  if (fill == nullptr) return;
  fill->color = ArgbToColorRef(fillArgb);
  fill->alpha = static_cast<uint8_t>(fillArgb >> 24);
  const bool fillValid = IsValidColor(fill->color);
  if (!penUsable && !fillValid) return;
  // The points are inside the path object, so they can't be moved one by one as in DrawPolygon;
  // the painter is shifted instead, and left alone if the origin is 0, 0.
  const bool moved = originX_ != 0 || originY_ != 0;
  if (moved) {
    painter_->Save();
    CMatrix translate(3);
    // Starts from the identity and sets only the third column, which holds the shift: with origin
    // 10, 20 the point (1, 2) lands on (11, 22).
    translate.CopyFrom(*CMatrix::Identity(3));
    translate.At(0, 2) = originX_;
    translate.At(1, 2) = originY_;
    painter_->Transform(&translate);
  }
  // The fill goes first so that the outline lies on top of it.
  if (fillValid) painter_->FillPath(fill.get(), &ours->Data());
  if (penUsable) painter_->StrokePath(&pen, &ours->Data());
  // Undoes the shift for later calls. No return lies between the Save and this line, so the two
  // stay paired.
  if (moved) painter_->Restore();
}

// Hands out the information object through `info`, and the caller must release it, even if the
// device is null. Callers do so only after they have finished with the device.
hostabi::IHostDevice* CWebCanvas::DeviceOf(hostabi::IHostDeviceInformation** info) const {
  *info = painter_ != nullptr ? painter_->DeviceInformation() : nullptr;
  return *info != nullptr ? (*info)->Device() : nullptr;
}

// The DC is fetched on first use and then kept, so repeated calls give the same one until the
// destructor returns it. A null result isn't remembered as final: the next call tries again.
hostabi::PainterDC CWebCanvas::GetNativeHandle() {
  if (nativeHandle_ != nullptr) return nativeHandle_;
  hostabi::IHostDeviceInformation* info = nullptr;
  if (hostabi::IHostDevice* device = DeviceOf(&info)) nativeHandle_ = device->GetDC();
  if (info != nullptr) info->Release();
  return nativeHandle_;
}

void CWebCanvas::Save() {
  // The states form a linked stack with the newest first; the new one points to the previous top.
  auto* state = new (std::nothrow) SavedState{saved_, fillColor_, strokeColor_, opacity_};
  if (state != nullptr) {
    saved_ = state;
    ++depth_;
  }
  if (painter_ != nullptr) painter_->Save();
}

// The painter is restored first, even if no state is saved here; in that case the canvas's own
// colours stay as they are.
void CWebCanvas::Restore() {
  if (painter_ != nullptr) painter_->Restore();
  if (saved_ == nullptr) return;
  SavedState* state = saved_;
  // Unlinks the state before it is deleted, so saved_ doesn't point to freed memory.
  saved_ = state->next;
  --depth_;
  fillColor_ = state->fill;
  strokeColor_ = state->stroke;
  opacity_ = state->opacity;
  delete state;
}

// The clip isn't part of SavedState. It exists only in the painter, so lifting it is left to the
// painter's own Restore.
void CWebCanvas::Clip(float x, float y, float width, float height) {
  if (painter_ == nullptr) return;
  const hostabi::PainterRect rect = Placed(x, y, width, height);
  painter_->Clip(&rect, 0);
}

}  // namespace vl
