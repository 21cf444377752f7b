/*
 * Creates and inspects special files through direct system calls, and drains a FIFO on a thread of
 * its own. That thread alone appends to m_bytes, and the string is read only after the join, so no
 * lock is needed.
 */
#include "testsupport/output_kinds.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vl::test {

bool MakeFullDevice(const std::string& path, std::string* why) {
  // Fails as well when the path already exists; why must not be null.
  if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0) return true;
  *why = std::string("cannot make a character device node here (") + std::strerror(errno) +
         "); it needs the right to make device nodes";
  return false;
}

int ModeOf(const std::string& path) {
  struct stat info{};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

bool IsSymlink(const std::string& path) {
  struct stat info{};
  // Unlike stat, lstat does not follow links, so a link to a FIFO counts as a link and not as a
  // FIFO.
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsFifo(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

bool IsCharacterDevice(const std::string& path) {
  struct stat info{};
  return ::lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

FifoReader::FifoReader(const std::string& path) : m_path(path) {
  m_thread = std::thread([this] {
    // Opening for reading waits for the writer.
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      // Zero means that no writer has the FIFO open any more; an error also ends the reading,
      // keeping the bytes so far.
      if (n <= 0) break;
      m_bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
  });
}

FifoReader::~FifoReader() {
  if (m_thread.joinable()) {
    // No writer came: open the FIFO for writing once so the reader wakes.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    m_thread.join();
  }
}

std::string FifoReader::Finish() {
  // The joinable test lets a second call return the same bytes.
  if (m_thread.joinable()) m_thread.join();
  return m_bytes;
}

}  // namespace vl::test
