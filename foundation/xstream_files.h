// File functions outside the file stream, used by it and by other parts of
// the component, and the file failure report they share. None of them
// changes the caller's error mode or last-error value; their only report is
// the one they put into the caller's error object.
#pragma once

#include "platform/win_types.h"

namespace vl {

class CXError;

// Message ids of file failures.
inline constexpr uint32_t kMsgFileFlushFailed = 28001;
inline constexpr uint32_t kMsgFileOpenOrCreateFailed = 28002;
inline constexpr uint32_t kMsgFileReadFailed = 28003;
inline constexpr uint32_t kMsgFileTruncateFailed = 28004;
inline constexpr uint32_t kMsgFileSeekFailed = 28005;
inline constexpr uint32_t kMsgFileWriteFailed = 28008;
inline constexpr uint32_t kMsgFileDeleteFailed = 28123;
inline constexpr uint32_t kMsgFileAttributesFailed = 28130;
inline constexpr uint32_t kMsgFileOpenFailed = 28139;
inline constexpr uint32_t kMsgFileCreateFailed = 28140;
inline constexpr uint32_t kMsgFileLockFailed = 28145;
inline constexpr uint32_t kMsgFileUnlockFailed = 28146;

// The drive type of the root a path names: at most 260 characters of it,
// trailing white space removed, a backslash added unless it ends with one.
UINT GetDriveTypeOfRoot(const char16_t* path);

// The attributes of path into *attributes and the system error into
// *systemError (either may be null). Answers 1 when the path exists; on
// failure, with an error object, the file failure report with 28130.
BOOL GetFileAttributesQuiet(CXError* error, const char16_t* path, DWORD* attributes, DWORD* systemError);

// 1 when the path exists (with an error object, a missing path leaves the
// 28130 report in it).
BOOL FileExists(CXError* error, const char16_t* path);

// Deletes the file; with an error object, that object is reset first and a
// failure leaves the report with 28123. Answers the deletion's result.
BOOL DeleteFileReported(CXError* error, const char16_t* path);

// The file failure report: the object is reset (when reset is true), its
// level set to 3, the system error `systemError` and its text recorded, the
// module's file name and version set, the message appended with the file
// name as its insert and the file name stored as information item 1.
void ReportFileFailure(CXError& error, uint32_t messageId, const char16_t* fileName, DWORD systemError,
                       bool reset);

}  // namespace vl
