/*
 * Keeps the settings of a stroke, holding several of them in range as they are set: unusable
 * values are ignored or clamped.
 */
#include "htmllayout/stroke_style.h"

namespace vl {

CStrokeStyle::~CStrokeStyle() {
  // The reference is given back only when the mark is negative.
  if (ownershipMark_ <= -1 && owned_ != nullptr) owned_->Release();
}

void CStrokeStyle::SetStyle(uint32_t style) {
  // A style above 5 leaves the earlier one in place.
  if (style <= 5) style_ = style;
}

void CStrokeStyle::SetSizes(int32_t first, int32_t second) {
  auto clamp = [](int32_t v) { return v < 1 ? 1 : (v > 65535 ? 65535 : v); };
  firstSize_ = clamp(first);
  secondSize_ = clamp(second);
  // Setting the sizes clears the count, so SetCount has to come after SetSizes.
  count_ = 0;
}

void CStrokeStyle::SetCount(int32_t count) {
  const int64_t stored = static_cast<int64_t>(count) - 1;  // INT32_MIN - 1 stays defined
  // One less than the count is stored: 5 becomes 4, while 1, 0 and negative counts become 0.
  count_ = stored < 0 ? 0 : static_cast<int32_t>(stored);
}

void CStrokeStyle::SetPair1(const int32_t* pair) {
  if (pair == nullptr) return;
  pair1_[0] = pair[0];
  pair1_[1] = pair[1];
}

void CStrokeStyle::GetPair1(int32_t* pair) {
  if (pair == nullptr) return;
  pair[0] = pair1_[0];
  pair[1] = pair1_[1];
}

uint32_t CStrokeStyle::KindQuery() {
  switch (kind_ & 0xFFFFu) {
    case 4:
      return 0;
    case 1:
      // The upper 16 bits decide here: 0x00010001 answers 1, 0x00000001 answers 0.
      return (kind_ >> 16) != 0 ? 1 : 0;
    default:
      return 1;
  }
}

void CStrokeStyle::SetColor(uint32_t color) {
  // These three values leave the present colour unchanged.
  if (color == 0xFF000000u || color == 0xFFFFFFFFu || color == 0xFBADC0DEu) return;
  color_ = color;
}

void CStrokeStyle::GetColor(uint32_t* color) {
  if (color != nullptr) *color = color_;
}

void CStrokeStyle::SetScale(double x, double y) {
  scaleX_ = x;
  scaleY_ = y;
  scaled_ = x == 1.0 && y == 1.0 ? 0 : 1;
}

void CStrokeStyle::SetPair2(int32_t a, int32_t b) {
  pair2_[0] = a;
  pair2_[1] = b;
}

void CStrokeStyle::GetScale(double* x, double* y) {
  if (x != nullptr) *x = scaleX_;
  if (y != nullptr) *y = scaleY_;
}

}  // namespace vl
