// CRtfFileStream: the export driver's output file. A stream holder whose
// formatted write formats into a buffer that grows to fit the whole text and
// writes it as bytes in the host's current code page, so the file is
// single-byte text in that code page. Texts from documents go through
// WriteText (converted the same way, never used as a format); pictures and
// rich-text fragments through WriteBytes, unchanged.
//
// Writes are gathered in a buffer of kRtfFileBufferSize bytes and handed to
// the held stream when it is full and before any other operation reaches
// the stream (seeks, writes at a position, positions, sizes, reads, close),
// so the stream always sees the bytes in order. Attach a stream only while
// nothing is pending (after Close or before the first write).
//
// The stream remembers the first failed write, seek or close (a sticky
// failure) until ClearFailure, so a caller that writes a long sequence can
// check once at the end. A write that is still in the buffer fails when the
// buffer is handed on: FlushPending tells at once.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/stream_holder.h"
#include "richtext/rtf_format_entry.h"

namespace vl {

inline constexpr size_t kRtfFileBufferSize = 65536;

class CRtfFileStream final : public CStreamHolder, public IRtfOutput {
 public:
  CRtfFileStream() = default;
  // Hands on what is pending.
  ~CRtfFileStream();

  // CStreamHolder slots with a behaviour of their own; those not named
  // here that reach the stream hand on the pending bytes first.
  void* DeletingDestructor(uint32_t flags) override;                                    // 0
  BOOL Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
            DWORD* created) override;                                                   // 1
  void Close() override;                                                                // 2: fails when the close fails
  BOOL Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags) override;     // 3
  // 4: gathered in the buffer; a write larger than the buffer goes on at once.
  BOOL Write(const void* bytes, DWORD count, DWORD* written) override;
  BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) override;  // 5
  BOOL Read(void* bytes, DWORD count, DWORD* read) override;                            // 6
  BOOL ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) override;        // 7
  BOOL Seek(int64_t distance, DWORD origin) override;                                   // 8
  uint64_t GetSize() override;                                                          // 9
  uint64_t SeekToEnd() override;                                                        // 10
  BOOL Flush() override;                                                                // 11
  BOOL Truncate(int64_t position, DWORD fromEnd) override;                              // 12
  BOOL Extend(int64_t count) override;                                                  // 13
  // 16: formats the whole text (no length limit) and writes it converted.
  BOOL VPrintfW(const char16_t* format, va_list args) override;
  BOOL VPrintfA(const char* format, va_list args) override;                             // 17
  BOOL ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) override;  // 18
  BOOL ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) override;   // 19
  BOOL CopyTo(CStreamHolder* destination, int64_t count) override;                      // 20
  uint64_t GetPosition() override;                                                      // 26
  void ReleaseStream() override;                                                        // 29
  // 46-57: nothing.
  virtual void Reserved46() {}
  virtual void Reserved47() {}
  virtual void Reserved48() {}
  virtual void Reserved49() {}
  virtual void Reserved50() {}
  virtual void Reserved51() {}
  virtual void Reserved52() {}
  virtual void Reserved53() {}
  virtual void Reserved54() {}
  virtual void Reserved55() {}
  virtual void Reserved56() {}
  virtual void Reserved57() {}

  // Formatted write of the driver's own RTF words (never of document text).
  BOOL Printf(const char16_t* format, ...);
  // IRtfOutput: writes length characters (-1: up to the terminator)
  // converted to the host's code page. Non-zero when all was written.
  int32_t WriteText(const char16_t* text, int32_t length) override;
  int32_t WriteText(const std::u16string& text) {
    return WriteText(text.data(), static_cast<int32_t>(text.size()));
  }
  // Writes bytes as they are.
  BOOL WriteBytes(const void* bytes, size_t count);

  // Hands the pending bytes to the stream; false (and failed) when that
  // write fails.
  bool FlushPending();

  bool Failed() const { return m_failed; }
  void MarkFailed() { m_failed = true; }
  void ClearFailure() { m_failed = false; }

 private:
  BOOL Note(BOOL ok) {
    if (!ok) m_failed = true;
    return ok;
  }

  std::string m_bytes;    // conversion buffer, kept between writes
  std::string m_pending;  // written, not yet handed to the stream
  bool m_failed = false;
};

// Appends the text that format gives with the arguments (the platform's
// Windows printf rules, whole, however long) to out. False when memory ran
// out; out then holds what it held before.
bool AppendFormat(std::u16string& out, const char16_t* format, ...);
bool AppendFormatV(std::u16string& out, const char16_t* format, va_list args);

}  // namespace vl
