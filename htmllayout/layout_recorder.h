// CLayoutRecorder: a painter of the painting module's interface that turns
// what is painted on it into display elements. Lines and rectangles become
// boxes, ellipses boxes of the ellipse shape, polylines and polygons
// polygons, images pictures and text runs text elements; each is appended
// to the caller's element list with the one reference it is born with.
// Coordinates arrive in screen pixels and are converted into device units
// of the graphics context; what reaches beyond the limits (width, height)
// is clamped, cut or dropped. Colours are resolved by a measuring painter
// of the painting module (a 1 x 1 surface) that the recorder makes.
//
// The recorder is also the canvas's image sink: SetPendingImage announces
// the image and address of the picture drawn next. Both tables share one
// reference count. An embedded recorder (made by the layout block for one
// painting) is never destroyed by Release; its owner destroys it. A
// free-standing one deletes itself when the count reaches 0.
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"
#include "hostabi/deleting_destructor.h"
#include "hostabi/layout.h"
#include "hostabi/web_canvas.h"

namespace vl {

class CLayoutElementList;

class CLayoutRecorder final : public hostabi::IHostPainter,
                              public hostabi::IImageSink,
                              public hostabi::IDeletingDestructor {
 public:
  enum class Lifetime { kEmbedded, kFreeStanding };

  // The list is borrowed and must outlive the recorder; the context (may be
  // null: coordinates then stay in screen pixels) gets one reference.
  CLayoutRecorder(CLayoutElementList* list, hostabi::IGraphicsContext* context, int32_t widthLimit,
                  int32_t heightLimit, Lifetime lifetime);
  CLayoutRecorder(const CLayoutRecorder&) = delete;
  CLayoutRecorder& operator=(const CLayoutRecorder&) = delete;
  ~CLayoutRecorder();

  // The height of the first text run drawn (device units), -1 before any.
  int32_t FirstLineHeight() const { return firstLineHeight_; }
  uint32_t RefCount() const { return refCount_; }
  hostabi::IImageSink* ImageSink() { return this; }
  // The painter that resolves colours (null without the painting module).
  hostabi::IHostPainter* MeasuringPainter() const { return measuring_; }

  // Both tables.
  uint32_t AddRef() override;
  uint32_t Release() override;

  // IImageSink: one reference to the image, a copy of the address.
  void SetPendingImage(hostabi::IHostImage* image, const char16_t* address) override;

  void* DeletingDestructor(uint32_t flags) override;

  // IHostPainter: the drawing operations that record.
  void Line(const hostabi::PenRecord* pen, POINT from, POINT to) override;  // 3
  void RectangleOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) override;  // 5
  void FillRectangle(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                     const hostabi::PainterRect* rect) override;  // 6
  void Polyline(const hostabi::PenRecord* pen, const POINT* points, int32_t count) override;  // 8
  void Polygon(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen, const POINT* points,
               int32_t count) override;  // 9
  void EllipseOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) override;  // 11
  void FillEllipse(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                   const hostabi::PainterRect* rect) override;  // 12
  void DrawImage(hostabi::IHostImage* image, const void* options, const hostabi::PainterRect* source,
                 const hostabi::PainterRect* dest) override;  // 34
  void DrawTextRun(hostabi::IHostFont* font, const hostabi::TextRunRecord* run, POINT origin,
                   uint32_t mode) override;  // 63

  // Constant answers.
  uint32_t Query2(uintptr_t) override { return 0; }
  hostabi::IHostDeviceInformation* DeviceInformation() override { return nullptr; }  // 25
  hostabi::IHostFont* CreateFont() override { return nullptr; }                       // 26
  void* Query27() override { return nullptr; }
  uint32_t Query43(uintptr_t) override { return 0; }
  COLORREF ResolveColor(const COLORREF*) override { return 0x00FF0000; }  // 49
  const char16_t* Query50() override { return u""; }
  uint8_t Query51(uintptr_t) override { return 255; }
  const char16_t* Query52() override { return u""; }
  double Query55(uintptr_t) override { return 0.0; }
  uint32_t Query58(uintptr_t, uintptr_t) override { return 0; }

  // Operations that record nothing: the RTF layout's measuring and drawing,
  // clipping, states, transforms and paths.
  uint32_t TextExtent(hostabi::IHostFont*, const char16_t*, int32_t, SIZE*) override { return 0; }    // 14
  uint32_t DrawTextRecord(hostabi::IHostFont*, const char16_t*, int32_t, const hostabi::TextDrawRecord*) override {
    return 0;
  }  // 16
  uint32_t DrawImageAt(hostabi::IHostImage*, int32_t, int32_t, int32_t, int32_t) override { return 0; }  // 18
  void Clip(const hostabi::PainterRect*, uint32_t) override {}                                          // 19
  void Save() override {}                                                                               // 22
  void Restore() override {}                                                                            // 23
  void StrokePath(const hostabi::PenRecord*, const hostabi::PathData*) override {}                       // 39
  void FillPath(const hostabi::PathFillRecord*, const hostabi::PathData*) override {}                    // 40
  void Transform(const CMatrix*) override {}                                                            // 41
  void ApplyPath(const hostabi::PathData*, uint32_t) override {}                                         // 62
  void Placeholder4(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder7(uintptr_t, uintptr_t) override {}
  void Placeholder10(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder13(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder15(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder17(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder20(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder21(uintptr_t, uintptr_t) override {}
  void Placeholder24(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder28(uintptr_t, uintptr_t) override {}
  void Placeholder29(uintptr_t, uintptr_t) override {}
  void Placeholder30(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder31(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder32(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder33(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder35(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder36(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder37(uintptr_t) override {}
  void Placeholder38(uintptr_t) override {}
  void Placeholder42(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder44(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder45(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder46(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder47(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder48(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder53(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder54(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder56(uintptr_t) override {}
  void Placeholder57(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder59(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder60(uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder61(uintptr_t) override {}
  void Placeholder64(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Placeholder65(uintptr_t, uintptr_t) override {}

 private:
  // A converted rectangle and what clamping it against the limits did.
  struct Clamped {
    RECT rect;
    bool horizontal;  // the right edge was beyond the width limit
    bool vertical;    // the bottom (or the top) was beyond the height limit
  };

  // Screen pixels -> device units on one axis (horizontal when the flag is
  // set); the value is first kept within what the conversion can represent.
  int32_t ToDevice(int64_t value, int32_t horizontal) const;
  // A width of a line or border: converted when above 1.
  int32_t WidthToDevice(int32_t width, int32_t horizontal) const;
  RECT ToDevice(const RECT& screen) const;
  Clamped ClampToLimits(const RECT& device) const;
  COLORREF Resolve(COLORREF color) const;
  void Record(hostabi::ILayoutElement* element);
  void RecordOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect, int32_t shape);
  void RecordFill(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                  const hostabi::PainterRect* rect, int32_t shape);
  void RecordPolygon(const POINT* points, int32_t count, bool closed, COLORREF fill, bool outline,
                     COLORREF outlineColor);

  uint32_t refCount_ = 1;
  CLayoutElementList* list_;
  hostabi::IHostPainter* measuring_ = nullptr;
  hostabi::IGraphicsContext* context_;
  hostabi::IUnitConverter* units_ = nullptr;
  int32_t widthLimit_;
  int32_t heightLimit_;
  int32_t firstLineHeight_ = -1;
  hostabi::IHostImage* pendingImage_ = nullptr;
  CRefString pendingAddress_;
  // The largest screen magnitude per axis (vertical, horizontal) whose
  // conversion stays within int32.
  int64_t screenBound_[2] = {INT32_MAX, INT32_MAX};
  Lifetime lifetime_;
};

}  // namespace vl
