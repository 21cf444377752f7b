// The driver's page format: what SetPageFormat takes from the host's
// records, and the sizes of the Windows paper size codes with which the page
// set-up completes a paper size that was given only by its code.
#pragma once
#include <cstdint>

#include "hostabi/page_format.h"

namespace vl {

// The paper size codes with a known size: 1 to kPaperSizeCodeCount.
inline constexpr uint16_t kPaperSizeCodeCount = 41;

struct PaperSize {
  uint32_t width;   // micrometres
  uint32_t height;
};

// The size of a paper size code; false for 0 and for codes above 41.
bool LookUpPaperSize(uint16_t code, PaperSize* size);

// A page format record with only its size (76) and version (3) set.
hostabi::PageFormat EmptyPageFormat();

// Takes into `target` every value that `source` marks present; values not
// present leave the target as it was. The paper size code is taken only
// from records above version 1. The size field is not checked.
void MergePageFormat(hostabi::PageFormat& target, const hostabi::PageFormat& source);

// Completes a paper size given only by its code: a missing height becomes
// the code's height and a missing width its width, the two swapped for a
// landscape page. Nothing for a record without a code or an unknown code.
void CompletePaperSize(hostabi::PageFormat& format);

// True when the orientation is present and landscape.
bool IsLandscape(const hostabi::PageFormat& format);

}  // namespace vl
