/*
 * Queries drive types and file attributes and deletes files with Windows' critical-error boxes
 * suppressed, and records failures in an error object the caller may supply. A guard object
 * surrounds the system call, and the failure code is copied out before its destructor restores the
 * previous last error. The report is then built from that copy, after the guard is gone.
 */
#include "foundation/xstream_files.h"

#include <algorithm>

#include "foundation/module_descriptor.h"
#include "foundation/xerror.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// Runs a file call under the quiet error mode and puts back the caller's
// error mode and last error afterwards; the call's own last error is kept
// for the caller of the file function.
class QuietFileCall {
 public:
  QuietFileCall() : m_mode(SetErrorMode(SEM_FAILCRITICALERRORS)), m_lastError(GetLastError()) {}
  ~QuietFileCall() {
    SetErrorMode(m_mode);
    // Comes last so that the SetErrorMode call cannot disturb the restored value.
    SetLastError(m_lastError);
  }
  QuietFileCall(const QuietFileCall&) = delete;
  QuietFileCall& operator=(const QuietFileCall&) = delete;

 private:
  UINT m_mode;
  DWORD m_lastError;
};

}  // namespace

void ReportFileFailure(CXError& error, uint32_t messageId, const char16_t* fileName, DWORD systemError,
                       bool reset) {
  if (reset) error.Reset();
  error.SetLevel(CXError::kLevelSevere);
  error.SetSystemErrorText(systemError);
  error.SetString(error.Field(CXError::kModuleFileName), gModuleDescriptor.moduleFileName);
  error.SetString(error.Field(CXError::kVersionText), gModuleDescriptor.versionText);
  const char16_t* name = fileName ? fileName : u"";
  error.AppendMessage(gModuleDescriptor, messageId, {MessageInsert::Text(name)});
  error.SetInfoText(1, name);
}

UINT GetDriveTypeOfRoot(const char16_t* path) {
  // Room for 260 characters, an added backslash and the terminator.
  char16_t root[MAX_PATH + 2] = {};
  if (path != nullptr) {
    const size_t n = std::min<size_t>(StrNLen(path, MAX_PATH), MAX_PATH);
    std::copy_n(path, n, root);
    size_t length = n;
    while (length > 0 && IsSpace(root[length - 1])) root[--length] = 0;
    // The length test keeps the index valid when trimming leaves nothing. "D: " is cut to "D:" and
    // becomes "D:\"; a blank path becomes "\", the current drive's root.
    if (length == 0 || root[length - 1] != u'\\') root[length++] = u'\\';
    root[length] = 0;
  }
  QuietFileCall quiet;
  return GetDriveTypeW(path ? root : nullptr);
}

BOOL GetFileAttributesQuiet(CXError* error, const char16_t* path, DWORD* attributes, DWORD* systemError) {
  DWORD found = INVALID_FILE_ATTRIBUTES;
  DWORD code = 0;
  {
    QuietFileCall quiet;
    found = GetFileAttributesW(path);
    // Must be read inside this block, because the guard's destructor overwrites the last error.
    code = found == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
  }
  if (attributes != nullptr) *attributes = found;
  if (systemError != nullptr) *systemError = code;
  if (found != INVALID_FILE_ATTRIBUTES) return 1;
  // The object is reset only on this path, so a successful query keeps an older report.
  if (error != nullptr) ReportFileFailure(*error, kMsgFileAttributesFailed, path, code, true);
  return 0;
}

BOOL FileExists(CXError* error, const char16_t* path) {
  return GetFileAttributesQuiet(error, path, nullptr, nullptr);
}

BOOL DeleteFileReported(CXError* error, const char16_t* path) {
  // Clears an older failure even if the deletion succeeds, so the report below skips its own
  // reset.
  if (error != nullptr) error->Reset();
  BOOL deleted = 0;
  DWORD code = 0;
  {
    QuietFileCall quiet;
    deleted = DeleteFileW(path);
    code = deleted ? 0 : GetLastError();
  }
  if (!deleted && error != nullptr) ReportFileFailure(*error, kMsgFileDeleteFailed, path, code, false);
  return deleted;
}

}  // namespace vl
