// The stand-in's painter: draws with Cairo into the pixels of a memory
// device context (DeviceContextPixels, Cairo's RGB24 layout) or into an
// image surface of its own, and logs every call it receives (slot and the
// numbers of its arguments and records) for the tests. Its device object
// answers the technology of the device it was made for and hands out the
// device context. Slots the component does not name are logged and ignored.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hostabi/host_painter.h"
#include "platform/gdi.h"

typedef struct _cairo cairo_t;

namespace vl::hoststub {

class StubFont;

// One call as the painter received it: the slot, the numbers it was given
// (records flattened field by field, in the order the slot's comment in
// stub_painter.cpp lists) and the text of a text call.
struct PainterCall {
  int slot;
  std::vector<int64_t> values;
  std::u16string text;
};

class StubPainter;

class StubDevice final : public hostabi::IHostDevice {
 public:
  StubDevice(StubPainter* owner, HDC dc, int32_t technology) : owner_(owner), dc_(dc), technology_(technology) {}
  uint32_t AddRef() override;
  uint32_t Release() override;
  int32_t Technology() override { return technology_; }
  void Placeholder3() override {}
  void Placeholder4() override {}
  hostabi::PainterDC GetDC() override;
  void ReleaseDC(hostabi::PainterDC dc) override;
  // Device contexts handed out and not yet handed back.
  int32_t OutstandingDCs() const { return outstanding_; }

 private:
  StubPainter* owner_;
  HDC dc_;
  int32_t technology_;
  int32_t outstanding_ = 0;
};

class StubPainter final : public hostabi::IHostPainter {
 public:
  // Over a memory DC (drawing goes to the bitmap selected into it when the
  // call is made); `deviceDc` names the device it stands for (null: dc's).
  StubPainter(HDC dc, HDC deviceDc);
  // Over an image surface of width x height pixels (at least 1 x 1, white).
  StubPainter(int32_t width, int32_t height);
  StubPainter(const StubPainter&) = delete;
  StubPainter& operator=(const StubPainter&) = delete;

  const std::vector<PainterCall>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // The painter's own surface (size painters), 0x00RRGGBB rows top-down.
  const std::vector<uint32_t>& SurfacePixels() const { return surface_; }
  StubDevice& Device() { return device_; }
  // Makes slot 25 answer null from now on, as a painter without a device does.
  void AnswerNoDeviceInformation() { noDeviceInformation_ = true; }
  HDC DeviceContext() const { return dc_; }

  uint32_t AddRef() override;
  uint32_t Release() override;
  uint32_t Query2(uintptr_t) override;
  void Line(const hostabi::PenRecord* pen, POINT from, POINT to) override;
  void RectangleOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) override;
  void FillRectangle(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                     const hostabi::PainterRect* rect) override;
  void Polyline(const hostabi::PenRecord* pen, const POINT* points, int32_t count) override;
  void Polygon(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen, const POINT* points,
               int32_t count) override;
  void EllipseOutline(const hostabi::PenRecord* pen, const hostabi::PainterRect* rect) override;
  void FillEllipse(const hostabi::BrushRecord* brush, const hostabi::PenRecord* pen,
                   const hostabi::PainterRect* rect) override;
  uint32_t TextExtent(hostabi::IHostFont* font, const char16_t* text, int32_t count, SIZE* out) override;
  uint32_t DrawTextRecord(hostabi::IHostFont* font, const char16_t* text, int32_t count,
                          const hostabi::TextDrawRecord* record) override;
  uint32_t DrawImageAt(hostabi::IHostImage* image, int32_t x, int32_t y, int32_t width, int32_t height) override;
  void Clip(const hostabi::PainterRect* rect, uint32_t mode) override;
  void Save() override;
  void Restore() override;
  hostabi::IHostDeviceInformation* DeviceInformation() override;
  hostabi::IHostFont* CreateFont() override;
  void* Query27() override;
  void DrawImage(hostabi::IHostImage* image, const void* options, const hostabi::PainterRect* source,
                 const hostabi::PainterRect* dest) override;
  void StrokePath(const hostabi::PenRecord* pen, const hostabi::PathData* path) override;
  void FillPath(const hostabi::PathFillRecord* fill, const hostabi::PathData* path) override;
  void Transform(const CMatrix* matrix) override;
  uint32_t Query43(uintptr_t) override;
  COLORREF ResolveColor(const COLORREF* color) override;
  const char16_t* Query50() override;
  uint8_t Query51(uintptr_t) override;
  const char16_t* Query52() override;
  double Query55(uintptr_t) override;
  uint32_t Query58(uintptr_t, uintptr_t) override;
  void ApplyPath(const hostabi::PathData* path, uint32_t mode) override;
  void DrawTextRun(hostabi::IHostFont* font, const hostabi::TextRunRecord* run, POINT origin,
                   uint32_t mode) override;

  void Placeholder4(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(4, {a, b, c}); }
  void Placeholder7(uintptr_t a, uintptr_t b) override { Ignore(7, {a, b}); }
  void Placeholder10(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(10, {a, b, c}); }
  void Placeholder13(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(13, {a, b, c, d}); }
  void Placeholder15(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override {
    Ignore(15, {a, b, c, d, e});
  }
  void Placeholder17(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(17, {a, b, c, d}); }
  void Placeholder20(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(20, {a, b, c}); }
  void Placeholder21(uintptr_t a, uintptr_t b) override { Ignore(21, {a, b}); }
  void Placeholder24(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(24, {a, b, c}); }
  void Placeholder28(uintptr_t a, uintptr_t b) override { Ignore(28, {a, b}); }
  void Placeholder29(uintptr_t a, uintptr_t b) override { Ignore(29, {a, b}); }
  void Placeholder30(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override {
    Ignore(30, {a, b, c, d, e});
  }
  void Placeholder31(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(31, {a, b, c}); }
  void Placeholder32(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(32, {a, b, c, d}); }
  void Placeholder33(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override {
    Ignore(33, {a, b, c, d, e});
  }
  void Placeholder35(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(35, {a, b, c}); }
  void Placeholder36(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(36, {a, b, c, d}); }
  void Placeholder37(uintptr_t a) override { Ignore(37, {a}); }
  void Placeholder38(uintptr_t a) override { Ignore(38, {a}); }
  void Placeholder42(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e, uintptr_t f) override {
    Ignore(42, {a, b, c, d, e, f});
  }
  void Placeholder44(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(44, {a, b, c, d}); }
  void Placeholder45(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override {
    Ignore(45, {a, b, c, d, e});
  }
  void Placeholder46(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(46, {a, b, c}); }
  void Placeholder47(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e, uintptr_t f) override {
    Ignore(47, {a, b, c, d, e, f});
  }
  void Placeholder48(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(48, {a, b, c}); }
  void Placeholder53(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override {
    Ignore(53, {a, b, c, d, e});
  }
  void Placeholder54(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(54, {a, b, c, d}); }
  void Placeholder56(uintptr_t a) override { Ignore(56, {a}); }
  void Placeholder57(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(57, {a, b, c}); }
  void Placeholder59(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d, uintptr_t e) override {
    Ignore(59, {a, b, c, d, e});
  }
  void Placeholder60(uintptr_t a, uintptr_t b, uintptr_t c) override { Ignore(60, {a, b, c}); }
  void Placeholder61(uintptr_t a) override { Ignore(61, {a}); }
  void Placeholder64(uintptr_t a, uintptr_t b, uintptr_t c, uintptr_t d) override { Ignore(64, {a, b, c, d}); }
  void Placeholder65(uintptr_t a, uintptr_t b) override { Ignore(65, {a, b}); }

 private:
  // A path kept as a clip: its commands and values under the matrix in force.
  struct ClipPath {
    std::vector<uint32_t> commands;
    std::vector<double> values;
    double matrix[6];
  };
  struct State {
    double matrix[6] = {1, 0, 0, 1, 0, 0};  // cairo's xx, yx, xy, yy, x0, y0
    bool clipped = false;
    double clip[4] = {0, 0, 0, 0};  // device space: left, top, right, bottom
    std::vector<ClipPath> paths;
  };
  class Canvas;

  void Log(int slot, std::vector<int64_t> values, std::u16string text = {});
  void Ignore(int slot, std::initializer_list<uintptr_t> words);
  void DrawText(cairo_t* cr, StubFont* font, const char16_t* text, int32_t count, const int32_t* advances,
                double x, double baseline, COLORREF color);

  uint32_t refCount_ = 1;
  HDC dc_ = nullptr;
  std::vector<uint32_t> surface_;
  int32_t surfaceWidth_ = 0;
  int32_t surfaceHeight_ = 0;
  StubDevice device_;
  State state_;
  std::vector<State> saved_;
  std::vector<PainterCall> calls_;
  bool noDeviceInformation_ = false;
};

// The technology of a device context made by any copy of the GDI layer
// (read from its record): 1 when it is not a live device context.
int32_t DeviceTechnology(HDC dc);

}  // namespace vl::hoststub
