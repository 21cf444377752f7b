// The host's system-colour codes: colour values the host stores in place of
// a COLORREF to mean "the system's colour for this part of a window".
// ResolveSystemColor turns them into the colours the system has now.
#pragma once
#include <cstdint>

#include "platform/win_types.h"

namespace vl {

// The code's system colour (GetSysColor of its index); -1 for the codes
// 0xFF000000, 0xFF000001 and 0xFBADC0DE, which stand for no colour; any
// other value is already a colour and is answered unchanged.
COLORREF ResolveSystemColor(COLORREF code);

}  // namespace vl
