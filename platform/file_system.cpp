/*
 * Answers attribute, deletion and error-mode calls by translating the path with NativePathOf and
 * then asking the POSIX system. Translation failures keep the last error set there, while failed
 * system calls go through ErrorOfMissing.
 */
#include "platform/file_system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/last_error.h"

namespace vl {

namespace {

std::atomic<UINT> gErrorMode{0};

// Takes the errno value as an argument because its own stat call may overwrite errno. ENOENT for
// "/a/b" becomes ERROR_PATH_NOT_FOUND if "/a" is missing or no directory; a file directly under
// "/" skips that check.
DWORD ErrorOfMissing(int err, const std::string& native) {
  if (err == ENOENT) {
    const size_t slash = native.find_last_of('/');
    struct stat st;
    if (slash != std::string::npos && slash > 0 &&
        (::stat(native.substr(0, slash).c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
      return ERROR_PATH_NOT_FOUND;
    }
  }
  return ErrorFromErrno(err);
}

}  // namespace

DWORD GetFileAttributesW(const char16_t* path) {
  std::string native;
  if (!NativePathOf(path, native)) return INVALID_FILE_ATTRIBUTES;
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) {
    SetLastError(ErrorOfMissing(errno, native));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  if (!S_ISDIR(st.st_mode) && ::access(native.c_str(), W_OK) != 0) attributes |= FILE_ATTRIBUTE_READONLY;
  const size_t slash = native.find_last_of('/');
  const size_t name = slash == std::string::npos ? 0 : slash + 1;
  // The bound excludes "/" itself, which has no name after its slash.
  if (name < native.size() && native[name] == '.') attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes;
}

BOOL DeleteFileW(const char16_t* path) {
  std::string native;
  if (!NativePathOf(path, native)) return 0;
  struct stat st;
  // lstat does not follow links, so a symbolic link to a directory passes this test and the link
  // itself is removed.
  if (::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return 0;
  }
  if (::unlink(native.c_str()) != 0) {
    SetLastError(ErrorOfMissing(errno, native));
    return 0;
  }
  return 1;
}

UINT SetErrorMode(UINT mode) { return gErrorMode.exchange(mode); }

UINT GetErrorMode() { return gErrorMode.load(); }

}  // namespace vl
