// A stream over memory that takes only a given number of bytes: the write
// that would go beyond them writes what still fits and fails, and so does
// every later write. Positions, seeks and writes at a position work within
// what was written.
#pragma once
#include <cstring>
#include <string>

#include "foundation/stream.h"

namespace vl::test {

// Open empties the buffer, writes fill it up to the limit, and Bytes stays readable after Close.
// The position never passes the end of the stored bytes, and these never exceed the limit.
// Operations the tests do not rely on return fixed answers.
class FailingStream final : public IStream {
 public:
  explicit FailingStream(size_t limit) : m_limit(limit) {}
  std::string Bytes() const { return m_bytes; }

  // The destructor is private, so the object can only be destroyed from inside. Bit 0 of the flags
  // decides whether its memory is freed too; without it only the destructor runs.
  void* DeletingDestructor(uint32_t flags) override {
    this->~FailingStream();
    if (flags & 1) ::operator delete(this);
    return this;
  }
  BOOL Open(const char16_t*, DWORD, DWORD, DWORD, DWORD, DWORD* created) override {
    if (created != nullptr) *created = 1;
    m_open = true;
    m_bytes.clear();
    m_position = 0;
    return 1;
  }
  // The bytes are kept, so a test can examine them after the document has been ended.
  void Close() override { m_open = false; }
  BOOL Reopen(DWORD, DWORD, DWORD, DWORD) override { return 1; }
  BOOL Write(const void* bytes, DWORD count, DWORD* written) override {
    return WriteAt(static_cast<int64_t>(m_position), bytes, count, written);
  }
  // Refuses a closed stream and a position behind the end, so the buffer never has gaps. On those
  // refusals the caller sees a count of 0.
  BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) override {
    if (written != nullptr) *written = 0;
    if (!m_open || position < 0 || static_cast<size_t>(position) > m_bytes.size()) return 0;
    const size_t at = static_cast<size_t>(position);
    // With a limit of 20, writing 5 bytes at 18 finds room for 2: they are stored, the count says
    // 2 and the call fails. The next write at 20 has no room left and stores nothing.
    const size_t room = at < m_limit ? m_limit - at : 0;
    const size_t n = count < room ? count : room;
    // The buffer only grows here, so overwriting earlier bytes does not cut off what follows them.
    if (at + n > m_bytes.size()) m_bytes.resize(at + n);
    std::memcpy(m_bytes.data() + at, bytes, n);
    // A write at a given position moves the current position as well, and a plain Write continues
    // from there.
    m_position = at + n;
    if (written != nullptr) *written = static_cast<DWORD>(n);
    return n == count ? 1 : 0;
  }
  BOOL Read(void*, DWORD, DWORD* read) override {
    if (read != nullptr) *read = 0;
    return 0;
  }
  BOOL ReadAt(int64_t, void*, DWORD, DWORD* read) override {
    if (read != nullptr) *read = 0;
    return 0;
  }
  // An origin that is neither the end nor the current position counts as the start. A target
  // outside the stored bytes is refused and the position stays unchanged.
  BOOL Seek(int64_t distance, DWORD origin) override {
    const int64_t base = origin == kSeekFromEnd ? static_cast<int64_t>(m_bytes.size())
                         : origin == kSeekFromCurrent ? static_cast<int64_t>(m_position) : 0;
    const int64_t target = base + distance;
    if (target < 0 || target > static_cast<int64_t>(m_bytes.size())) return 0;
    m_position = static_cast<size_t>(target);
    return 1;
  }
  uint64_t GetSize() override { return m_bytes.size(); }
  uint64_t SeekToEnd() override { return m_position = m_bytes.size(); }
  BOOL Flush() override { return 1; }
  BOOL Truncate(int64_t, DWORD) override { return 0; }
  BOOL Extend(int64_t) override { return 0; }
  BOOL PrintfW(const char16_t*, ...) override { return 0; }
  BOOL PrintfA(const char*, ...) override { return 0; }
  BOOL VPrintfW(const char16_t*, va_list) override { return 0; }
  BOOL VPrintfA(const char*, va_list) override { return 0; }
  BOOL ReadLineW(char16_t*, DWORD, DWORD*, DWORD) override { return 0; }
  BOOL ReadLineA(char*, DWORD, DWORD*, DWORD) override { return 0; }
  BOOL CopyTo(IStream*, int64_t) override { return 0; }
  BOOL LockRange(int64_t, int64_t) override { return 1; }
  BOOL UnlockRange(int64_t, int64_t) override { return 1; }
  BOOL LockRangeSilent(int64_t, int64_t) override { return 1; }
  BOOL UnlockRangeSilent(int64_t, int64_t) override { return 1; }
  const char16_t* GetPath() override { return u"failing"; }
  uint64_t GetPosition() override { return m_position; }
  BOOL IsOpen() override { return m_open ? 1 : 0; }
  CXError* GetError() override { return nullptr; }
  CXError* GetErrorObject() override { return nullptr; }
  BOOL SetDisplayName(const char16_t*) override { return 1; }
  DWORD GetAccess() override { return 0; }
  BOOL GetLocalPath(char16_t*) override { return 0; }
  BOOL LockEx(DWORD, DWORD) override { return 1; }
  const char16_t* ReadLineBlock(char16_t*, DWORD, CPlainString*, const char16_t*) override { return nullptr; }
  BOOL SetValidData(int64_t) override { return 1; }

 private:
  ~FailingStream() = default;
  size_t m_limit;
  std::string m_bytes;
  size_t m_position = 0;
  bool m_open = false;
};

}  // namespace vl::test
