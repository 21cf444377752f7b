/*
 * Writes output to a work file first and moves it to its destination only once it is complete.
 * Open picks one of two ways: a regular or new file gets a work file beside it, which Commit
 * renames over it; standard output, a device or a pipe gets one in a temporary folder, which
 * Commit copies across. Until Commit, the destination is untouched, and Discard removes the work
 * file. Failures travel in errno until Failed turns them into text, so cleanup calls must not
 * overwrite it.
 */
#include "tools/vlrtf/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace vl::vlrtf {
namespace {

constexpr int kMaxLinks = 40;  // as the system resolves paths

bool Failed(std::string* reason) {
  *reason = std::strerror(errno);
  return false;
}

// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with every symlink at its end followed; a link may point at a
// file that does not exist yet. False (errno set) for a loop of links.
bool FollowLinks(std::string path, std::string* out) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat info{};
    // An lstat failure also ends the walk: the path may simply not exist yet, and other errors
    // show up in the caller's own stat.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *out = path;
      return true;
    }
    // readlink cuts a long target silently. With two bytes to spare, a target of 5 bytes gets a
    // buffer of 7, and a result of 7 means that it may have been cut. Some links, as in /proc,
    // report size 0; they get 257.
    std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 2);
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= target.size()) {  // the link changed under us
      errno = ENAMETOOLONG;
      return false;
    }
    std::string next(target.data(), static_cast<size_t>(n));
    // A relative target counts from the folder of the link: out/a pointing at b gives out/b.
    path = !next.empty() && next[0] == '/' ? next : FolderOf(path) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

// write may take less than it is given: if 60 of 100 bytes go out, the next round offers the other
// 40. A result of 0 becomes EIO, as it would otherwise repeat forever.
bool WriteAll(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    bytes += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies the file's bytes into fd.
bool CopyInto(const std::string& from, int fd) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // 0 is the end of the file, a negative result a read error.
      ok = n == 0;
      break;
    }
    if (!WriteAll(fd, buffer, static_cast<size_t>(n))) {
      ok = false;
      break;
    }
  }
  const int saved = errno;
  ::close(in);
  errno = saved;
  return ok;
}

// The mode a new file gets: what the user's file-creation mask leaves of 0666.
unsigned NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (!m_work.empty()) ::unlink(m_work.c_str());
  // After the unlink, since rmdir removes only an empty folder.
  if (!m_folder.empty()) ::rmdir(m_folder.c_str());
  m_work.clear();
  m_folder.clear();
}

bool OutputFile::Open(const std::string& path, std::string* reason) {
  Discard();
  m_final = path;
  m_replace = false;
  m_hadFile = false;
  if (path != "-") {
    // Resolved so that the rename replaces the file a link points at and leaves the link itself in
    // place.
    if (!FollowLinks(path, &m_final)) return Failed(reason);
    struct stat info{};
    if (::stat(m_final.c_str(), &info) == 0) {
      m_replace = S_ISREG(info.st_mode);
      m_hadFile = m_replace;
      m_mode = static_cast<unsigned>(info.st_mode) & 07777u;
    } else if (errno == ENOENT) {
      m_replace = true;
    } else {
      return Failed(reason);
    }
  }
  if (m_replace) {
    // Beside the file, so that the rename stays on its file system.
    const size_t slash = m_final.rfind('/');
    const std::string name = slash == std::string::npos ? m_final : m_final.substr(slash + 1);
    std::string work = FolderOf(m_final) + "/." + name + ".vlrtf-XXXXXX";
    const int fd = ::mkstemp(work.data());
    if (fd < 0) return Failed(reason);
    ::close(fd);
    m_work = work;
    return true;
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/vlrtf-XXXXXX";
  if (::mkdtemp(folder.data()) == nullptr) return Failed(reason);
  // Stored before the file is created, so that Discard removes the folder if that fails.
  m_folder = folder;
  std::string work = folder + "/out";
  const int fd = ::open(work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return Failed(reason);
  ::close(fd);
  m_work = work;
  return true;
}

bool OutputFile::Commit(std::string* reason) {
  if (m_work.empty()) {
    errno = EBADF;
    return Failed(reason);
  }
  if (m_replace) {
    // mkstemp creates the file as 0600, so the replaced file's mode, or that of a new file, is set
    // before the rename makes it visible.
    if (::chmod(m_work.c_str(), m_hadFile ? m_mode : NewFileMode()) != 0) return Failed(reason);
    if (::rename(m_work.c_str(), m_final.c_str()) != 0) return Failed(reason);
    m_work.clear();
    return true;
  }
  bool ok = false;
  if (m_final == "-") {
    ok = CopyInto(m_work, STDOUT_FILENO);
  } else {
    // No O_CREAT: what is not a regular file must be there already.
    const int fd = ::open(m_final.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
      const bool copied = CopyInto(m_work, fd);
      const int copyError = errno;
      const bool closed = ::close(fd) == 0;
      ok = copied && closed;
      // The close may have changed errno; the copy's error came first and is the one reported. If
      // only the close failed, its own errno stands.
      if (!copied) errno = copyError;
    }
  }
  if (!ok) {
    const int saved = errno;
    Discard();
    errno = saved;
    return Failed(reason);
  }
  Discard();
  return true;
}

namespace {

// Opens the work file of `output`, hands it to `write` and closes it.
bool WriteWorkFile(const OutputFile& output, const std::function<bool(int fd)>& write,
                   std::string* reason) {
  const int fd = ::open(output.WorkPath().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Failed(reason);
  const bool written = write(fd);
  const int writeError = errno;
  // Some file systems report a failed write only at close, so its result counts too.
  const bool closed = ::close(fd) == 0;
  if (!written) errno = writeError;
  if (!written || !closed) return Failed(reason);
  return true;
}

}  // namespace

bool WriteOutputFile(const std::string& path, std::string_view bytes, std::string* reason) {
  OutputFile output;
  if (!output.Open(path, reason)) return false;
  const auto write = [&](int fd) { return WriteAll(fd, bytes.data(), bytes.size()); };
  return WriteWorkFile(output, write, reason) && output.Commit(reason);
}

bool WriteOutputFile(const std::string& path, const ByteSource& source, std::string* reason) {
  OutputFile output;
  if (!output.Open(path, reason)) return false;
  const auto write = [&](int fd) {
    std::vector<char> piece(kOutputPieceBytes);
    for (;;) {
      // The source fills up to a full piece and returns the number of bytes; 0 ends the output, so
      // a source with nothing to give makes an empty file.
      const size_t n = source(piece.data(), piece.size());
      if (n == 0) return true;
      if (!WriteAll(fd, piece.data(), n)) return false;
    }
  };
  return WriteWorkFile(output, write, reason) && output.Commit(reason);
}

}  // namespace vl::vlrtf
