#include "rtflayout/line_geometry.h"

#include "rtflayout/device_units.h"

namespace vl {

RECT ItemRectangle(const hostabi::LineItem& item, const LineGeometry& line) {
  const int64_t left = item.x;
  const int64_t right = left + item.width;
  const int64_t contentTop = int64_t{line.top} + line.spaceBefore;
  int64_t top = contentTop + item.verticalOffset;
  int64_t bottom = contentTop + line.itemHeight;
  if (item.height < line.itemHeight && item.descent != 0) {
    bottom -= int64_t{line.largestDescent} - item.descent;
    top = bottom - item.height;
  }
  return RECT{SaturateToInt32(left), SaturateToInt32(top), SaturateToInt32(right), SaturateToInt32(bottom)};
}

RECT MovedRect(const RECT& rect, int32_t dx, int32_t dy) {
  return RECT{SaturateToInt32(int64_t{rect.left} + dx), SaturateToInt32(int64_t{rect.top} + dy),
              SaturateToInt32(int64_t{rect.right} + dx), SaturateToInt32(int64_t{rect.bottom} + dy)};
}

}  // namespace vl
