#include "foundation/stream_holder.h"

#include <cstdlib>
#include <memory>
#include <new>

#include "foundation/xstream.h"

namespace vl {

namespace {

constexpr DWORD kCopyChunk = 65536;

}  // namespace

CStreamHolder::~CStreamHolder() { ReleaseStream(); }

void* CStreamHolder::DeletingDestructor(uint32_t flags) {
  this->CStreamHolder::~CStreamHolder();  // derived holders override this slot
  if (flags & 1) ::operator delete(this);
  return this;
}

void CStreamHolder::Attach(IStream* stream) {
  if (stream != nullptr) stream->AddRef();
  ReleaseStream();
  m_stream = stream;
}

void CStreamHolder::ReleaseStream() {
  IStream* stream = m_stream;
  m_stream = nullptr;
  m_owned = 0;
  if (stream != nullptr) stream->Release();
}

IStream* CStreamHolder::CreateStream() { return new (std::nothrow) IXStream; }

BOOL CStreamHolder::Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                         DWORD* created) {
  if (m_stream == nullptr) {
    IStream* stream = CreateStream();
    if (stream == nullptr) return 0;
    ReleaseStream();
    stream->AddRef();
    m_stream = stream;
    m_owned = 1;
  }
  return m_stream->Open(path, access, share, disposition, flags, created);
}

void CStreamHolder::Close() {
  if (m_stream != nullptr) m_stream->Close();
}

BOOL CStreamHolder::Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  return m_stream ? m_stream->Reopen(access, share, disposition, flags) : 0;
}

BOOL CStreamHolder::Write(const void* bytes, DWORD count, DWORD* written) {
  if (m_stream == nullptr) {
    if (written != nullptr) *written = 0;
    return 0;
  }
  return m_stream->Write(bytes, count, written);
}

BOOL CStreamHolder::WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) {
  if (m_stream == nullptr) {
    if (written != nullptr) *written = 0;
    return 0;
  }
  return m_stream->WriteAt(position, bytes, count, written);
}

BOOL CStreamHolder::Read(void* bytes, DWORD count, DWORD* read) {
  if (m_stream == nullptr) {
    if (read != nullptr) *read = 0;
    return 0;
  }
  return m_stream->Read(bytes, count, read);
}

BOOL CStreamHolder::ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) {
  if (m_stream == nullptr) {
    if (read != nullptr) *read = 0;
    return 0;
  }
  return m_stream->ReadAt(position, bytes, count, read);
}

BOOL CStreamHolder::Seek(int64_t distance, DWORD origin) { return m_stream ? m_stream->Seek(distance, origin) : 0; }
uint64_t CStreamHolder::GetSize() { return m_stream ? m_stream->GetSize() : ~uint64_t{0}; }
uint64_t CStreamHolder::SeekToEnd() { return m_stream ? m_stream->SeekToEnd() : ~uint64_t{0}; }
BOOL CStreamHolder::Flush() { return m_stream ? m_stream->Flush() : 0; }
BOOL CStreamHolder::Truncate(int64_t position, DWORD fromEnd) {
  return m_stream ? m_stream->Truncate(position, fromEnd) : 0;
}
BOOL CStreamHolder::Extend(int64_t count) { return m_stream ? m_stream->Extend(count) : 0; }

BOOL CStreamHolder::PrintfW(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = VPrintfW(format, args);
  va_end(args);
  return ok;
}

BOOL CStreamHolder::PrintfA(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = VPrintfA(format, args);
  va_end(args);
  return ok;
}

BOOL CStreamHolder::VPrintfW(const char16_t* format, va_list args) {
  return m_stream ? m_stream->VPrintfW(format, args) : 0;
}
BOOL CStreamHolder::VPrintfA(const char* format, va_list args) {
  return m_stream ? m_stream->VPrintfA(format, args) : 0;
}
BOOL CStreamHolder::ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return m_stream ? m_stream->ReadLineW(line, capacity, truncated, flags) : 0;
}
BOOL CStreamHolder::ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return m_stream ? m_stream->ReadLineA(line, capacity, truncated, flags) : 0;
}

BOOL CStreamHolder::CopyTo(CStreamHolder* destination, int64_t count) {
  if (destination == nullptr || m_stream == nullptr) return 0;
  const bool explicitCount = count >= 0;
  if (count < 0) {
    const uint64_t size = m_stream->GetSize();
    const uint64_t position = m_stream->GetPosition();
    if (size == ~uint64_t{0}) return 0;
    count = size > position ? static_cast<int64_t>(size - position) : 0;
  }
  if (count == 0) return 1;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyChunk]);
  if (!buffer) return 0;
  uint64_t remaining = static_cast<uint64_t>(count);
  DWORD got = 0;
  do {
    if (!Read(buffer.get(), kCopyChunk, &got)) return 0;
    const bool filled = got == kCopyChunk;
    if (got > remaining) {
      // More came than was asked for: the excess goes back.
      if (!Seek(-static_cast<int64_t>(got - remaining), kSeekFromCurrent)) return 0;
      got = static_cast<DWORD>(remaining);
    }
    if (got > 0 && !destination->Write(buffer.get(), got, nullptr)) return 0;
    remaining -= got;
    if (!filled) break;
  } while (remaining > 0);
  return remaining > 0 && explicitCount ? 0 : 1;
}

BOOL CStreamHolder::LockRange(int64_t offset, int64_t count) {
  return m_stream ? m_stream->LockRange(offset, count) : 0;
}
BOOL CStreamHolder::UnlockRange(int64_t offset, int64_t count) {
  return m_stream ? m_stream->UnlockRange(offset, count) : 0;
}
BOOL CStreamHolder::LockRangeSilent(int64_t offset, int64_t count) {
  return m_stream ? m_stream->LockRangeSilent(offset, count) : 0;
}
BOOL CStreamHolder::UnlockRangeSilent(int64_t offset, int64_t count) {
  return m_stream ? m_stream->UnlockRangeSilent(offset, count) : 0;
}
const char16_t* CStreamHolder::GetPath() { return m_stream ? m_stream->GetPath() : nullptr; }
uint64_t CStreamHolder::GetPosition() { return m_stream ? m_stream->GetPosition() : 0; }
BOOL CStreamHolder::IsOpen() { return m_stream ? m_stream->IsOpen() : 0; }
CXError* CStreamHolder::GetError() { return m_stream ? m_stream->GetError() : nullptr; }
CXError* CStreamHolder::GetErrorObject() { return m_stream ? m_stream->GetErrorObject() : nullptr; }
BOOL CStreamHolder::ReadLineDefault(char16_t* line, DWORD capacity, DWORD* truncated) {
  return m_stream ? m_stream->ReadLineW(line, capacity, truncated, 0) : 0;
}
DWORD CStreamHolder::GetAccess() { return m_stream ? m_stream->GetAccess() : 0; }

}  // namespace vl
