// CMemoryStream: the stream interface over memory. Opened with
// CREATE_ALWAYS it owns a buffer that grows with the writes (to exactly the
// size written, no spare room); after AttachMemory and an OPEN_EXISTING
// open it reads and writes the caller's bytes in place and never grows
// them. Positions are 32-bit; every failure is an answer of 0 and the error
// object stays empty.
#pragma once
#include <cstdint>

#include "foundation/stream.h"

namespace vl {

class CMemoryStream final : public IStream {
 public:
  enum State : uint8_t { kClosed = 0, kAttached = 1, kOpenOwned = 2, kOpenAttached = 3 };
  enum Flag : uint8_t {
    kFlagRead = 1,
    kFlagWrite = 2,
    kFlagExisting = 4,
    kFlagOwnsBuffer = 8,
    kFlagSeekGrows = 16,  // a seek past the end enlarges an owned buffer
  };

  CMemoryStream();
  ~CMemoryStream();

  void* DeletingDestructor(uint32_t flags) override;
  // access must be exactly GENERIC_READ, GENERIC_WRITE or both. CREATE_ALWAYS
  // starts an empty owned buffer (attached bytes are let go, never taken
  // over); OPEN_EXISTING works only after AttachMemory.
  BOOL Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
            DWORD* created) override;
  void Close() override { m_state = kClosed; }  // buffer, size, position and flags stay
  BOOL Reopen(DWORD, DWORD, DWORD, DWORD) override { return 1; }
  BOOL Write(const void* bytes, DWORD count, DWORD* written) override;
  BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) override;
  BOOL Read(void* bytes, DWORD count, DWORD* read) override;
  BOOL ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) override;
  // From the end, either sign counts back: the target is size - |distance|.
  // Targets before the start or past the size answer 0.
  BOOL Seek(int64_t distance, DWORD origin) override;
  uint64_t GetSize() override { return m_size; }
  uint64_t SeekToEnd() override { return m_size; }  // the position does not move
  BOOL Flush() override { return 1; }
  BOOL Truncate(int64_t, DWORD) override { return 1; }
  BOOL Extend(int64_t) override { return 1; }
  BOOL PrintfW(const char16_t* format, ...) override;
  BOOL PrintfA(const char* format, ...) override;
  BOOL VPrintfW(const char16_t* format, va_list args) override;
  BOOL VPrintfA(const char* format, va_list args) override;
  BOOL ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) override;
  BOOL ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) override;
  // Writes count bytes from the position (negative: the rest) to
  // destination; 0 when the stream cannot be read or an explicit count
  // passes the end.
  BOOL CopyTo(IStream* destination, int64_t count) override;
  BOOL LockRange(int64_t, int64_t) override { return 1; }
  BOOL UnlockRange(int64_t, int64_t) override { return 1; }
  BOOL LockRangeSilent(int64_t, int64_t) override { return 1; }
  BOOL UnlockRangeSilent(int64_t, int64_t) override { return 1; }
  const char16_t* GetPath() override { return m_name; }
  uint64_t GetPosition() override { return static_cast<uint64_t>(m_current - m_buffer); }
  BOOL IsOpen() override { return m_state == kOpenOwned || m_state == kOpenAttached; }
  CXError* GetError() override { return m_error; }
  CXError* GetErrorObject() override { return m_error; }
  BOOL SetDisplayName(const char16_t*) override { return 1; }
  DWORD GetAccess() override;
  BOOL GetLocalPath(char16_t*) override { return 0; }
  BOOL LockEx(DWORD, DWORD) override { return 1; }
  const char16_t* ReadLineBlock(char16_t*, DWORD, CPlainString*, const char16_t*) override { return nullptr; }
  BOOL SetValidData(int64_t) override { return 1; }

  // slot 51: the stream reads and writes these bytes (not copied, still the
  // caller's) once opened with OPEN_EXISTING. Only in the closed state.
  virtual BOOL AttachMemory(void* bytes, DWORD length);
  // slot 52
  virtual uint8_t* GetBuffer() { return m_buffer; }
  // slot 53: frees an owned buffer; buffer, position and size become 0.
  virtual void FreeOwnedBuffer();

  uint8_t State() const { return m_state; }
  uint8_t Flags() const { return m_flags; }
  // Lets a seek past the end enlarge an owned buffer (nothing sets it by
  // default).
  void SetSeekGrows(bool on);

 private:
  bool Opened() const { return m_state == kOpenOwned || m_state == kOpenAttached; }
  bool CanRead() const { return Opened() && (m_flags & kFlagRead); }
  bool CanWrite() const { return Opened() && (m_flags & kFlagWrite); }
  uint32_t Offset() const { return static_cast<uint32_t>(m_current - m_buffer); }

  CXError* m_error = nullptr;
  uint8_t m_state = kClosed;
  uint8_t m_flags = 0;
  uint8_t* m_buffer = nullptr;
  uint8_t* m_current = nullptr;
  uint32_t m_size = 0;
  char16_t* m_name = nullptr;
};

}  // namespace vl
