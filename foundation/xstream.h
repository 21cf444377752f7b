// IXStream: the stream interface on a file (platform/file_io.h), with 67
// slots: the 51 of the interface, then SaveRangeToFile, AppendFromFile and
// fixed answers.
//
// Failures of the operations that carry a message id leave the file
// failure report in the stream's error object (GetError): level 3, the
// system error and its text, the line "##(IXStream)-Handle=<%p>##" and the
// operation's own debug lines, the message with the display path as its
// first insert, and the display path as information item 1. Each such
// operation starts by resetting an error object that holds a failure.
//
// A stream belongs to one thread at a time; only its reference count is
// interlocked.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "foundation/stream.h"
#include "platform/file_io.h"
#include "platform/message_format.h"

namespace vl {

inline constexpr DWORD kStreamPathCapacity = 262;

class IXStream final : public IStream {
 public:
  IXStream();
  ~IXStream();

  void* DeletingDestructor(uint32_t flags) override;
  // The path goes through GetFullPathNameW into the stream's path; a full
  // path of MAX_PATH characters or more fails with ERROR_FILENAME_EXCED_RANGE.
  // OPEN_ALWAYS opens an existing file (created 0, last error
  // ERROR_ALREADY_EXISTS) or creates it (created 1). Reports: 28140
  // CREATE_ALWAYS, 28139 OPEN_EXISTING, 28002 OPEN_ALWAYS.
  BOOL Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
            DWORD* created) override;
  void Close() override;
  BOOL Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags) override;
  BOOL Write(const void* bytes, DWORD count, DWORD* written) override;  // report 28008
  BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) override;
  BOOL Read(void* bytes, DWORD count, DWORD* read) override;            // report 28003
  BOOL ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) override;
  BOOL Seek(int64_t distance, DWORD origin) override;                   // report 28005
  uint64_t GetSize() override;
  uint64_t SeekToEnd() override;
  BOOL Flush() override;                                                // report 28001
  BOOL Truncate(int64_t position, DWORD fromEnd) override;              // report 28004
  // Grows the file by count zero bytes and leaves the position behind
  // them; 0 does nothing (answer 1), a negative count answers 0.
  BOOL Extend(int64_t count) override;
  BOOL PrintfW(const char16_t* format, ...) override;
  BOOL PrintfA(const char* format, ...) override;
  BOOL VPrintfW(const char16_t* format, va_list args) override;
  BOOL VPrintfA(const char* format, va_list args) override;
  BOOL ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) override;
  BOOL ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) override;
  // Copies count bytes (negative: the rest) to destination in 64 KiB
  // pieces. An explicit count the file cannot supply answers 0 with report
  // 28003; a count of 0 answers 1.
  BOOL CopyTo(IStream* destination, int64_t count) override;
  BOOL LockRange(int64_t offset, int64_t count) override;     // report 28145
  BOOL UnlockRange(int64_t offset, int64_t count) override;   // report 28146
  BOOL LockRangeSilent(int64_t offset, int64_t count) override;
  BOOL UnlockRangeSilent(int64_t offset, int64_t count) override;
  const char16_t* GetPath() override { return m_path; }
  uint64_t GetPosition() override { return m_position; }
  BOOL IsOpen() override { return m_handle != INVALID_HANDLE_VALUE; }
  CXError* GetError() override { return m_error; }
  CXError* GetErrorObject() override { return m_error; }
  BOOL SetDisplayName(const char16_t* text) override;
  DWORD GetAccess() override { return m_access; }
  // The open file's path on its drive ("X:\..."): the fixed drive of the
  // drive table whose root holds the file, the deepest one when several do.
  // 0 for UNC paths or when no fixed drive holds it. No report.
  BOOL GetLocalPath(char16_t* out) override;
  // Locks (waiting) or unlocks bytes 0-1 (exclusive) or byte 0 (shared).
  // A failed lock reports 28145; unlocking always answers 1.
  BOOL LockEx(DWORD lock, DWORD exclusive) override;
  // Reads UTF-16 lines through a block of 65536 characters (see the .cpp).
  const char16_t* ReadLineBlock(char16_t* line, DWORD capacity, CPlainString* overflow,
                                const char16_t* separator) override;
  // Sets the file's size; a file that grew gets a zero written at its last
  // byte (existing bytes are never overwritten). A size of 0 answers 0.
  BOOL SetValidData(int64_t size) override;

  // slot 51: writes count bytes from offset (negative: the rest) into a new
  // file at path; a failed copy removes that file.
  virtual BOOL SaveRangeToFile(const char16_t* path, int64_t offset, int64_t count);
  // slot 52: appends count bytes of the file at path, from offset.
  virtual BOOL AppendFromFile(const char16_t* path, int64_t offset, int64_t count);
  // slots 53-66: fixed answers.
  virtual BOOL Slot53(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
  virtual BOOL Slot54(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
  virtual const char16_t* GetPathAgain() { return GetPath(); }
  virtual BOOL Slot56() { return 1; }
  virtual BOOL Slot57(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t) { return 0; }
  virtual BOOL Slot58(intptr_t) { return 0; }
  virtual void Reserved59() {}
  virtual void Reserved60() {}
  virtual void Reserved61() {}
  virtual void Reserved62() {}
  virtual void Reserved63() {}
  virtual void Reserved64() {}
  virtual void Reserved65() {}
  virtual void Reserved66() {}

  // The text failure reports name the file by: the path unless a display
  // name was set.
  const char16_t* DisplayPath() const { return m_displayName ? m_displayName : m_path; }
  HANDLE Handle() const { return m_handle; }

 private:
  void ResetError();
  // The failure report in two halves, so that an operation can add its own
  // debug lines between them: level 3, module, the system error and its
  // text and the handle line; then the message with the display path and
  // `extra` as inserts and information item 1. The thread's last error is
  // left as it was.
  void BeginReport(DWORD systemError);
  void FinishReport(uint32_t messageId, std::initializer_list<MessageInsert> extra = {});
  BOOL FillLineBlock();
  // Takes over the failure report of a helper stream.
  void AdoptFailureOf(IXStream& other);

  CXError* m_error = nullptr;
  char16_t m_path[kStreamPathCapacity] = {};
  HANDLE m_handle = INVALID_HANDLE_VALUE;
  uint64_t m_position = 0;
  char16_t* m_lineBlock = nullptr;  // 65536 characters and a terminator
  DWORD m_lineCursor = 0;           // next character of the block
  DWORD m_lineEnd = 0;              // characters in the block
  DWORD m_access = 0;
  char16_t* m_displayName = nullptr;
};

}  // namespace vl
