// Conversion between code pages and UTF-16 with the argument shape and the
// answers of the Windows functions of the same names.
//
// Code page 1252 and UTF-8 have codecs of their own; single-byte Windows
// code pages (874, 1250, 1251, 1253-1258, ...) run on tables built once from
// ICU; the double-byte pages (932, 936, 949, 950, ...) go through ICU
// converters opened once per page and shared between threads. A page
// without a converter fails (answer 0, last error ERROR_INVALID_PARAMETER);
// it never turns text into '?'.
//
// CP_ACP and CP_THREAD_ACP stand for the current code page, which comes from
// the source the host side installs with SetCurrentCodePageSource (1252 until
// then); the operating system's locale plays no part.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace vl {

// srcLen: bytes, or -1 for a zero-terminated source (the terminator is then
// converted and counted). dstCapacity 0 asks for the number of UTF-16 units
// needed. Answers the units written (or needed), or 0 on failure with the
// last error set: ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER,
// ERROR_INVALID_FLAGS, or ERROR_NO_UNICODE_TRANSLATION when
// MB_ERR_INVALID_CHARS is given and the source holds an invalid sequence.
// Without that flag an invalid sequence gives U+FFFD.
int32_t MultiByteToWideChar(UINT codePage, DWORD flags, const char* src, int32_t srcLen, char16_t* dst,
                            int32_t dstCapacity);

// srcLen: UTF-16 units, or -1 for a zero-terminated source. dstCapacity 0
// asks for the number of bytes needed. A character the code page cannot
// hold becomes *defaultChar ('?' when null) and sets *usedDefault; no best-fit
// substitutes are made. For UTF-8, defaultChar and usedDefault must be null
// and an unpaired surrogate becomes U+FFFD (or, with WC_ERR_INVALID_CHARS,
// fails with ERROR_NO_UNICODE_TRANSLATION).
int32_t WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* src, int32_t srcLen, char* dst,
                            int32_t dstCapacity, const char* defaultChar, BOOL* usedDefault);

// The source of the current code page: fn(context) answers it.
using CodePageSource = UINT (*)(void* context);
// Installs the source; a null fn restores the default (1252).
void SetCurrentCodePageSource(CodePageSource fn, void* context);
// The current code page (what CP_ACP means).
UINT GetACP();

// CP_ACP / CP_THREAD_ACP / CP_OEMCP / CP_MACCP resolved to a real page number.
UINT ResolveCodePage(UINT codePage);

// True when conversions in that code page are available.
BOOL IsValidCodePage(UINT codePage);

// True when b starts a two-byte sequence in that code page.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE b);

// Longest byte sequence of one character in that code page (1, 2 or 4); 0
// for a code page that is not available.
UINT MaxCharSize(UINT codePage);

}  // namespace vl
