// The stream interface: every byte the component reads or writes goes
// through one. IXStream (foundation/xstream.h) implements it on a file,
// CMemoryStream (foundation/memory_stream.h) on memory; CStreamHolder
// (foundation/stream_holder.h) offers it shifted by one slot.
//
// Slots 0-50 mean the same in every stream; implementations add their own
// behind them. Answers are 1 (success) or 0 unless said otherwise; 64-bit
// positions and counts are signed. Every stream begins with its reference
// count (0 at construction; the creator takes the first reference).
#pragma once
#include <cstdarg>
#include <cstdint>

#include "hostabi/deleting_destructor.h"
#include "platform/interlocked.h"
#include "platform/win_types.h"

namespace vl {

class CXError;
class CPlainString;

inline constexpr DWORD kSeekFromStart = 0;
inline constexpr DWORD kSeekFromCurrent = 1;
inline constexpr DWORD kSeekFromEnd = 2;

// ReadLineW / ReadLineA flag: only CR LF ends a line (a lone CR or LF is text).
inline constexpr DWORD kReadLineCrLfOnly = 0x1;

struct IStream : hostabi::IDeletingDestructor {
  // slot 0: DeletingDestructor(flags).
  // slot 1: the count drops by one (interlocked); at 0 the stream deletes
  // itself. Answers the new count.
  virtual uint32_t Release() {
    const uint32_t count = InterlockedDecrement(&m_refCount);
    if (count == 0) DeletingDestructor(1);
    return count;
  }
  // 2: created, when given, is set to 1 when the open made a new file.
  virtual BOOL Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                    DWORD* created) = 0;
  virtual void Close() = 0;                                                          // 3
  virtual BOOL Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags) = 0;  // 4
  // 5-8: without a count pointer the whole count must be done (exact mode).
  virtual BOOL Write(const void* bytes, DWORD count, DWORD* written) = 0;                   // 5
  virtual BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) = 0;  // 6
  virtual BOOL Read(void* bytes, DWORD count, DWORD* read) = 0;                              // 7
  virtual BOOL ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) = 0;         // 8
  virtual BOOL Seek(int64_t distance, DWORD origin) = 0;                                     // 9
  virtual uint64_t GetSize() = 0;    // 10: all ones on failure
  virtual uint64_t SeekToEnd() = 0;  // 11: the new position, all ones on failure
  virtual BOOL Flush() = 0;          // 12
  // 13: fromEnd 0 cuts at position from the start, 1 from the end.
  virtual BOOL Truncate(int64_t position, DWORD fromEnd) = 0;
  virtual BOOL Extend(int64_t count) = 0;                            // 14
  virtual BOOL PrintfW(const char16_t* format, ...) = 0;             // 15
  virtual BOOL PrintfA(const char* format, ...) = 0;                 // 16
  virtual BOOL VPrintfW(const char16_t* format, va_list args) = 0;   // 17
  virtual BOOL VPrintfA(const char* format, va_list args) = 0;       // 18
  // 19, 20: capacity in characters (bytes for the narrow form).
  virtual BOOL ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) = 0;
  virtual BOOL ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) = 0;
  // 21: a negative count copies the rest.
  virtual BOOL CopyTo(IStream* destination, int64_t count) = 0;
  virtual BOOL LockRange(int64_t offset, int64_t count) = 0;           // 22
  virtual BOOL UnlockRange(int64_t offset, int64_t count) = 0;         // 23
  virtual BOOL LockRangeSilent(int64_t offset, int64_t count) = 0;     // 24
  virtual BOOL UnlockRangeSilent(int64_t offset, int64_t count) = 0;   // 25
  virtual const char16_t* GetPath() = 0;                               // 26
  virtual uint64_t GetPosition() = 0;                                  // 27
  virtual BOOL IsOpen() = 0;                                           // 28
  // 29, 30: the error object, without a reference added.
  virtual CXError* GetError() = 0;
  virtual CXError* GetErrorObject() = 0;
  virtual BOOL SetDisplayName(const char16_t* text) = 0;               // 31
  virtual DWORD GetAccess() = 0;                                       // 32
  virtual BOOL GetLocalPath(char16_t* out) = 0;                        // 33: out holds 260 characters
  virtual BOOL LockEx(DWORD lock, DWORD exclusive) = 0;                // 34
  // 35: the line, or the overflow's text when it did not fit; null at the end.
  virtual const char16_t* ReadLineBlock(char16_t* line, DWORD capacity, CPlainString* overflow,
                                        const char16_t* separator) = 0;
  virtual BOOL SetValidData(int64_t size) = 0;                         // 36
  // 37-50: reserved, they do nothing.
  virtual void Reserved37() {}
  virtual void Reserved38() {}
  virtual void Reserved39() {}
  virtual void Reserved40() {}
  virtual void Reserved41() {}
  virtual void Reserved42() {}
  virtual void Reserved43() {}
  virtual void Reserved44() {}
  virtual void Reserved45() {}
  virtual void Reserved46() {}
  virtual void Reserved47() {}
  virtual void Reserved48() {}
  virtual void Reserved49() {}
  virtual void Reserved50() {}

  // Not a slot: raises the count by one (interlocked), as attaching a
  // stream to a holder does. Answers the new count.
  uint32_t AddRef() { return InterlockedIncrement(&m_refCount); }
  uint32_t RefCount() const { return m_refCount; }

 protected:
  IStream() = default;
  ~IStream() = default;
  IStream(const IStream&) = delete;
  IStream& operator=(const IStream&) = delete;

  uint32_t m_refCount = 0;
};

}  // namespace vl
