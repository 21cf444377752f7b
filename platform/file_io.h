// Files with the Windows calls' shapes and answers, over POSIX descriptors.
//
// A HANDLE is an open file object: a descriptor, the access it was opened
// with, its own file pointer (reads and writes go through pread/pwrite at
// that pointer, looping over EINTR and short counts) and its byte-range
// locks. Failures answer FALSE (or INVALID_HANDLE_VALUE) with the Windows
// error number as the thread's last error.
//
// What differs from Windows: share modes are accepted but not enforced
// (POSIX has no deny modes); byte-range locks are open-file-description
// locks, advisory for programs that do not lock. Locks keep the Windows
// rules among this process's handles and other lockers: a handle's locks
// may not overlap unless both are shared, an unlock names exactly a range
// that was locked, and a waiting lock on a range the same handle already
// holds fails at once (ERROR_LOCK_VIOLATION) instead of waiting forever.
// Handles are checked: a closed or unknown handle gives
// ERROR_INVALID_HANDLE, never a crash.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win_types.h"

namespace vl {

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~static_cast<uintptr_t>(0));

// Access rights.
inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;
inline constexpr DWORD GENERIC_EXECUTE = 0x20000000;
inline constexpr DWORD GENERIC_ALL = 0x10000000;
inline constexpr DWORD FILE_READ_DATA = 0x0001;
inline constexpr DWORD FILE_WRITE_DATA = 0x0002;
inline constexpr DWORD FILE_APPEND_DATA = 0x0004;

// Share modes (accepted, not enforced).
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;
inline constexpr DWORD FILE_SHARE_DELETE = 0x4;

// Dispositions.
inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

// Flags and attributes of CreateFileW (attributes of new files are ignored).
inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
inline constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
inline constexpr DWORD FILE_FLAG_WRITE_THROUGH = 0x80000000;
inline constexpr DWORD FILE_FLAG_RANDOM_ACCESS = 0x10000000;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000;
inline constexpr DWORD FILE_FLAG_DELETE_ON_CLOSE = 0x04000000;

// Seek origins.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

// LockFileEx flags.
inline constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x1;
inline constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x2;

// Only the offset fields and the event are used (no asynchronous I/O).
struct OVERLAPPED {
  ULONG_PTR Internal;
  ULONG_PTR InternalHigh;
  DWORD Offset;
  DWORD OffsetHigh;
  HANDLE hEvent;
};

// path: a Windows or POSIX path (platform/file_path.h). Dispositions 1-5;
// CREATE_ALWAYS and OPEN_ALWAYS on an existing file succeed with last error
// ERROR_ALREADY_EXISTS (else 0). A directory cannot be opened
// (ERROR_ACCESS_DENIED). security and templateFile must be null.
HANDLE CreateFileW(const char16_t* path, DWORD access, DWORD share, void* security, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL CloseHandle(HANDLE file);

// Reads or writes at the handle's file pointer and moves it by the bytes
// done. A read at the end answers TRUE with 0 bytes. overlapped must be null.
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped);

// A pointer before the start fails with ERROR_NEGATIVE_SEEK.
BOOL SetFilePointerEx(HANDLE file, LONGLONG distance, LONGLONG* newPosition, DWORD origin);
BOOL GetFileSizeEx(HANDLE file, LONGLONG* size);
// The file ends at the file pointer (grows with zeros or is cut).
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// Non-waiting lock and its unlock of [offset, offset + count).
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD countLow, DWORD countHigh);
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD countLow, DWORD countHigh);
// Shared or exclusive lock at the overlapped's offset; waits unless
// LOCKFILE_FAIL_IMMEDIATELY.
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD countLow, DWORD countHigh,
                OVERLAPPED* overlapped);
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD countLow, DWORD countHigh, OVERLAPPED* overlapped);

// The native path the handle was opened with (what the system's file-name
// query answers for it); false for a bad handle.
bool GetFileNativePath(HANDLE file, std::string& native);

}  // namespace vl
