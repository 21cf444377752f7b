/*
 * Keeps one reference for each stored pointer: Append consumes the caller's reference whether or
 * not the array can grow, and ReleaseAll gives back those held.
 */
#include "htmllayout/layout_element_list.h"

namespace vl {

CLayoutElementList::~CLayoutElementList() { ReleaseAll(); }

bool CLayoutElementList::Append(hostabi::ILayoutElement* element) {
  if (element == nullptr) return false;
  if (CDynArray::Append(&element)) return true;
  element->Release();
  return false;
}

hostabi::ILayoutElement* CLayoutElementList::Element(int32_t index) const {
  const void* slot = At(index);
  return slot != nullptr ? *static_cast<hostabi::ILayoutElement* const*>(slot) : nullptr;
}

void CLayoutElementList::ReleaseAll() {
  for (int32_t i = 0; i < Count(); ++i) {
    if (hostabi::ILayoutElement* element = Element(i)) element->Release();
  }
  // The array sees only pointer-sized slots, so the references must go first.
  RemoveAll();
}

}  // namespace vl
