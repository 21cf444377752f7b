/*
 * Creates and destroys the element that stands for a forced line end.
 */
#include "rtflayout/line_break_element.h"

#include <new>

namespace vl {

CRtfLineBreakElement* CRtfLineBreakElement::New(const hostabi::LineItem& item, const LineGeometry& line,
                                                int32_t originX, int32_t originY) {
  return new (std::nothrow) CRtfLineBreakElement(item, line, originX, originY);
}

void* CRtfLineBreakElement::DeletingDestructor(uint32_t flags) {
  this->~CRtfLineBreakElement();
  // Bit 0 also frees the memory; without it the storage stays allocated.
  if (flags & 1) ::operator delete(this);
  return this;
}

}  // namespace vl
