// printf-style formatting (the platform formatter's Windows rules: wide %s,
// narrow %S/%hs, l 32-bit, ll/I64 64-bit) into a newly allocated wide string.
// The RTF and HTML writers build their control words and tags with it.
#pragma once
#include <cstdarg>
#include <cstddef>

#include "foundation/plain_string.h"

namespace vl {

// Formats into out (whatever out held before is freed) and returns out.
// The result is never cut: the buffer grows until the whole text fits.
CPlainString& FormatAlloc(CPlainString& out, const char16_t* format, ...);
CPlainString& FormatAllocV(CPlainString& out, const char16_t* format, va_list args);

// An upper bound, in characters, of what format produces with these
// arguments (the terminator not counted). args is not consumed.
size_t EstimateFormatLength(const char16_t* format, va_list args);

}  // namespace vl
