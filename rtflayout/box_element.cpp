/*
 * Creates the box for a table cell and answers questions about its fill and borders from the
 * stored cell definition each time they are asked. Border width is derived from border colour, so
 * the two cannot disagree on whether a side has a line.
 */
#include "rtflayout/box_element.h"

#include <new>

#include "rtflayout/system_colors.h"

namespace vl {

CRtfBoxElement* CRtfBoxElement::New(CLayoutNode* row, const TableCellDefinition& cell, const RECT& rect) {
  const hostabi::LineItem item{row, 0, -1, 0, 0, 0, 0, 0};
  return new (std::nothrow) CRtfBoxElement(item, cell, rect);
}

void* CRtfBoxElement::DeletingDestructor(uint32_t flags) {
  this->~CRtfBoxElement();
  // Bit 0 asks for the memory to be freed as well; without it only the destructor runs.
  if (flags & 1) ::operator delete(this);
  return this;
}

void CRtfBoxElement::GetRect(RECT* rect) {
  if (rect != nullptr) *rect = m_rect;
}

COLORREF CRtfBoxElement::GetFillColor() {
  if (!HasCellBackground(m_cell)) return static_cast<COLORREF>(-1);
  return ResolveSystemColor(m_cell.backgroundColor);
}

int32_t CRtfBoxElement::IsUniform() {
  return CellBordersUniform(m_cell.def) ? 1 : 0;
}

int32_t CRtfBoxElement::GetBorderWidth(int32_t side) {
  return GetBorderColor(side) != static_cast<COLORREF>(-1) ? 1 : 0;
}

COLORREF CRtfBoxElement::GetBorderColor(int32_t side) { return ResolveSystemColor(CellSideColor(m_cell, side)); }

}  // namespace vl
