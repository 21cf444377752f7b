/*
 * Builds boxes with the same border all round or on one side, and maps callers' side numbers to
 * the stored order.
 */
#include "htmllayout/layout_box.h"

#include <new>

namespace vl {

CLayoutBox* CLayoutBox::New(const RECT& rect, int32_t borderWidth, COLORREF borderColor, COLORREF fill,
                            int32_t shape) {
  CLayoutBox* box = new (std::nothrow) CLayoutBox(rect, fill, shape);
  if (box == nullptr) return nullptr;
  for (int i = 0; i < 4; ++i) {
    box->widths_[i] = borderWidth;
    box->colors_[i] = borderColor;
  }
  return box;
}

CLayoutBox* CLayoutBox::NewWithOneBorder(const RECT& rect, int32_t side, int32_t borderWidth, COLORREF borderColor,
                                         COLORREF fill, int32_t shape) {
  CLayoutBox* box = new (std::nothrow) CLayoutBox(rect, fill, shape);
  if (box == nullptr) return nullptr;
  // Checked first because StoredIndex answers the left side for unknown numbers: without the
  // check, side 7 would set a left border.
  if (side >= hostabi::kSideTop && side <= hostabi::kSideLeft) {
    box->widths_[StoredIndex(side)] = borderWidth;
    box->colors_[StoredIndex(side)] = borderColor;
  }
  return box;
}

int CLayoutBox::StoredIndex(int32_t side) {
  switch (side) {
    case hostabi::kSideTop:
      return kTop;
    case hostabi::kSideRight:
      return kRight;
    case hostabi::kSideBottom:
      return kBottom;
    default:
      return kLeft;
  }
}

int32_t CLayoutBox::IsUniform() {
  for (int i = 1; i < 4; ++i) {
    // Colours count even where the width is 0, so a box whose one border has width 0 but a colour
    // other than 0 is not uniform.
    if (widths_[i] != widths_[0] || colors_[i] != colors_[0]) return 0;
  }
  return 1;
}

// The copy starts from the copy constructor and shares no border data with this box.
hostabi::ILayoutElement* CLayoutBox::Clone() { return new (std::nothrow) CLayoutBox(*this); }

}  // namespace vl
