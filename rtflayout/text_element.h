// The display element of a part of a text run: its own copy of the part's
// text, and the run's colours and font read from the node's character
// format.
#pragma once
#include <cstdint>

#include "foundation/plain_string.h"
#include "rtflayout/rtf_element.h"

namespace vl {

class CRtfTextElement final : public CRtfElement, public hostabi::ILayoutText {
 public:
  // count characters of text (count below 0: up to its terminator) are
  // copied. Count 0; null when memory is short.
  static CRtfTextElement* New(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX,
                              int32_t originY, const char16_t* text, int32_t count);

  void* DeletingDestructor(uint32_t flags) override;
  hostabi::ILayoutText* AsText() override { return this; }

  const char16_t* GetText() override { return m_text.CStr(); }
  // The run's colour when its colour flag is set, else -1.
  COLORREF GetColor() override;
  // The run's highlight when its background flag is set, else -1.
  COLORREF GetBackColor() override;
  // The run's font at 96 dots per inch (in points), whatever the context's
  // resolution.
  void GetFont(hostabi::CFontDescription* font) override;
  const int32_t* GetAdvances() override { return nullptr; }

 private:
  using CRtfElement::CRtfElement;
  ~CRtfTextElement() = default;

  CPlainString m_text;
};

// The character format of an element's node; null without a node.
const hostabi::CharacterRecord* NodeCharFormat(const hostabi::LineItem& item);

// A run's highlight colour when its background flag is set, else -1.
COLORREF RunBackColor(const hostabi::CharacterRecord* format);

}  // namespace vl
