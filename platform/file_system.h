// File attributes, deletion and the process error mode, with the Windows
// calls' shapes and answers. Paths are Windows or POSIX paths
// (platform/file_path.h).
#pragma once

#include "platform/win_types.h"

namespace vl {

inline constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
inline constexpr UINT SEM_NOGPFAULTERRORBOX = 0x0002;
inline constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;

// FILE_ATTRIBUTE_DIRECTORY for a directory, FILE_ATTRIBUTE_ARCHIVE for any
// other file, with FILE_ATTRIBUTE_READONLY when it cannot be written and
// FILE_ATTRIBUTE_HIDDEN when its name starts with a dot;
// INVALID_FILE_ATTRIBUTES with the last error set when it is not there.
DWORD GetFileAttributesW(const char16_t* path);

// Removes a file; a directory gives ERROR_ACCESS_DENIED.
BOOL DeleteFileW(const char16_t* path);

// The process error mode: there are no critical-error boxes to suppress
// here, so the mode is only kept for callers that set and restore it.
UINT SetErrorMode(UINT mode);
UINT GetErrorMode();

}  // namespace vl
