// CLayoutBox: a rectangle or ellipse of an HTML layout, with a fill colour
// and a border on each side. Borders are kept in the order left, top,
// right, bottom; callers number sides as ILayoutBox does (0 top, 1 right,
// 2 bottom, 3 left), and every side number is mapped to that order, never
// used as an index.
#pragma once
#include <cstdint>

#include "htmllayout/layout_element.h"

namespace vl {

inline constexpr int32_t kShapeRectangle = 0;
inline constexpr int32_t kShapeEllipse = 1;

class CLayoutBox final : public CLayoutElement, public hostabi::ILayoutBox {
 public:
  // The same border (width and colour) on all four sides. One reference for
  // the caller; null when memory is short.
  static CLayoutBox* New(const RECT& rect, int32_t borderWidth, COLORREF borderColor, COLORREF fill, int32_t shape);
  // A border on one side (0 top, 1 right, 2 bottom, 3 left); the other
  // sides get width 0 and colour 0, and any other side number sets none.
  static CLayoutBox* NewWithOneBorder(const RECT& rect, int32_t side, int32_t borderWidth, COLORREF borderColor,
                                      COLORREF fill, int32_t shape);

  hostabi::ILayoutBox* AsBox() override { return this; }
  hostabi::ILayoutElement* Clone() override;

  COLORREF GetFillColor() override { return fill_; }
  int32_t IsUniform() override;
  // Sides 0, 1 and 2 answer their own border, any other number the left one.
  int32_t GetBorderWidth(int32_t side) override { return widths_[StoredIndex(side)]; }
  COLORREF GetBorderColor(int32_t side) override { return colors_[StoredIndex(side)]; }
  int32_t GetShape() override { return shape_; }

 private:
  enum Stored { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

  CLayoutBox(const RECT& rect, COLORREF fill, int32_t shape) : CLayoutElement(rect), fill_(fill), shape_(shape) {}
  CLayoutBox(const CLayoutBox&) = default;
  ~CLayoutBox() override = default;

  static int StoredIndex(int32_t side);

  COLORREF fill_;
  int32_t widths_[4] = {0, 0, 0, 0};   // left, top, right, bottom
  COLORREF colors_[4] = {0, 0, 0, 0};  // the same order
  int32_t shape_;
};

}  // namespace vl
