/*
 * Builds display elements that hold their own copy of a piece of run text, while colours and font
 * are read from the node's character format at each call. Creation either returns a complete
 * element or nothing.
 */
#include "rtflayout/text_element.h"

#include <new>

#include "rtflayout/font_description.h"
#include "rtflayout/layout_node.h"

namespace vl {

const hostabi::CharacterRecord* NodeCharFormat(const hostabi::LineItem& item) {
  return item.node != nullptr ? &item.node->CharFormat() : nullptr;
}

COLORREF RunBackColor(const hostabi::CharacterRecord* format) {
  // The result -1 (0xFFFFFFFF) stands for no highlight and covers both a missing format and a
  // cleared flag.
  if (format == nullptr || (format->flags & hostabi::kCharBackColorSet) == 0) return static_cast<COLORREF>(-1);
  return format->backColor;
}

CRtfTextElement* CRtfTextElement::New(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX,
                                      int32_t originY, const char16_t* text, int32_t count) {
  auto* element = new (std::nothrow) CRtfTextElement(item, line, originX, originY);
  if (element == nullptr) return nullptr;
  const bool copied = count < 0 ? element->m_text.Set(text) : element->m_text.SetN(text, count);
  if (!copied) {
    // The element exists but its text copy failed, so flag 1 both destroys it and frees its
    // memory.
    element->DeletingDestructor(1);
    return nullptr;
  }
  return element;
}

void* CRtfTextElement::DeletingDestructor(uint32_t flags) {
  this->~CRtfTextElement();
  if (flags & 1) ::operator delete(this);
  return this;
}

COLORREF CRtfTextElement::GetColor() {
  const hostabi::CharacterRecord* format = NodeCharFormat(Item());
  // The colour field counts only while its flag is set.
  if (format == nullptr || (format->flags & hostabi::kCharColorSet) == 0) return static_cast<COLORREF>(-1);
  return format->color;
}

COLORREF CRtfTextElement::GetBackColor() { return RunBackColor(NodeCharFormat(Item())); }

void CRtfTextElement::GetFont(hostabi::CFontDescription* font) {
  MakeFontFromFormat(NodeCharFormat(Item()), 96, font);
}

}  // namespace vl
