// CDrawPath: a path the web engine builds (rectangles, lines, Bézier curves,
// arcs) and the canvas fills, strokes or applies. Its data is the record the
// painter's path operations read: a list of command codes and a list of
// their values (hostabi/host_painter.h). Reference counted.
#pragma once
#include <cstdint>

#include "host/painter_path_records.h"
#include "hostabi/deleting_destructor.h"
#include "hostabi/web_canvas.h"

namespace vl {

class CDrawPath final : public hostabi::IDrawPath, public hostabi::IDeletingDestructor {
 public:
  CDrawPath() = default;
  CDrawPath(const CDrawPath&) = delete;
  CDrawPath& operator=(const CDrawPath&) = delete;

  uint32_t GetVersion() override { return hostabi::kDrawPathVersion; }
  uint32_t AddRef() override;
  uint32_t Release() override;
  void AddRect(float x, float y, float width, float height) override;
  void LineTo(float x, float y) override;
  void MoveTo(float x, float y) override;
  void Unused6(uintptr_t, uintptr_t) override {}
  uint32_t IsEmpty() override { return data_.commands.Count() == 0 ? 1 : 0; }
  void Unused8(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Unused9(uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void BezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
  void Unused11(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t) override {}
  void Arc(float x, float y, float radius, float startAngle, float endAngle, uint32_t anticlockwise) override;
  void Close() override;
  void GetCurrentPoint(float* x, float* y) override;

  void* DeletingDestructor(uint32_t flags) override;

  const hostabi::PathData& Data() const { return data_; }

 private:
  ~CDrawPath() = default;
  // Appends a command and its values, the value list grown once for all of them.
  void Add(uint32_t command, const double* values, int32_t count);

  uint32_t refCount_ = 1;
  hostabi::PathData data_;
  float currentX_ = 0;
  float currentY_ = 0;
};

}  // namespace vl
