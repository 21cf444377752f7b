/*
 * Creates the fill element and works its colour out from the item's character format on each
 * GetColor call.
 */
#include "rtflayout/tab_fill_element.h"

#include <new>

#include "rtflayout/text_element.h"

namespace vl {

CRtfTabFillElement* CRtfTabFillElement::New(const hostabi::LineItem& item, const LineGeometry& line,
                                            int32_t originX, int32_t originY) {
  return new (std::nothrow) CRtfTabFillElement(item, line, originX, originY);
}

// Bit 0 of flags asks for the memory to be freed too; without it only the destructor runs.
void* CRtfTabFillElement::DeletingDestructor(uint32_t flags) {
  this->~CRtfTabFillElement();
  if (flags & 1) ::operator delete(this);
  return this;
}

COLORREF CRtfTabFillElement::GetColor() { return RunBackColor(NodeCharFormat(Item())); }

}  // namespace vl
