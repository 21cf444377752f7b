// CWebCanvas: the graphics context the web engine draws through. Each call
// is forwarded to a painter of the painting module (a real one, or the
// recording painter) in the painter's terms: integer coordinates shifted by
// the canvas's origin, COLORREF colours, and pen, brush, text-run and path
// fill records built afresh for the call. Without a painter every drawing
// call does nothing.
#pragma once
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "hostabi/web_canvas.h"

namespace vl {

// More points than this in one polygon draw nothing.
inline constexpr int32_t kMaxCanvasPoints = 1000000;

class CWebCanvas final : public hostabi::IWebCanvas, public hostabi::IDeletingDestructor {
 public:
  // The painter and the sink (either may be null) get one reference each.
  // A canvas that lives in one call (destroyAtZero false) is never destroyed
  // by Release: its maker destroys it with Destroy.
  CWebCanvas(hostabi::IHostPainter* painter, hostabi::IImageSink* sink, int32_t originX, int32_t originY,
             bool destroyAtZero = true);
  CWebCanvas(const CWebCanvas&) = delete;
  CWebCanvas& operator=(const CWebCanvas&) = delete;
  void Destroy() { DeletingDestructor(1); }

  uint32_t GetVersion() override { return hostabi::kWebCanvasVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  void DrawText(hostabi::IPainterHandle* font, uint32_t value, uintptr_t ignored, const int32_t* advances,
                uint32_t advanceCount, int32_t x, int32_t y, const char16_t* chars, uint32_t length) override;
  void SetFillColor(uint32_t argb, uintptr_t) override;
  void SetStrokeColor(uint32_t argb, uintptr_t) override;
  void SetOpacity(float opacity) override { opacity_ = opacity; }
  void DrawLineForText(float x, float y, float length, float thickness, uint32_t argb, uintptr_t,
                       uintptr_t) override;
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t style, float width, uint32_t argb,
                uintptr_t) override;
  void DrawRectangle(float x, float y, float width, float height, uint32_t style, uint32_t strokeArgb, uintptr_t,
                     uint32_t fillArgb, uintptr_t) override;
  void FillRectangle(float x, float y, float width, float height, uint32_t argb, uintptr_t) override;
  void FillRectEdges(float left, float top, float right, float bottom) override;
  void DrawImage(hostabi::IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx, float sy,
                 float sw, float sh, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override;
  void DrawPolygon(int32_t count, const double* points, uintptr_t, uint32_t style, uint32_t strokeArgb, uintptr_t,
                   uint32_t fillArgb, uintptr_t) override;
  void DrawEllipse(float x, float y, float width, float height, uint32_t style, uint32_t strokeArgb, uintptr_t,
                   uint32_t fillArgb, uintptr_t) override;
  void ApplyPath(hostabi::IDrawPath* path, uintptr_t) override;
  void DrawPath(hostabi::IDrawPath* path, uintptr_t, int32_t width, uint32_t style, uint32_t strokeArgb, uintptr_t,
                uint32_t fillArgb, uintptr_t) override;
  void DrawImageScaled(hostabi::IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx, float sy,
                       float sw, float sh, double scaleX, double scaleY, uintptr_t, uintptr_t, uintptr_t) override;
  hostabi::PainterDC GetNativeHandle() override;
  void Save() override;
  void Restore() override;
  void Clip(float x, float y, float width, float height) override;

  void* DeletingDestructor(uint32_t flags) override;

  hostabi::IHostPainter* Painter() const { return painter_; }
  COLORREF FillColor() const { return fillColor_; }
  COLORREF StrokeColor() const { return strokeColor_; }
  float Opacity() const { return opacity_; }
  uint32_t RefCount() const { return refCount_; }

 private:
  struct SavedState {
    SavedState* next;
    COLORREF fill;
    COLORREF stroke;
    float opacity;
  };

  ~CWebCanvas();
  hostabi::PenRecord Pen(uint32_t penStyle, int32_t width, COLORREF color) const;
  hostabi::BrushRecord Brush(COLORREF color, uint8_t opacity) const;
  hostabi::PainterRect Placed(float x, float y, float width, float height) const;
  void DrawImageWith(hostabi::IHostImageHolder* image, uint32_t kind, bool scaled, double scaleX, double scaleY,
                     float dx, float dy, float dw, float dh, float sx, float sy, float sw, float sh);
  // The device object behind the painter (through a fresh information
  // object, released here); null anywhere gives null.
  hostabi::IHostDevice* DeviceOf(hostabi::IHostDeviceInformation** info) const;

  uint32_t refCount_ = 1;
  hostabi::IHostPainter* painter_;
  hostabi::IImageSink* sink_;
  hostabi::PainterDC nativeHandle_ = nullptr;
  COLORREF fillColor_ = 0;
  COLORREF strokeColor_ = 0;
  float opacity_ = 1.0f;
  SavedState* saved_ = nullptr;
  int32_t depth_ = 0;
  int32_t originX_;
  int32_t originY_;
  bool destroyAtZero_;
};

}  // namespace vl
