/*
 * Builds polygons over a private copy of their points and keeps the bounding box in step when they
 * move. New computes the box first, then copies the points; SetRect shifts both by one offset, and
 * Clone goes through New again.
 */
#include "htmllayout/layout_polygon.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "rtflayout/device_units.h"

namespace vl {

namespace {

RECT BoundingBox(const POINT* points, int32_t count) {
  // Starts inside out, so the first point sets all four edges.
  RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t i = 0; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::max(box.bottom, points[i].y);
  }
  return box;
}

int32_t Moved(int32_t value, int64_t offset) { return SaturateToInt32(int64_t{value} + offset); }

}  // namespace

CLayoutPolygon* CLayoutPolygon::New(const POINT* points, int32_t count, bool closed, COLORREF fill, bool outline,
                                    COLORREF outlineColor) {
  // Null points count as none, so neither the box loop nor the copy reads them.
  if (points == nullptr || count < 0) count = 0;
  CLayoutPolygon* polygon = new (std::nothrow) CLayoutPolygon(BoundingBox(points, count));
  if (polygon == nullptr) return nullptr;
  if (count > 0) {
    polygon->points_.reset(new (std::nothrow) POINT[static_cast<size_t>(count)]);
    if (polygon->points_ == nullptr) {
      // Drops the only reference, which deletes the half-built polygon.
      polygon->Release();
      return nullptr;
    }
    std::memcpy(polygon->points_.get(), points, sizeof(POINT) * static_cast<size_t>(count));
  }
  polygon->count_ = count;
  polygon->closed_ = closed ? 1 : 0;
  polygon->fill_ = fill;
  polygon->outline_ = outline ? 1 : 0;
  polygon->outlineColor_ = outlineColor;
  return polygon;
}

void CLayoutPolygon::SetRect(const RECT* rect) {
  if (rect == nullptr || count_ == 0) return;
  RECT& own = MutableRect();
  // Only the new top-left corner counts: a box (10, 20, 30, 50) given left 15 and top 18 moves by
  // 5 and -2 to (15, 18, 35, 48). The differences are 64-bit because two int32 values can lie
  // further apart than an int32 holds.
  const int64_t dx = int64_t{rect->left} - own.left;
  const int64_t dy = int64_t{rect->top} - own.top;
  for (int32_t i = 0; i < count_; ++i) {
    points_[i].x = Moved(points_[i].x, dx);
    points_[i].y = Moved(points_[i].y, dy);
  }
  own = RECT{Moved(own.left, dx), Moved(own.top, dy), Moved(own.right, dx), Moved(own.bottom, dy)};
}

hostabi::ILayoutElement* CLayoutPolygon::Clone() {
  CLayoutPolygon* copy = New(points_.get(), count_, closed_ != 0, fill_, outline_ != 0, outlineColor_);
  if (copy != nullptr) copy->MutableRect() = Rect();  // a moved and saturated polygon keeps its own box
  return copy;
}

}  // namespace vl
