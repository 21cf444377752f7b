// CLayoutText: a run of text of an HTML layout: the text (shared), its
// colour, the LOGFONTW it was painted with and one advance per character
// (device units).
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/ref_string.h"
#include "htmllayout/layout_element.h"

namespace vl {

class CLayoutText final : public CLayoutElement, public hostabi::ILayoutText {
 public:
  // The text is shared and the font copied. The element keeps one advance
  // per character of the text: the first advanceCount come from advances,
  // any the caller has fewer of are 0; none at all when advances is null or
  // the text empty. One reference for the caller; null when memory is short.
  static CLayoutText* New(const RECT& rect, const CRefString& text, COLORREF color, const LOGFONTW& font,
                          const int32_t* advances, int32_t advanceCount);

  hostabi::ILayoutText* AsText() override { return this; }
  hostabi::ILayoutElement* Clone() override;

  const char16_t* GetText() override { return text_.Text() != nullptr ? text_.Text() : u""; }
  COLORREF GetColor() override { return color_; }
  COLORREF GetBackColor() override { return static_cast<COLORREF>(-1); }
  // The description of the font at 96 dots per inch, in the element's colour.
  void GetFont(hostabi::CFontDescription* description) override;
  const int32_t* GetAdvances() override { return advances_.get(); }

  const LOGFONTW& Font() const { return font_; }

 private:
  CLayoutText(const RECT& rect, const CRefString& text, COLORREF color, const LOGFONTW& font)
      : CLayoutElement(rect), text_(text), color_(color), font_(font) {}
  ~CLayoutText() override = default;

  CRefString text_;
  COLORREF color_;
  LOGFONTW font_;
  std::unique_ptr<int32_t[]> advances_;
};

}  // namespace vl
