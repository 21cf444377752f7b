/*
 * Keeps one error number per thread and translates errno values into Windows numbers through a
 * single switch. The translation alone leaves the stored number as it was. The errno value comes
 * in as an argument; the global errno is not read here.
 */
#include "platform/last_error.h"

#include <cerrno>

namespace vl {

namespace {
thread_local DWORD tLastError = 0;
}

DWORD GetLastError() { return tLastError; }
void SetLastError(DWORD code) { tLastError = code; }

// Several values share an answer, so the mapping cannot be reversed: EACCES, EPERM and EISDIR all
// become ERROR_ACCESS_DENIED.
DWORD ErrorFromErrno(int err) {
  switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ELOOP: return ERROR_CANT_RESOLVE_FILENAME;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ESPIPE: return ERROR_SEEK;
    case EIO: return ERROR_IO_DEVICE;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same value, this would be a duplicate case label and fail to
    // compile.
    case EWOULDBLOCK:
#endif
    case EDEADLK:
    case ENOLCK: return ERROR_LOCK_VIOLATION;
    case ETXTBSY:
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EFBIG: return ERROR_FILE_TOO_LARGE;
    case EPIPE: return ERROR_BROKEN_PIPE;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSYS:
    case ENOTSUP: return ERROR_NOT_SUPPORTED;
    case EMLINK: return ERROR_TOO_MANY_LINKS;
    case ENXIO:
    case ENODEV: return ERROR_NOT_READY;
    case EFAULT: return ERROR_NOACCESS;
    case EINTR: return ERROR_OPERATION_ABORTED;
    case ETIMEDOUT: return ERROR_TIMEOUT;
    case EOVERFLOW:
    case ERANGE: return ERROR_ARITHMETIC_OVERFLOW;
    default: return ERROR_GEN_FAILURE;
  }
}

// An err of 0 stores ERROR_SUCCESS and so wipes the thread's earlier error.
DWORD SetLastErrorFromErrno(int err) {
  const DWORD code = ErrorFromErrno(err);
  SetLastError(code);
  return code;
}

}  // namespace vl
