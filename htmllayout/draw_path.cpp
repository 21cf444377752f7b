/*
 * Records drawing calls as two parallel lists, command codes and their values, for the painter to
 * replay. Lines and curves start at the current point, which is kept here and written into each
 * record, so a record needs nothing from the one before it. The last Release goes through
 * DeletingDestructor, whose flag bit 0 says whether the memory is freed as well.
 */
#include "htmllayout/draw_path.h"

#include <new>

#include "htmllayout/canvas_values.h"
#include "platform/interlocked.h"

namespace vl {

uint32_t CDrawPath::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CDrawPath::Release() {
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CDrawPath::DeletingDestructor(uint32_t flags) {
  this->~CDrawPath();
  if (flags & 1) ::operator delete(this);
  return this;
}

void CDrawPath::Add(uint32_t command, const double* values, int32_t count) {
  // Room for the values is made before the command is appended, so a failed allocation leaves no
  // command without its values.
  if (!data_.values.ReserveMore(count)) return;
  if (!data_.commands.Append(command)) return;
  for (int32_t i = 0; i < count; ++i) data_.values.Append(values[i]);
}

void CDrawPath::AddRect(float x, float y, float width, float height) {
  const double left = TruncateToInt32(x), top = TruncateToInt32(y);
  const double w = TruncateToInt32(width), h = TruncateToInt32(height);
  // The leading 4 is the number of corners, followed by their x and y, nine values in all. A
  // rectangle at 1.7, 2.2 sized 10.9 by 5 gives 4, 1, 2, 11, 2, 11, 7, 1, 7. The sums are made in
  // double, so they cannot overflow int32.
  const double values[] = {4, left, top, left + w, top, left + w, top + h, left, top + h};
  Add(hostabi::kPathPolygon, values, 9);
}

void CDrawPath::LineTo(float x, float y) {
  const double values[] = {currentX_, currentY_, x, y};
  Add(hostabi::kPathLine, values, 4);
  currentX_ = x;
  currentY_ = y;
}

// Records nothing, so a path with moves alone still counts as empty.
void CDrawPath::MoveTo(float x, float y) {
  currentX_ = x;
  currentY_ = y;
}

void CDrawPath::BezierTo(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  const double values[] = {currentX_, currentY_, c1x, c1y, c2x, c2y, x, y};
  Add(hostabi::kPathBezier, values, 8);
  currentX_ = x;
  currentY_ = y;
}

void CDrawPath::Arc(float x, float y, float radius, float startAngle, float endAngle, uint32_t anticlockwise) {
  const double sweep = anticlockwise ? static_cast<double>(startAngle) - endAngle
                                     : static_cast<double>(endAngle) - startAngle;
  const double values[] = {x, y, radius, radius, startAngle, sweep};
  Add(hostabi::kPathArc, values, 6);
}

void CDrawPath::Close() { Add(hostabi::kPathClose, nullptr, 0); }

void CDrawPath::GetCurrentPoint(float* x, float* y) {
  if (x != nullptr) *x = currentX_;
  if (y != nullptr) *y = currentY_;
}

}  // namespace vl
