// The display element of a highlighted tab: the gap the tab leaves, filled
// with the run's highlight colour.
#pragma once
#include <cstdint>

#include "rtflayout/rtf_element.h"

namespace vl {

class CRtfTabFillElement final : public CRtfElement, public hostabi::ILayoutTabFill {
 public:
  // Count 0; null when memory is short.
  static CRtfTabFillElement* New(const hostabi::LineItem& item, const LineGeometry& line, int32_t originX,
                                 int32_t originY);

  void* DeletingDestructor(uint32_t flags) override;
  hostabi::ILayoutTabFill* AsKind7() override { return this; }
  // The run's highlight when its background flag is set, else -1.
  COLORREF GetColor() override;

 private:
  using CRtfElement::CRtfElement;
  ~CRtfTabFillElement() = default;
};

}  // namespace vl
