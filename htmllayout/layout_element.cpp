/*
 * Implements the reference counting, rectangle access and destruction that display elements share;
 * the release that brings the count to 0 deletes the element.
 */
#include "htmllayout/layout_element.h"

#include <new>

#include "platform/interlocked.h"

namespace vl {

uint32_t CLayoutElement::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CLayoutElement::Release() {
  // Held in a local because the member is gone once the element is deleted.
  const uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void CLayoutElement::GetRect(RECT* rect) {
  if (rect != nullptr) *rect = rect_;
}

void CLayoutElement::SetRect(const RECT* rect) {
  if (rect != nullptr) rect_ = *rect;
}

void* CLayoutElement::DeletingDestructor(uint32_t flags) {
  if (flags & 1) {
    delete this;
  } else {
    this->~CLayoutElement();
  }
  return this;
}

}  // namespace vl
