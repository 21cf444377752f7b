// Windows paths on a POSIX file system.
//
// The component and its host name files the Windows way ("C:\dir\f.rtf",
// "sub\f.rtf", "\dir\f.rtf"); people on this system name them the POSIX way
// ("/tmp/f.rtf", "out.rtf"). Both are accepted:
//   - a path with a drive letter or a backslash is a Windows path; its drive
//     maps to a native root directory through the drive table, where C: is
//     "/" until changed; a rooted path without drive is on the current
//     drive (the one whose root holds the working directory, C: by
//     default), and "X:rest" is relative to the working directory when that
//     lies on drive X, else to X's root;
//   - any other path is a POSIX path, used as it is (relative paths against
//     the working directory).
// Either separator separates; "." and ".." are resolved by name, never
// above the root. UNC paths ("\\server\share\...") keep their form in full
// paths but name no file here (ERROR_BAD_NETPATH). A "\\?\" prefix is
// dropped.
#pragma once
#include <string>

#include "platform/win_types.h"

namespace vl {

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_REMOVABLE = 2;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_REMOTE = 4;
inline constexpr UINT DRIVE_CDROM = 5;
inline constexpr UINT DRIVE_RAMDISK = 6;


// The drive table. A null root removes the drive. The root is a native
// directory (UTF-8, absolute); trailing slashes are dropped. Answers false
// for a letter outside A-Z or a relative root. Thread-safe.
bool SetDriveMapping(char16_t letter, const char* nativeRoot, UINT driveType = DRIVE_FIXED);
// Back to the single drive C: -> "/".
void ResetDriveMappings();
// The native root of a drive; false when the drive is not in the table.
bool GetDriveRoot(char16_t letter, std::string& nativeRoot);

// The part of a native path below a native root ("" for the root itself);
// false when the root does not hold the path.
bool NativePathBelowRoot(const std::string& native, const std::string& root, std::string& below);

// The full path of path into buffer (capacity in characters). Answers the
// length without terminator; when the buffer is too small, the capacity
// needed (terminator included) and nothing is written; 0 on failure (last
// error set). *filePart, when given, points at the last component in the
// buffer (null when the path ends with a separator).
DWORD GetFullPathNameW(const char16_t* path, DWORD capacity, char16_t* buffer, char16_t** filePart);

// The native (UTF-8) path of a Windows or POSIX path; false with the last
// error set when it names no file here (unknown drive: ERROR_PATH_NOT_FOUND;
// UNC: ERROR_BAD_NETPATH; a Windows name with < > : " | ? * or control
// characters: ERROR_INVALID_NAME).
bool NativePathOf(const char16_t* path, std::string& native);

// GetDriveTypeW on "X:\" (or "X:", "X:/"): the type from the drive table,
// DRIVE_NO_ROOT_DIR for a drive not in the table or a path that is not a
// drive root. A null root or "\" means the current drive.
UINT GetDriveTypeW(const char16_t* root);

// "C:\<0>D:\<0><0>" for the drives of the table. Answers the length
// without the final terminator, or the capacity needed when the buffer is
// too small (nothing written).
DWORD GetLogicalDriveStringsW(DWORD capacity, char16_t* buffer);

}  // namespace vl
