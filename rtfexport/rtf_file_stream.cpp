#include "rtfexport/rtf_file_stream.h"

#include <new>

#include "platform/codepage.h"
#include "platform/format.h"
#include "rtfexport/report_element.h"

namespace vl {

namespace {

// The largest piece handed to one Write.
constexpr size_t kWriteChunk = size_t{1} << 30;

}  // namespace

bool AppendFormatV(std::u16string& out, const char16_t* format, va_list args) {
  const size_t start = out.size();
  char16_t local[256];
  va_list copy;
  va_copy(copy, args);
  const size_t needed = FormatWV(local, sizeof local / sizeof local[0], format, copy);
  va_end(copy);
  try {
    if (needed < sizeof local / sizeof local[0]) {
      out.append(local, needed);
      return true;
    }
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

void* CRtfFileStream::DeletingDestructor(uint32_t flags) {
  this->~CRtfFileStream();
  if (flags & 1) ::operator delete(this);
  return this;
}

void CRtfFileStream::Close() {
  IStream* stream = Stream();
  if (stream == nullptr) return;
  stream->Close();
  // A stream whose close failed stays open.
  if (stream->IsOpen()) m_failed = true;
}

BOOL CRtfFileStream::Write(const void* bytes, DWORD count, DWORD* written) {
  DWORD done = 0;
  const BOOL ok = CStreamHolder::Write(bytes, count, &done);
  if (written != nullptr) *written = done;
  return Note(ok && done == count);
}

BOOL CRtfFileStream::WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) {
  DWORD done = 0;
  const BOOL ok = CStreamHolder::WriteAt(position, bytes, count, &done);
  if (written != nullptr) *written = done;
  return Note(ok && done == count);
}

BOOL CRtfFileStream::Seek(int64_t distance, DWORD origin) { return Note(CStreamHolder::Seek(distance, origin)); }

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
      const uint32_t page = HostCodePageForRecords();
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
