/*
 * Answers questions about a picture from its node's content record, read through a plain pointer;
 * a null record gives empty answers.
 */
#include "rtflayout/picture_element.h"

#include <new>

#include "hostabi/host_painter.h"
#include "rtflayout/device_units.h"

namespace vl {

CRtfPictureElement* CRtfPictureElement::New(const hostabi::LineItem& item, const LineGeometry& line,
                                            int32_t originX, int32_t originY, const PictureContent* content) {
  return new (std::nothrow) CRtfPictureElement(item, line, originX, originY, content);
}

void* CRtfPictureElement::DeletingDestructor(uint32_t flags) {
  this->~CRtfPictureElement();
  // Bit 0 of the flags decides whether the memory is freed too; without it only the destructor
  // runs.
  if (flags & 1) ::operator delete(this);
  return this;
}

void CRtfPictureElement::GetData(CByteBlob* buffer) {
  if (buffer == nullptr) return;
  if (m_content == nullptr) {
    buffer->Resize(0);
    return;
  }
  buffer->Assign(m_content->bytes.Data(), m_content->bytes.Size());
}

hostabi::IHostImage* CRtfPictureElement::GetImage() {
  if (m_content == nullptr || m_content->image == nullptr) return nullptr;
  // This reference belongs to the caller, so the image stays alive even if the node lets go of its
  // own.
  m_content->image->AddRef();
  return m_content->image;
}

void CRtfPictureElement::GetSourceRect(RECT* rect) {
  if (rect == nullptr) return;
  RECT bounds;
  // Bounds with left -10 and right 190 give a right of 200; the subtraction is widened because the
  // difference can pass 32 bits.
  GetRect(&bounds);
  *rect = RECT{0, 0, SaturateToInt32(int64_t{bounds.right} - bounds.left),
               SaturateToInt32(int64_t{bounds.bottom} - bounds.top)};
}

void CRtfPictureElement::GetSourcePosition(int64_t* position, int32_t* length) {
  if (position != nullptr) *position = m_content != nullptr ? m_content->sourcePosition : 0;
  if (length != nullptr) *length = m_content != nullptr ? m_content->hexLength : 0;
}

}  // namespace vl
