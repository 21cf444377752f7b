// The display element of a line-break node: it has no kind sub-interface
// and answers IsLineBreak with 1.
#pragma once
#include <cstdint>

#include "rtflayout/rtf_element.h"

namespace vl {

class CRtfLineBreakElement final : public CRtfElement {
 public:
  // Count 0; null when memory is short.
  static CRtfLineBreakElement* New(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX,
                                   int32_t originY);

  void* DeletingDestructor(uint32_t flags) override;
  int32_t IsLineBreak() override { return 1; }

 private:
  using CRtfElement::CRtfElement;
  ~CRtfLineBreakElement() = default;
};

}  // namespace vl
