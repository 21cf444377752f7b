// CLayoutElementList: the display elements of an HTML layout in an array of
// element pointers, each holding one reference; the list releases them all
// when it is emptied or destroyed. The recording painter appends to one,
// the layout block and the layout-result cache keep theirs in one.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "hostabi/layout.h"

namespace vl {

class CLayoutElementList : public CDynArray {
 public:
  static constexpr int32_t kGrowBy = 20;

  CLayoutElementList() : CDynArray(sizeof(hostabi::ILayoutElement*), kGrowBy) {}
  ~CLayoutElementList() override;

  // Takes over the caller's reference; when the list cannot grow, the
  // element is released and the answer is false. Null is not kept.
  bool Append(hostabi::ILayoutElement* element);
  // The element at index (borrowed), or null outside the list.
  hostabi::ILayoutElement* Element(int32_t index) const;
  // Releases every element; the count becomes 0.
  void ReleaseAll();
};

}  // namespace vl
