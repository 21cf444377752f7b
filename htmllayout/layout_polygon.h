// CLayoutPolygon: a polyline or polygon of an HTML layout over its own copy
// of the points (device units), with its fill and outline colours. Its
// rectangle is the bounding box of the points; moving it moves the points.
#pragma once
#include <cstdint>
#include <memory>

#include "htmllayout/layout_element.h"

namespace vl {

class CLayoutPolygon final : public CLayoutElement, public hostabi::ILayoutPolygon {
 public:
  // The points are copied (none for a count of 0 or less). The rectangle is
  // their bounding box, (INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN) for
  // none. One reference for the caller; null when memory is short.
  static CLayoutPolygon* New(const POINT* points, int32_t count, bool closed, COLORREF fill, bool outline,
                             COLORREF outlineColor);

  hostabi::ILayoutPolygon* AsPolygon() override { return this; }
  // Moves the points and the rectangle by the difference of the top-left
  // corners (its size stays), saturated to int32. A polygon without points
  // has nothing to move and keeps its rectangle.
  void SetRect(const RECT* rect) override;
  hostabi::ILayoutElement* Clone() override;

  int32_t Query0() override { return 1; }
  const POINT* GetPoints() override { return points_.get(); }
  int32_t GetPointCount() override { return count_; }
  int32_t HasOutline() override { return outline_; }
  int32_t IsClosed() override { return closed_; }
  COLORREF GetFillColor() override { return fill_; }
  COLORREF GetOutlineColor() override { return outlineColor_; }
  int32_t Query7() override { return alwaysOne_; }

 private:
  CLayoutPolygon(const RECT& rect) : CLayoutElement(rect) {}
  ~CLayoutPolygon() override = default;

  std::unique_ptr<POINT[]> points_;
  int32_t count_ = 0;
  int32_t closed_ = 0;
  COLORREF fill_ = 0;
  int32_t outline_ = 0;
  int32_t alwaysOne_ = 1;
  COLORREF outlineColor_ = 0;
};

}  // namespace vl
