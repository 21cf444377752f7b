// UTF-16 string primitives on char16_t, with the character classification
// and case rules that Windows' wide C library applies.
//
// Null pointers are treated as empty strings by every function here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vl {

// Number of code units before the terminator.
size_t StrLen(const char16_t* s);
// Bounded length: at most max units are examined.
size_t StrNLen(const char16_t* s, size_t max);

// Unit-by-unit comparison: negative, 0 or positive.
int StrCmp(const char16_t* a, const char16_t* b);
int StrNCmp(const char16_t* a, const char16_t* b, size_t n);

// Case-insensitive comparison: both units are mapped to lower case (ToLower)
// and the mapped values compared, which is how _wcsicmp orders.
int StrICmp(const char16_t* a, const char16_t* b);
int StrNICmp(const char16_t* a, const char16_t* b, size_t n);

// First occurrence of needle in haystack (an empty needle gives haystack);
// null when there is none.
const char16_t* StrStr(const char16_t* haystack, const char16_t* needle);
char16_t* StrStr(char16_t* haystack, const char16_t* needle);

// First / last occurrence of c; c = 0 finds the terminator.
const char16_t* StrChr(const char16_t* s, char16_t c);
char16_t* StrChr(char16_t* s, char16_t c);
const char16_t* StrRChr(const char16_t* s, char16_t c);
char16_t* StrRChr(char16_t* s, char16_t c);

// Length of the leading run made of / free of the units in set.
size_t StrSpn(const char16_t* s, const char16_t* set);
size_t StrCSpn(const char16_t* s, const char16_t* set);

// Tokeniser with its position kept by the caller (the wcstok_s shape):
// first call with s, later calls with null and the same context. Delimiters
// are overwritten with 0. Answers null when no token is left.
char16_t* StrTok(char16_t* s, const char16_t* delimiters, char16_t** context);

// White space as Windows' iswspace answers it: 0x09-0x0D, 0x20, U+0085,
// U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000
// (the Unicode White_Space set). Unlike glibc, U+00A0 counts.
bool IsSpace(char16_t c);
// Decimal digit of any script (Unicode Nd); see IsAsciiDigit for 0-9 only.
bool IsDigit(char16_t c);
bool IsAsciiDigit(char16_t c);
// 0-9, a-f, A-F.
bool IsXDigit(char16_t c);
bool IsAlpha(char16_t c);
bool IsAlnum(char16_t c);
bool IsUpper(char16_t c);
bool IsLower(char16_t c);

// Simple (one unit to one unit) case mapping of the BMP; units without a
// single-unit mapping, and surrogates, are answered unchanged.
char16_t ToUpper(char16_t c);
char16_t ToLower(char16_t c);

// _wtoi: leading white space, an optional sign, decimal digits (of any
// script); stops at the first other unit; saturates at INT32_MIN/INT32_MAX.
int32_t WToI(const char16_t* s);
// The same with 64-bit saturation.
int64_t WToI64(const char16_t* s);

}  // namespace vl
