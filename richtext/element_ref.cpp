/*
 * Manages the counted container reference behind a colour and resolves the colour on each read, so
 * a change in the container shows at once and nothing is cached.
 */
#include "richtext/element_ref.h"

namespace vl {

void CElementRef::SetContainer(IColorContainer* container) {
  if (container == m_container) return;
  // The new reference is taken before the old one is dropped, in case the old container holds the
  // last reference to the new one.
  if (container != nullptr) container->AddRef();
  if (m_container != nullptr) m_container->Release();
  m_container = container;
}

void CElementRef::AssignFrom(const CElementRef& other) {
  if (&other == this) return;
  SetContainer(other.m_container);
  m_value = other.m_value;
  m_idA = other.m_idA;
  m_idB = other.m_idB;
  m_word4 = other.m_word4;
  m_word5 = other.m_word5;
}

bool CElementRef::Equals(const CElementRef& other) const {
  if (m_idA != other.m_idA || m_idB != other.m_idB || m_word5 != other.m_word5) return false;
  // With ids set the stored value is not what is read, so it may differ. Containers and m_word4
  // are not compared.
  if (HasIds()) return true;
  return m_value == other.m_value;
}

uint32_t CElementRef::Read(bool byPointer) const {
  if (m_container == nullptr || !HasIds()) return m_value;
  IColorElement* element = m_container->GetElement(m_idA, m_idB);
  if (element == nullptr) return kColorUndefined;
  uint32_t color = byPointer ? element->ColorByPointer() : element->ColorValue();
  // GetElement handed over one reference; the colour is read before it is given back.
  element->Release();
  return color;
}

}  // namespace vl
