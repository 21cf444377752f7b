// CRtfFileStream: the export driver's output file. A stream holder whose
// formatted write formats into a buffer that grows to fit the whole text and
// writes it as bytes in the host's current code page, so the file is
// single-byte text in that code page. Texts from documents go through
// WriteText (converted the same way, never used as a format); pictures and
// rich-text fragments through WriteBytes, unchanged.
//
// The stream remembers the first failed write, seek or close (a sticky
// failure) until ClearFailure, so a caller that writes a long sequence can
// check once at the end.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/stream_holder.h"
#include "richtext/rtf_format_entry.h"

namespace vl {

class CRtfFileStream final : public CStreamHolder, public IRtfOutput {
 public:
  CRtfFileStream() = default;
  ~CRtfFileStream() = default;

  // CStreamHolder slots with a behaviour of their own.
  void* DeletingDestructor(uint32_t flags) override;                                    // 0
  void Close() override;                                                                // 2
  BOOL Write(const void* bytes, DWORD count, DWORD* written) override;                  // 4
  BOOL WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) override;  // 5
  BOOL Seek(int64_t distance, DWORD origin) override;                                   // 8
  // 16: formats the whole text (no length limit) and writes it converted.
  BOOL VPrintfW(const char16_t* format, va_list args) override;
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

  bool Failed() const { return m_failed; }
  void MarkFailed() { m_failed = true; }
  void ClearFailure() { m_failed = false; }

 private:
  BOOL Note(BOOL ok) {
    if (!ok) m_failed = true;
    return ok;
  }

  std::string m_bytes;  // conversion buffer, kept between writes
  bool m_failed = false;
};

// Appends the text that format gives with the arguments (the platform's
// Windows printf rules, whole, however long) to out. False when memory ran
// out; out then holds what it held before.
bool AppendFormat(std::u16string& out, const char16_t* format, ...);
bool AppendFormatV(std::u16string& out, const char16_t* format, va_list args);

}  // namespace vl
