// The text layer shared by every stream: formatted writing and line
// reading through a stream's own Read, Write and Seek.
#pragma once
#include <cstdarg>

#include "foundation/stream.h"

namespace vl {

// Formats with the platform's Windows rules and writes the characters
// (narrow: one byte each; wide: UTF-16, two bytes each; no terminator) with
// one Write. Output of any length is written whole. Answers the write's.
BOOL TextStreamPrintfW(IStream& stream, const char16_t* format, va_list args);
BOOL TextStreamPrintfA(IStream& stream, const char* format, va_list args);

// Reads one line into line (capacity characters, terminator included) and
// leaves the stream just behind its end. A line ends at CR LF, a lone CR or
// a lone LF, whichever comes first (with kReadLineCrLfOnly only at CR LF);
// the terminator is not stored. A line that does not fit comes in pieces of
// capacity - 1 characters with *truncated set, nothing lost between them.
// Answers 1 for a line (the last one may have no terminator), 0 at the end
// of the data or when a read or seek fails.
BOOL TextStreamReadLineW(IStream& stream, char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags);
BOOL TextStreamReadLineA(IStream& stream, char* line, DWORD capacity, DWORD* truncated, DWORD flags);

}  // namespace vl
