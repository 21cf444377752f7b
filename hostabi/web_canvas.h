// What the component gives the host's web engine to draw and measure with:
// the canvas (a graphics context in the engine's terms: float coordinates,
// ARGB colours, the engine's stroke styles), the path object, the stroke
// style object given to image operations, the font handle and the image
// holder, and the image-address sink the canvas tells before it draws an
// image. Slot orders are the engine's. Arguments marked `ignored` are
// passed by the engine and not used.
#pragma once
#include <cstdint>

#include "hostabi/host_painter.h"

namespace vl::hostabi {

inline constexpr uint32_t kWebCanvasVersion = 8;
inline constexpr uint32_t kDrawPathVersion = 1;
inline constexpr uint32_t kPainterHandleVersion = 2;
inline constexpr uint32_t kHostImageVersion = 2;

struct IWebCanvas;

// A font of the painting module as the engine holds it.
struct IPainterHandle {
  virtual uint32_t GetVersion() = 0;                     // 0: 2
  virtual uint32_t AddRef() = 0;                         // 1
  virtual uint32_t Release() = 0;                        // 2
  virtual void SetLogFont(const LOGFONTW* font) = 0;     // 3
  // 4: the font's metrics for the canvas's device.
  virtual void GetMetrics(IWebCanvas* canvas, FontMetrics* metrics) = 0;
  // 5: measures a text: out words 1-6 = top, left, right, bottom, width,
  // characters measured; 1, or 0 with out untouched.
  virtual uint32_t MeasureRun(IWebCanvas* canvas, FontTextRecord* text, int32_t* out) = 0;
  // 6: the extent of a text; 1 or 0.
  virtual uint32_t MeasureText(IWebCanvas* canvas, const char16_t* text, int32_t count, SIZE* out) = 0;
  // 7: one advance per character; 1 or 0.
  virtual uint32_t GetAdvances(IWebCanvas* canvas, const char16_t* text, uintptr_t ignored, int32_t count,
                               int32_t* advances) = 0;
};

// An image of the painting module with the address it came from.
struct IHostImageHolder {
  virtual uint32_t GetVersion() = 0;        // 0: 2
  virtual uint32_t AddRef() = 0;            // 1
  virtual uint32_t Release() = 0;           // 2
  virtual int32_t Height() = 0;             // 3: pixels, 0 without an image
  virtual int32_t Width() = 0;              // 4
  virtual const char16_t* Name() = 0;       // 5: never null
};

// Told the image and its address just before the canvas draws an image.
struct IImageSink {
  virtual uint32_t AddRef() = 0;                                              // 0
  virtual uint32_t Release() = 0;                                             // 1
  virtual void SetPendingImage(IHostImage* image, const char16_t* address) = 0;  // 2
};

struct IDrawPath {
  virtual uint32_t GetVersion() = 0;  // 0: 1
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2
  virtual void AddRect(float x, float y, float width, float height) = 0;  // 3
  virtual void LineTo(float x, float y) = 0;                              // 4
  virtual void MoveTo(float x, float y) = 0;                              // 5
  virtual void Unused6(uintptr_t, uintptr_t) = 0;
  virtual uint32_t IsEmpty() = 0;  // 7
  virtual void Unused8(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Unused9(uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void BezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;  // 10
  virtual void Unused11(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;
  virtual void Arc(float x, float y, float radius, float startAngle, float endAngle, uint32_t anticlockwise) = 0;  // 12
  virtual void Close() = 0;                                  // 13
  virtual void GetCurrentPoint(float* x, float* y) = 0;      // 14
};

struct IWebCanvas {
  virtual uint32_t GetVersion() = 0;  // 0: 8
  virtual uint32_t AddRef() = 0;      // 1
  virtual uint32_t Release() = 0;     // 2
  virtual void DrawText(IPainterHandle* font, uint32_t value, uintptr_t ignored, const int32_t* advances,
                        uint32_t advanceCount, int32_t x, int32_t y, const char16_t* chars,
                        uint32_t length) = 0;                    // 3
  virtual void SetFillColor(uint32_t argb, uintptr_t ignored) = 0;    // 4
  virtual void SetStrokeColor(uint32_t argb, uintptr_t ignored) = 0;  // 5
  virtual void SetOpacity(float opacity) = 0;                         // 6
  virtual void DrawLineForText(float x, float y, float length, float thickness, uint32_t argb, uintptr_t ignored1,
                               uintptr_t ignored2) = 0;  // 7
  virtual void DrawLine(float x1, float y1, float x2, float y2, uint32_t style, float width, uint32_t argb,
                        uintptr_t ignored) = 0;  // 8
  virtual void DrawRectangle(float x, float y, float width, float height, uint32_t style, uint32_t strokeArgb,
                             uintptr_t ignored1, uint32_t fillArgb, uintptr_t ignored2) = 0;  // 9
  virtual void FillRectangle(float x, float y, float width, float height, uint32_t argb, uintptr_t ignored) = 0;  // 10
  virtual void FillRectEdges(float left, float top, float right, float bottom) = 0;  // 11
  virtual void DrawImage(IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx, float sy,
                         float sw, float sh, uintptr_t, uintptr_t, uintptr_t, uintptr_t) = 0;  // 12
  virtual void DrawPolygon(int32_t count, const double* points, uintptr_t ignored1, uint32_t style,
                           uint32_t strokeArgb, uintptr_t ignored2, uint32_t fillArgb, uintptr_t ignored3) = 0;  // 13
  virtual void DrawEllipse(float x, float y, float width, float height, uint32_t style, uint32_t strokeArgb,
                           uintptr_t ignored1, uint32_t fillArgb, uintptr_t ignored2) = 0;  // 14
  virtual void ApplyPath(IDrawPath* path, uintptr_t ignored) = 0;  // 15
  virtual void DrawPath(IDrawPath* path, uintptr_t ignored1, int32_t width, uint32_t style, uint32_t strokeArgb,
                        uintptr_t ignored2, uint32_t fillArgb, uintptr_t ignored3) = 0;  // 16
  virtual void DrawImageScaled(IHostImageHolder* image, float dx, float dy, float dw, float dh, float sx, float sy,
                               float sw, float sh, double scaleX, double scaleY, uintptr_t, uintptr_t,
                               uintptr_t) = 0;  // 17
  virtual PainterDC GetNativeHandle() = 0;  // 18
  virtual void Save() = 0;                  // 19
  virtual void Restore() = 0;               // 20
  virtual void Clip(float x, float y, float width, float height) = 0;  // 21
};

}  // namespace vl::hostabi
