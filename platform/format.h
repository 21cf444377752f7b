// printf-style formatting with the rules of the Windows C library, always
// bounded by the destination's capacity.
//
// Wide formats (FormatW): %s and %ls/%lS/%ws are UTF-16 (const char16_t*),
// %S, %hs and %hS are narrow (const char*, converted from the current code
// page); %c is a UTF-16 unit, %C and %hc a narrow byte. Narrow formats
// (FormatA) are the mirror image: %s/%hs/%hS narrow, %S/%ls/%lS/%ws wide
// (converted to the current code page, '?' for what it cannot hold), %c a
// byte, %C/%lc/%wc a UTF-16 unit.
//
// Sizes: none and `l` are 32-bit, `ll`, `I64`, `L` (integers), `I`, `z`, `t`
// and `j` 64-bit, `I32` 32-bit, `h` short, `hh` char. Conversions d i u o x X,
// e E f g G a A (doubles), p (pointer-sized, upper-case hex with every digit:
// 16 digits here), n (the pointer argument is taken and nothing is written),
// %%. Flags - + 0 blank #, width, precision and `*` for either.
// A null string pointer prints "(null)". An unknown conversion is copied to
// the output as it stands and takes no argument.
//
// Each function writes at most capacity - 1 units and a terminator (nothing
// when capacity is 0; dst may then be null) and answers the length, without
// terminator, that the complete output needs, so a caller can grow its
// buffer and try again when the answer is >= capacity.
//
// Text from documents is never passed as a format: it goes in as an argument.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace vl {

size_t FormatW(char16_t* dst, size_t capacity, const char16_t* format, ...);
size_t FormatWV(char16_t* dst, size_t capacity, const char16_t* format, va_list args);

size_t FormatA(char* dst, size_t capacity, const char* format, ...);
size_t FormatAV(char* dst, size_t capacity, const char* format, va_list args);

}  // namespace vl
