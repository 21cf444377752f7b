// Code-page helpers over the platform's MultiByteToWideChar /
// WideCharToMultiByte, and the Windows font character-set table.
// Buffers handed out are malloc'd (free() them) and zero-terminated outside
// the count they report.
#pragma once
#include <cstdint>

namespace vl {

// Windows character set (0 ANSI, 77 Mac, 128 Shift-JIS, ...) to code page; 0 when unknown.
uint32_t CharsetToCodePage(int32_t charset);

// Converts count bytes (-1: up to and including the terminator) to UTF-16.
// Answers 1 with *out and *outCount set, or 0 with *out null and *outCount 0.
int32_t MultiByteToWideAlloc(uint32_t codePage, uint32_t flags, const char* bytes, int32_t count,
                             char16_t** out, int32_t* outCount);
// Converts count characters (-1: up to and including the terminator) to bytes.
int32_t WideToMultiByteAlloc(uint32_t codePage, const char16_t* text, int32_t count, char** out,
                             int32_t* outCount);
// Converts bytes from one code page to another (a copy when they are equal).
int32_t ConvertCodePageAlloc(uint32_t sourceCodePage, const char* bytes, int32_t count, char** out,
                             int32_t* outCount, uint32_t targetCodePage);

// The UTF-16 character of one byte in a code page (0 when it has none).
char16_t WideCharOfByte(uint8_t byte, uint32_t codePage, uint32_t flags);

// The character of a byte in code page 1252 (undefined positions keep their value).
char16_t Cp1252HighToUnicode(uint8_t byte);
// Converts 1252 bytes (count -1: up to and including the terminator) into
// destination until the source or the capacity ends; answers the characters
// written, or with no destination / capacity 0 the characters needed.
int32_t Cp1252ToWide(char16_t* destination, int32_t capacity, const char* bytes, int32_t count);

}  // namespace vl
