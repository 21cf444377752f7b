/*
 * Holds one reference to the item's node from construction to destruction, and works out the
 * rectangle from its own copies of the item and line.
 */
#include "rtflayout/rtf_element.h"

#include "platform/interlocked.h"
#include "rtflayout/layout_node.h"

namespace vl {

CRtfElement::CRtfElement(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX, int32_t originY)
    : m_item(item), m_line(line), m_originX(originX), m_originY(originY) {
  if (m_item.node != nullptr) m_item.node->AddRef();
}

CRtfElement::~CRtfElement() {
  if (m_item.node != nullptr) m_item.node->Release();
}

uint32_t CRtfElement::AddRef() { return InterlockedIncrement(&m_refCount); }

uint32_t CRtfElement::Release() {
  // The count is kept in a local because FinalRelease may free the object, after which m_refCount
  // can no longer be read.
  const uint32_t count = InterlockedDecrement(&m_refCount);
  if (count == 0) FinalRelease();
  return count;
}

uint32_t CRtfElement::RefCount() const { return InterlockedRead(const_cast<uint32_t*>(&m_refCount)); }

void CRtfElement::GetRect(RECT* rect) {
  if (rect == nullptr) return;
  const RECT inList = MovedRect(ItemRectangle(m_item, m_line), m_line.originX, m_line.originY);
  *rect = MovedRect(inList, m_originX, m_originY);
}

}  // namespace vl
