/*
 * Gathers converted text and raw bytes in front of the held stream and hands them on in order.
 * Formatted writes pass from Printf through VPrintfW and AppendFormatV to WriteText, which
 * converts into m_bytes; WriteBytes then feeds the overridden Write, which fills m_pending.
 * Overrides that pass a call on to the holder empty the buffer first, so positions, sizes and
 * reads take account of it. A failure on the write path sets m_failed, but later calls still run.
 */
#include "rtfexport/rtf_file_stream.h"

#include <new>

#include "foundation/host_services.h"
#include "platform/codepage.h"
#include "platform/format.h"
#include "rtfexport/report_element.h"

namespace vl {

namespace {

// The largest piece handed to one Write.
constexpr size_t kWriteChunk = size_t{1} << 30;

}  // namespace

// Formats into a stack buffer first, and a second time only when the text does not fit. A text of
// 255 characters is appended straight from the 256 places; one of 256 needs the second pass, as
// the terminator takes a place.
bool AppendFormatV(std::u16string& out, const char16_t* format, va_list args) {
  const size_t start = out.size();
  char16_t local[256];
  va_list copy;
  // Formatting uses up a va_list, so each pass works on its own copy and args stays usable for the
  // second.
  va_copy(copy, args);
  const size_t needed = FormatWV(local, sizeof local / sizeof local[0], format, copy);
  va_end(copy);
  try {
    if (needed < sizeof local / sizeof local[0]) {
      out.append(local, needed);
      return true;
    }
    // One extra character holds the terminator of the second pass; the resize after it removes
    // that character again.
    out.resize(start + needed + 1);
    va_copy(copy, args);
    FormatWV(out.data() + start, needed + 1, format, copy);
    va_end(copy);
    out.resize(start + needed);
    return true;
  } catch (const std::bad_alloc&) {
    out.resize(start);
    return false;
  }
}

bool AppendFormat(std::u16string& out, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const bool ok = AppendFormatV(out, format, args);
  va_end(args);
  return ok;
}

CRtfFileStream::~CRtfFileStream() { FlushPending(); }

void* CRtfFileStream::DeletingDestructor(uint32_t flags) {
  this->~CRtfFileStream();
  if (flags & 1) ::operator delete(this);
  return this;
}

// The buffer is emptied even when the write fails or is short, so lost bytes are not tried again;
// m_failed is the lasting trace.
bool CRtfFileStream::FlushPending() {
  if (m_pending.empty()) return true;
  DWORD done = 0;
  const BOOL ok = CStreamHolder::Write(m_pending.data(), static_cast<DWORD>(m_pending.size()), &done);
  const bool whole = ok && done == m_pending.size();
  m_pending.clear();
  if (!whole) m_failed = true;
  return whole;
}

BOOL CRtfFileStream::Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                          DWORD* created) {
  FlushPending();
  return CStreamHolder::Open(path, access, share, disposition, flags, created);
}

void CRtfFileStream::Close() {
  FlushPending();
  IStream* stream = Stream();
  if (stream == nullptr) return;
  stream->Close();
  // A stream whose close failed stays open.
  if (stream->IsOpen()) m_failed = true;
}

BOOL CRtfFileStream::Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  FlushPending();
  return CStreamHolder::Reopen(access, share, disposition, flags);
}

BOOL CRtfFileStream::Write(const void* bytes, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (Stream() == nullptr) return Note(0);
  // With 65000 bytes pending, 600 more would exceed 65536, so the 65000 go out first and the 600
  // start a new buffer. After a failed hand-on the new bytes are dropped too.
  if (m_pending.size() + count > kRtfFileBufferSize && !FlushPending()) return 0;
  // Nothing is pending here, since even one pending byte plus such a count exceeds the limit
  // above. The direct write therefore cannot overtake earlier bytes.
  if (count >= kRtfFileBufferSize) {
    DWORD done = 0;
    const BOOL ok = CStreamHolder::Write(bytes, count, &done);
    if (written != nullptr) *written = done;
    return Note(ok && done == count);
  }
  try {
    m_pending.append(static_cast<const char*>(bytes), count);
  } catch (const std::bad_alloc&) {
    return Note(0);
  }
  if (written != nullptr) *written = count;
  return 1;
}

BOOL CRtfFileStream::WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  // The target position may lie in bytes still pending, so they must reach the stream before it is
  // overwritten.
  if (!FlushPending()) return 0;
  DWORD done = 0;
  const BOOL ok = CStreamHolder::WriteAt(position, bytes, count, &done);
  if (written != nullptr) *written = done;
  return Note(ok && done == count);
}

BOOL CRtfFileStream::Read(void* bytes, DWORD count, DWORD* read) {
  FlushPending();
  return CStreamHolder::Read(bytes, count, read);
}

BOOL CRtfFileStream::ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) {
  FlushPending();
  return CStreamHolder::ReadAt(position, bytes, count, read);
}

BOOL CRtfFileStream::Seek(int64_t distance, DWORD origin) {
  if (!FlushPending()) return 0;
  return Note(CStreamHolder::Seek(distance, origin));
}

uint64_t CRtfFileStream::GetSize() {
  FlushPending();
  return CStreamHolder::GetSize();
}

uint64_t CRtfFileStream::SeekToEnd() {
  FlushPending();
  return CStreamHolder::SeekToEnd();
}

BOOL CRtfFileStream::Flush() { return FlushPending() && CStreamHolder::Flush(); }

BOOL CRtfFileStream::Truncate(int64_t position, DWORD fromEnd) {
  FlushPending();
  return CStreamHolder::Truncate(position, fromEnd);
}

BOOL CRtfFileStream::Extend(int64_t count) {
  FlushPending();
  return CStreamHolder::Extend(count);
}

BOOL CRtfFileStream::VPrintfA(const char* format, va_list args) {
  if (!FlushPending()) return 0;
  return Note(CStreamHolder::VPrintfA(format, args));
}

BOOL CRtfFileStream::ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  FlushPending();
  return CStreamHolder::ReadLineW(line, capacity, truncated, flags);
}

BOOL CRtfFileStream::ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  FlushPending();
  return CStreamHolder::ReadLineA(line, capacity, truncated, flags);
}

BOOL CRtfFileStream::CopyTo(CStreamHolder* destination, int64_t count) {
  FlushPending();
  return CStreamHolder::CopyTo(destination, count);
}

// WritePicture takes the difference of two positions to measure its binary data, so the pending
// bytes must be counted.
uint64_t CRtfFileStream::GetPosition() {
  FlushPending();
  return CStreamHolder::GetPosition();
}

void CRtfFileStream::ReleaseStream() {
  FlushPending();
  CStreamHolder::ReleaseStream();
}

BOOL CRtfFileStream::VPrintfW(const char16_t* format, va_list args) {
  std::u16string text;
  if (!AppendFormatV(text, format, args)) return Note(0);
  return WriteText(text);
}

BOOL CRtfFileStream::Printf(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = VPrintfW(format, args);
  va_end(args);
  return ok;
}

int32_t CRtfFileStream::WriteText(const char16_t* text, int32_t length) {
  if (text == nullptr) return 1;
  size_t n = 0;
  if (length < 0) {
    while (text[n] != 0) ++n;
  } else {
    n = static_cast<size_t>(length);
  }
  if (n == 0) return 1;
  bool ascii = true;
  for (size_t i = 0; i < n && ascii; ++i) ascii = text[i] < 0x80;
  try {
    if (ascii) {
      m_bytes.resize(n);
      for (size_t i = 0; i < n; ++i) m_bytes[i] = static_cast<char>(text[i]);
    } else {
      // A character can take up to unit bytes, 4 when the page gives no size. At 4, more than
      // 536870911 characters are refused, because the byte capacity must fit the int32_t of the
      // conversion call.
      const uint32_t page = HostCurrentCodePage();
      const uint32_t unit = MaxCharSize(page) != 0 ? MaxCharSize(page) : 4;
      if (n > static_cast<size_t>(INT32_MAX) / unit) return Note(0);
      m_bytes.resize(n * unit);
      const int32_t got = WideCharToMultiByte(page, 0, text, static_cast<int32_t>(n), m_bytes.data(),
                                              static_cast<int32_t>(m_bytes.size()), nullptr, nullptr);
      if (got <= 0) return Note(0);
      m_bytes.resize(static_cast<size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    return Note(0);
  }
  return WriteBytes(m_bytes.data(), m_bytes.size());
}

// Write takes a 32-bit count, so longer data goes in pieces of at most 1 GiB. A failed piece ends
// the loop, and earlier pieces are not taken back.
BOOL CRtfFileStream::WriteBytes(const void* bytes, size_t count) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const size_t piece = count < kWriteChunk ? count : kWriteChunk;
    if (!Write(p, static_cast<DWORD>(piece), nullptr)) return 0;
    p += piece;
    count -= piece;
  }
  return 1;
}

}  // namespace vl
