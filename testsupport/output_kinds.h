// Outputs of the front end that are not plain new files, made in a test's
// own temporary folder: a character device that is always full (like the
// system's full device, but private to the test), a FIFO with a reader, and
// the mode and kind of what a path names.
#pragma once
#include <string>
#include <thread>

namespace vl::test {

// Makes a character device node at path with the numbers of the system's
// full device (every write fails with ENOSPC). False with *why when this
// process may not make device nodes.
bool MakeFullDevice(const std::string& path, std::string* why);

// The permission bits of what path names (following links), -1 if nothing.
int ModeOf(const std::string& path);
bool IsSymlink(const std::string& path);
bool IsFifo(const std::string& path);
bool IsCharacterDevice(const std::string& path);

// Reads everything written into a FIFO until the writer closes it.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path);
  ~FifoReader();
  // Waits for the writer to close; what it wrote.
  std::string Finish();

 private:
  std::string m_path;
  std::string m_bytes;
  std::thread m_thread;
};

}  // namespace vl::test
