/*
 * Implements Windows-style file handles over POSIX descriptors. CreateFileW opens a descriptor,
 * wraps it in a heap-allocated FileObject and registers its address, which is the handle. The
 * other calls find the object through Lookup, and CloseHandle takes the address out of the
 * registry before it releases the object. Access rights and the file position are kept in the
 * FileObject rather than taken from the descriptor, and lock ranges are recorded there beside the
 * system's own locks. The mutex guards the registry, not the FileObject, so calls on one handle
 * from several threads need ordering by the caller.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

#include "platform/file_path.h"
#include "platform/last_error.h"

namespace vl {

namespace {

constexpr DWORD kReadRights = GENERIC_READ | GENERIC_ALL | FILE_READ_DATA;
constexpr DWORD kWriteRights = GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA;

struct LockedRange {
  uint64_t offset;
  uint64_t count;
  bool exclusive;
};

struct FileObject {
  int fd = -1;
  DWORD access = 0;
  // Byte position of the next transfer, handed to pread and pwrite; for seekable files the
  // descriptor's own offset is not moved.
  uint64_t pointer = 0;
  std::string native;
  bool deleteOnClose = false;
  bool seekable = true;  // false for pipes and terminals: plain read/write, no pointer
  std::vector<LockedRange> locks;
};

struct HandleRegistry {
  std::mutex mutex;
  std::unordered_set<FileObject*> live;
};

HandleRegistry& Registry() {
  static HandleRegistry registry;
  return registry;
}

// Checks membership before anything dereferences the handle, so null and closed handles give
// ERROR_INVALID_HANDLE. The mutex is released on return: the handle must stay open while the
// FileObject is in use.
FileObject* Lookup(HANDLE handle) {
  FileObject* file = static_cast<FileObject*>(handle);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
    HandleRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.live.count(file) != 0) return file;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return 0;
}

BOOL FailErrno(int err) {
  SetLastErrorFromErrno(err);
  return 0;
}

bool ParentExists(const std::string& native) {
  const size_t slash = native.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return true;
  struct stat st;
  return ::stat(native.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int OpenRetrying(const char* path, int flags) {
  for (;;) {
    const int fd = ::open(path, flags, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Opens read-write when the file allows it, so that both kinds of lock
// work whatever access was asked for (the handle enforces the access);
// falls back to the mode the access needs.
int OpenWithAccess(const char* path, int flags, bool wantRead, bool wantWrite) {
  int fd = OpenRetrying(path, flags | O_RDWR);
  if (fd >= 0 || (wantRead && wantWrite)) return fd;
  // These are the errors a narrower mode may cure. Others, such as ENOENT and EEXIST, go back with
  // errno intact, which the retry loop in CreateFileW depends on.
  if (errno != EACCES && errno != EROFS && errno != EISDIR && errno != ETXTBSY && errno != EPERM) return fd;
  return OpenRetrying(path, flags | (wantWrite ? O_WRONLY : O_RDONLY));
}

bool CanRead(const FileObject* f) { return (f->access & kReadRights) != 0; }
bool CanWrite(const FileObject* f) { return (f->access & kWriteRights) != 0; }

// Ranges are half open: offset 0 with count 10 does not meet offset 10 with count 5, since 10 < 10
// is false. A zero count overlaps nothing.
bool Overlaps(const LockedRange& r, uint64_t offset, uint64_t count) {
  if (r.count == 0 || count == 0) return false;
  return offset < r.offset + r.count && r.offset < offset + count;
}

// Fits a range into off_t by cutting its end at LLONG_MAX: offset LLONG_MAX - 1 with count 10 gets
// length 1. Length 0 is refused because fcntl reads it as "to the end of the file".
bool ToSystemRange(uint64_t offset, uint64_t count, off_t& start, off_t& length) {
  if (offset > static_cast<uint64_t>(LLONG_MAX)) return false;
  start = static_cast<off_t>(offset);
  const uint64_t room = static_cast<uint64_t>(LLONG_MAX) - offset;
  length = static_cast<off_t>(count < room ? count : room);
  return length > 0;
}

int SystemLock(int fd, short type, off_t start, off_t length, bool wait) {
  // Zeroing matters beyond the fields set below: open-file-description locks require l_pid to be
  // 0.
  struct flock fl = {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

BOOL LockRange(HANDLE handle, uint64_t offset, uint64_t count, bool exclusive, bool wait) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  // Ranges held through the same handle are compared here because the system sees one owner and
  // would convert the old lock instead of refusing. The test comes before any waiting, so a
  // blocking request does not wait for its own handle.
  for (const LockedRange& r : f->locks) {
    if (Overlaps(r, offset, count) && (exclusive || r.exclusive)) return Fail(ERROR_LOCK_VIOLATION);
  }
  if (count > 0) {
    off_t start = 0;
    off_t length = 0;
    if (!ToSystemRange(offset, count, start, length)) return Fail(ERROR_INVALID_PARAMETER);
    const int err = SystemLock(f->fd, exclusive ? F_WRLCK : F_RDLCK, start, length, wait);
    if (err == EAGAIN || err == EACCES) return Fail(ERROR_LOCK_VIOLATION);
    if (err == EBADF) return Fail(ERROR_ACCESS_DENIED);  // the descriptor's mode does not allow it
    if (err != 0) return FailErrno(err);
  }
  // Keeps the requested numbers, not the clipped ones, since UnlockRange looks for an exact match.
  // A zero count is recorded without a system lock.
  f->locks.push_back({offset, count, exclusive});
  return 1;
}

BOOL UnlockRange(HANDLE handle, uint64_t offset, uint64_t count) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  size_t i = 0;
  while (i < f->locks.size() && (f->locks[i].offset != offset || f->locks[i].count != count)) ++i;
  if (i == f->locks.size()) return Fail(ERROR_NOT_LOCKED);
  f->locks.erase(f->locks.begin() + static_cast<std::ptrdiff_t>(i));
  if (count == 0) return 1;
  off_t start = 0;
  off_t length = 0;
  if (ToSystemRange(offset, count, start, length)) SystemLock(f->fd, F_UNLCK, start, length, false);
  // The system merges a handle's overlapping shared locks; what the other
  // ranges still cover is locked again.
  for (const LockedRange& r : f->locks) {
    // With shared ranges 0+100 and 50+100, unlocking the second frees bytes 50-149 in the system,
    // and locking the first again restores 50-99.
    if (Overlaps(r, offset, count) && ToSystemRange(r.offset, r.count, start, length)) {
      SystemLock(f->fd, r.exclusive ? F_WRLCK : F_RDLCK, start, length, false);
    }
  }
  return 1;
}

uint64_t Join(DWORD low, DWORD high) { return (static_cast<uint64_t>(high) << 32) | low; }

}  // namespace

HANDLE CreateFileW(const char16_t* path, DWORD access, DWORD /*share*/, void* /*security*/, DWORD disposition,
                   DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  std::string native;
  if (!NativePathOf(path, native)) return INVALID_HANDLE_VALUE;
  const bool wantRead = (access & kReadRights) != 0;
  const bool wantWrite = (access & kWriteRights) != 0;
  int flags = O_CLOEXEC;
  if (flagsAndAttributes & FILE_FLAG_WRITE_THROUGH) flags |= O_DSYNC;

  int fd = -1;
  bool existed = false;
  switch (disposition) {
    case CREATE_NEW:
      fd = OpenWithAccess(native.c_str(), flags | O_CREAT | O_EXCL, wantRead, wantWrite);
      break;
    case OPEN_EXISTING:
      fd = OpenWithAccess(native.c_str(), flags, wantRead, wantWrite);
      break;
    case TRUNCATE_EXISTING:
      if (!wantWrite) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
      }
      fd = OpenWithAccess(native.c_str(), flags | O_TRUNC, wantRead, wantWrite);
      break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: {
      // Whether the file was there decides the answer's last error, so the
      // existing file is tried first and a new one created exclusively.
      const int existing = disposition == CREATE_ALWAYS ? O_TRUNC : 0;
      // Another process may create or delete the file between the two opens, so the pair is tried
      // up to eight times. A missing directory ends the loop through ENOENT from the second open.
      for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        fd = OpenWithAccess(native.c_str(), flags | existing, wantRead, wantWrite);
        if (fd >= 0) {
          existed = true;
          break;
        }
        if (errno != ENOENT) break;
        fd = OpenWithAccess(native.c_str(), flags | O_CREAT | O_EXCL, wantRead, wantWrite);
        if (fd < 0 && errno != EEXIST) break;
      }
      break;
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_HANDLE_VALUE;
  }
  if (fd < 0) {
    // Saved because the stat in ParentExists can overwrite errno. ENOENT alone does not tell a
    // missing file from a missing directory.
    const int err = errno;
    if (err == ENOENT && !ParentExists(native)) {
      SetLastError(ERROR_PATH_NOT_FOUND);
    } else if (err == EEXIST) {
      SetLastError(ERROR_FILE_EXISTS);
    } else {
      SetLastErrorFromErrno(err);
    }
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  // A directory can be opened read-only, so the type is checked here, on the descriptor rather
  // than the path.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return INVALID_HANDLE_VALUE;
  }
  if (flagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  if (flagsAndAttributes & FILE_FLAG_RANDOM_ACCESS) ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);

  FileObject* file = new (std::nothrow) FileObject;
  if (file == nullptr) {
    ::close(fd);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return INVALID_HANDLE_VALUE;
  }
  file->fd = fd;
  file->access = access;
  file->native = std::move(native);
  file->deleteOnClose = (flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  file->seekable = S_ISREG(st.st_mode) || S_ISBLK(st.st_mode);
  {
    HandleRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.live.insert(file);
  }
  // Set on success as well: after CREATE_ALWAYS or OPEN_ALWAYS it tells whether the file was
  // there. Other dispositions leave existed false and give ERROR_SUCCESS.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return file;
}

BOOL CloseHandle(HANDLE handle) {
  FileObject* file = static_cast<FileObject*>(handle);
  {
    HandleRegistry& r = Registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Test and removal are one step under the mutex, so when two threads close the same handle,
    // one gets ERROR_INVALID_HANDLE and the object is deleted once.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || r.live.erase(file) == 0) {
      return Fail(ERROR_INVALID_HANDLE);
    }
  }
  if (file->deleteOnClose) ::unlink(file->native.c_str());
  ::close(file->fd);  // the descriptor is gone even when close reports EINTR
  delete file;
  return 1;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped) {
  if (read != nullptr) *read = 0;
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  if (overlapped != nullptr || (buffer == nullptr && count > 0)) return Fail(ERROR_INVALID_PARAMETER);
  if (!CanRead(f)) return Fail(ERROR_ACCESS_DENIED);
  uint8_t* p = static_cast<uint8_t*>(buffer);
  DWORD done = 0;
  int err = 0;
  // A read may deliver fewer bytes than asked, so the loop goes on until count is met, the file
  // ends or an error occurs. Reaching the end is success with a smaller count.
  while (done < count) {
    const ssize_t n = f->seekable ? ::pread(f->fd, p + done, count - done, static_cast<off_t>(f->pointer + done))
                                  : ::read(f->fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;  // end of file
    done += static_cast<DWORD>(n);
  }
  // Advanced even after an error: if 4096 bytes arrived before it, the position moves by 4096 and
  // *read says so although the call answers 0.
  f->pointer += done;
  if (read != nullptr) *read = done;
  return err ? FailErrno(err) : 1;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped) {
  if (written != nullptr) *written = 0;
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  if (overlapped != nullptr || (buffer == nullptr && count > 0)) return Fail(ERROR_INVALID_PARAMETER);
  if (!CanWrite(f)) return Fail(ERROR_ACCESS_DENIED);
  const uint8_t* p = static_cast<const uint8_t*>(buffer);
  DWORD done = 0;
  int err = 0;
  while (done < count) {
    const ssize_t n = f->seekable ? ::pwrite(f->fd, p + done, count - done, static_cast<off_t>(f->pointer + done))
                                  : ::write(f->fd, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    // No progress without an error would repeat forever, so it is reported as a full disk.
    if (n == 0) {
      err = ENOSPC;
      break;
    }
    done += static_cast<DWORD>(n);
  }
  f->pointer += done;
  if (written != nullptr) *written = done;
  return err ? FailErrno(err) : 1;
}

BOOL SetFilePointerEx(HANDLE handle, LONGLONG distance, LONGLONG* newPosition, DWORD origin) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  int64_t base = 0;
  switch (origin) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      base = static_cast<int64_t>(f->pointer);
      break;
    case FILE_END: {
      struct stat st;
      if (::fstat(f->fd, &st) != 0) return FailErrno(errno);
      base = st.st_size;
      break;
    }
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
  int64_t target = 0;
  // With a size of 100, FILE_END and -10 give 90, while -101 gives -1 and ERROR_NEGATIVE_SEEK. The
  // pointer is stored after both checks, so a failure leaves it unchanged.
  if (__builtin_add_overflow(base, distance, &target)) return Fail(ERROR_INVALID_PARAMETER);
  if (target < 0) return Fail(ERROR_NEGATIVE_SEEK);
  f->pointer = static_cast<uint64_t>(target);
  if (newPosition != nullptr) *newPosition = target;
  return 1;
}

BOOL GetFileSizeEx(HANDLE handle, LONGLONG* size) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return FailErrno(errno);
  if (size != nullptr) *size = st.st_size;
  return 1;
}

// Cuts or extends the file to the current pointer, so SetFilePointerEx comes first; an extension
// reads as zeros. The pointer itself stays where it is.
BOOL SetEndOfFile(HANDLE handle) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  if (!CanWrite(f)) return Fail(ERROR_ACCESS_DENIED);
  if (f->pointer > static_cast<uint64_t>(LLONG_MAX)) return Fail(ERROR_INVALID_PARAMETER);
  for (;;) {
    if (::ftruncate(f->fd, static_cast<off_t>(f->pointer)) == 0) return 1;
    if (errno != EINTR) return FailErrno(errno);
  }
}

BOOL FlushFileBuffers(HANDLE handle) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return 0;
  if (!CanWrite(f)) return Fail(ERROR_ACCESS_DENIED);
  for (;;) {
    if (::fsync(f->fd) == 0) return 1;
    if (errno != EINTR) return FailErrno(errno);
  }
}

BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD countLow, DWORD countHigh) {
  return LockRange(file, Join(offsetLow, offsetHigh), Join(countLow, countHigh), true, false);
}

BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD countLow, DWORD countHigh) {
  return UnlockRange(file, Join(offsetLow, offsetHigh), Join(countLow, countHigh));
}

BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD countLow, DWORD countHigh,
                OVERLAPPED* overlapped) {
  if (overlapped == nullptr || reserved != 0) {
    // Looked up first so that a bad handle is reported as ERROR_INVALID_HANDLE even when the
    // arguments are wrong too.
    if (Lookup(file) == nullptr) return 0;
    return Fail(ERROR_INVALID_PARAMETER);
  }
  return LockRange(file, Join(overlapped->Offset, overlapped->OffsetHigh), Join(countLow, countHigh),
                   (flags & LOCKFILE_EXCLUSIVE_LOCK) != 0, (flags & LOCKFILE_FAIL_IMMEDIATELY) == 0);
}

BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD countLow, DWORD countHigh, OVERLAPPED* overlapped) {
  if (overlapped == nullptr || reserved != 0) {
    if (Lookup(file) == nullptr) return 0;
    return Fail(ERROR_INVALID_PARAMETER);
  }
  return UnlockRange(file, Join(overlapped->Offset, overlapped->OffsetHigh), Join(countLow, countHigh));
}

// Gives the path stored at open, which a later rename does not change; on failure native is left
// as it was.
bool GetFileNativePath(HANDLE handle, std::string& native) {
  FileObject* f = Lookup(handle);
  if (f == nullptr) return false;
  native = f->native;
  return true;
}

}  // namespace vl
