// HTML colour names: the 140 names of the common HTML/CSS colour list, one
// spelling each (Gray, not Grey), with their COLORREF values.
#pragma once
#include <cstddef>

#include "platform/win_types.h"

namespace vl {

struct HTMLColor {
  const char16_t* name;
  COLORREF color;  // 0x00BBGGRR
};

inline constexpr size_t kHTMLColorRows = 140;

extern const HTMLColor HTMLColorTable[kHTMLColorRows];

// The colour of a name of the table, compared without regard to case; -1
// (all bits set) for a null name or one that is not in the table.
COLORREF LookupHTMLColor(const char16_t* name);

}  // namespace vl
