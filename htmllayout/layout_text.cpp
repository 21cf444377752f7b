/*
 * Creates text elements, copies them and describes their font. A clone is made through New from
 * the element's own fields, so it gets an advance array of its own.
 */
#include "htmllayout/layout_text.h"

#include <algorithm>
#include <new>

#include "rtflayout/font_description.h"

namespace vl {

CLayoutText* CLayoutText::New(const RECT& rect, const CRefString& text, COLORREF color, const LOGFONTW& font,
                              const int32_t* advances, int32_t advanceCount) {
  CLayoutText* element = new (std::nothrow) CLayoutText(rect, text, color, font);
  if (element == nullptr) return nullptr;
  const int32_t length = text.Length();
  if (advances != nullptr && length > 0) {
    element->advances_.reset(new (std::nothrow) int32_t[static_cast<size_t>(length)]);
    if (element->advances_ == nullptr) {
      element->Release();
      return nullptr;
    }
    // For a text of 5 characters, a count of 3 copies 3 advances and zeroes 2, a count of 9 copies
    // 5, and a negative one copies none.
    const int32_t given = std::clamp(advanceCount, 0, length);
    std::copy(advances, advances + given, element->advances_.get());
    std::fill(element->advances_.get() + given, element->advances_.get() + length, 0);
  }
  return element;
}

hostabi::ILayoutElement* CLayoutText::Clone() {
  return New(Rect(), text_, color_, font_, advances_.get(), text_.Length());
}

void CLayoutText::GetFont(hostabi::CFontDescription* description) {
  if (description == nullptr) return;
  FromLogFont(font_, description, 96, 1);
  // A LOGFONTW carries no colour, so it is added after the conversion.
  description->color = color_;
}

}  // namespace vl
