/*
 * Implements a byte stream whose storage is either a heap block it owns or bytes lent by a caller.
 * The buffer, current pointer and size describe that storage, and kFlagOwnsBuffer decides whether
 * it may be grown and freed. Lent bytes need AttachMemory in the closed state and then Open with
 * OPEN_EXISTING, while CREATE_ALWAYS needs no earlier step. Reads, writes and copies check the
 * state and access flags before they move the position, and the positioned calls seek first and
 * then take the same path. Text calls pass the stream itself to the TextStream helpers.
 */
#include "foundation/memory_stream.h"

#include <cstdlib>
#include <cstring>

#include "foundation/module_descriptor.h"
#include "foundation/stream_text.h"
#include "foundation/xerror.h"
#include "platform/file_io.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// The copy comes from malloc and must go back through free. Null comes back both for null text and
// when memory runs out, so m_name can be null.
char16_t* CopyText(const char16_t* text) {
  if (text == nullptr) return nullptr;
  const size_t n = StrLen(text);
  auto* copy = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (copy != nullptr) std::memcpy(copy, text, (n + 1) * sizeof(char16_t));
  return copy;
}

}  // namespace

CMemoryStream::CMemoryStream() : m_error(CXError::New(gModuleDescriptor)), m_name(CopyText(u"")) {}

CMemoryStream::~CMemoryStream() {
  // Does nothing for attached bytes, because the ownership flag is clear for them.
  FreeOwnedBuffer();
  std::free(m_name);
  if (m_error != nullptr) m_error->Release();
}

void* CMemoryStream::DeletingDestructor(uint32_t flags) {
  this->~CMemoryStream();
  // Only bit 0 asks for the memory to be released; without it the object is destroyed in place.
  if (flags & 1) ::operator delete(this);
  return this;
}

BOOL CMemoryStream::Open(const char16_t* path, DWORD access, DWORD /*share*/, DWORD disposition, DWORD /*flags*/,
                         DWORD* created) {
  std::free(m_name);
  m_name = CopyText(path);
  if (disposition == CREATE_ALWAYS) {
    // The old storage has to be dealt with before m_flags is rebuilt below, since FreeOwnedBuffer
    // relies on the ownership bit still being there.
    if (m_flags & kFlagOwnsBuffer) {
      FreeOwnedBuffer();
    } else {
      // Attached bytes stay the caller's: the new buffer starts empty.
      m_buffer = nullptr;
      m_current = nullptr;
      m_size = 0;
    }
  }
  // The seek-growth setting is the one flag that survives an Open; access, existing and ownership
  // bits are set afresh.
  const uint8_t seekGrows = m_flags & kFlagSeekGrows;
  m_flags = seekGrows;
  switch (access) {
    case GENERIC_READ: m_flags |= kFlagRead; break;
    case GENERIC_READ | GENERIC_WRITE: m_flags |= kFlagRead | kFlagWrite; break;
    case GENERIC_WRITE: m_flags |= kFlagWrite; break;
    default: return 0;
  }
  if (disposition == CREATE_ALWAYS) {
    if (created != nullptr) *created = 1;
    m_flags |= kFlagOwnsBuffer;
    m_state = kOpenOwned;
    return 1;
  }
  if (disposition == OPEN_EXISTING) {
    // Close leaves kClosed behind, so lent bytes must be attached again before each further
    // OPEN_EXISTING.
    if (m_state != kAttached) return 0;
    if (created != nullptr) *created = 0;
    m_flags |= kFlagExisting;
    m_state = kOpenAttached;
    return 1;
  }
  return 0;
}

BOOL CMemoryStream::AttachMemory(void* bytes, DWORD length) {
  if (m_state != kClosed) return 0;
  // Must run before the ownership bit is cleared; in the other order an owned block would be
  // skipped and leaked.
  FreeOwnedBuffer();
  m_flags &= static_cast<uint8_t>(~kFlagOwnsBuffer);  // these bytes are never freed here
  m_buffer = static_cast<uint8_t*>(bytes);
  m_current = m_buffer;
  // A null pointer counts as zero bytes whatever length says, so later reads find nothing to copy.
  m_size = bytes ? length : 0;
  m_state = kAttached;
  return 1;
}

void CMemoryStream::FreeOwnedBuffer() {
  if (!(m_flags & kFlagOwnsBuffer) || m_buffer == nullptr) return;
  std::free(m_buffer);
  m_buffer = nullptr;
  m_current = nullptr;
  m_size = 0;
}

void CMemoryStream::SetSeekGrows(bool on) {
  if (on) {
    m_flags |= kFlagSeekGrows;
  } else {
    m_flags &= static_cast<uint8_t>(~kFlagSeekGrows);
  }
}

BOOL CMemoryStream::Write(const void* bytes, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  if (!CanWrite()) return 0;
  const uint32_t offset = Offset();
  // The sum is taken in 64 bits so that it cannot wrap: offset 0xFFFFFFF0 plus 0x20 gives
  // 0x100000010, which the limit check below refuses.
  const uint64_t end = static_cast<uint64_t>(offset) + count;
  if (end > m_size) {
    if (m_flags & kFlagOwnsBuffer) {
      if (end > 0xFFFFFFFFu) return 0;
      // Exactly the size written; a refusal leaves the stream as it was.
      void* grown = std::realloc(m_buffer, static_cast<size_t>(end));
      if (grown == nullptr) return 0;
      m_buffer = static_cast<uint8_t*>(grown);
      // realloc may move the block, so the position is rebuilt from the saved offset.
      m_current = m_buffer + offset;
      m_size = static_cast<uint32_t>(end);
    } else {
      // Lent bytes cannot grow, so the write is cut short, but only if the caller can learn the
      // real count. With size 10 and offset 8, a write of 5 stores 2 and reports 2; with a null
      // written it fails and stores nothing.
      if (written == nullptr) return 0;
      count = m_size - offset;
    }
  }
  if (count > 0) std::memcpy(m_current, bytes, count);
  m_current += count;
  if (written != nullptr) *written = count;
  return 1;
}

BOOL CMemoryStream::Read(void* bytes, DWORD count, DWORD* read) {
  if (read != nullptr) *read = 0;
  if (!CanRead()) return 0;
  const uint32_t offset = Offset();
  // Short reads follow the same rule as short writes. At the end of the data a caller that passes
  // read gets success with a count of 0, so the count, not the answer, signals the end.
  if (static_cast<uint64_t>(offset) + count > m_size) {
    if (read == nullptr) return 0;
    count = m_size - offset;
  }
  if (count > 0) std::memcpy(bytes, m_current, count);
  m_current += count;
  if (read != nullptr) *read = count;
  return 1;
}

BOOL CMemoryStream::WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) {
  // A negative position becomes a huge unsigned value that cannot match the current one, so it
  // reaches Seek and is refused there. The position is not restored afterwards: it stays behind
  // the bytes written.
  if (GetPosition() != static_cast<uint64_t>(position) && !Seek(position, kSeekFromStart)) {
    if (written != nullptr) *written = 0;
    return 0;
  }
  return Write(bytes, count, written);
}

BOOL CMemoryStream::ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) {
  if (GetPosition() != static_cast<uint64_t>(position) && !Seek(position, kSeekFromStart)) {
    if (read != nullptr) *read = 0;
    return 0;
  }
  return Read(bytes, count, read);
}

BOOL CMemoryStream::Seek(int64_t distance, DWORD origin) {
  int64_t target = 0;
  switch (origin) {
    case kSeekFromStart:
      target = distance;
      break;
    case kSeekFromCurrent:
      // Guards the signed addition, whose overflow would be undefined behaviour.
      if (__builtin_add_overflow(static_cast<int64_t>(Offset()), distance, &target)) return 0;
      break;
    case kSeekFromEnd:
      // Both signs count back from the end.
      if (distance == INT64_MIN) return 0;
      target = static_cast<int64_t>(m_size) - (distance < 0 ? -distance : distance);
      break;
    default:
      // An unknown origin rewinds to the start instead of failing.
      target = 0;
      break;
  }
  if (target < 0) return 0;
  // The size itself is a valid target: the position then stands just behind the last byte, where a
  // write appends.
  if (static_cast<uint64_t>(target) <= m_size) {
    m_current = m_buffer + target;
    return 1;
  }
  if (!(m_flags & kFlagSeekGrows) || !(m_flags & kFlagOwnsBuffer) || target > 0xFFFFFFFF) return 0;
  const uint32_t offset = static_cast<uint32_t>(target);
  void* grown = std::realloc(m_buffer, offset);
  if (grown == nullptr) return 0;
  m_buffer = static_cast<uint8_t*>(grown);
  // realloc leaves the added bytes undefined, so the gap is cleared. Growing from size 4 to target
  // 10 zeroes bytes 4 to 9 and leaves the position at 10.
  std::memset(m_buffer + m_size, 0, offset - m_size);
  m_size = offset;
  m_current = m_buffer + offset;
  return 1;
}

BOOL CMemoryStream::CopyTo(IStream* destination, int64_t count) {
  if (destination == nullptr || !CanRead()) return 0;
  const uint32_t available = m_size - Offset();
  const bool explicitCount = count >= 0;
  if (count < 0) count = available;
  if (count == 0) return 1;
  // Limits the request to what is left. With 10 bytes left and an explicit count of 15, 10 are
  // written and the position moves by 10, yet the answer is 0.
  const DWORD n = static_cast<uint64_t>(count) < available ? static_cast<DWORD>(count) : available;
  if (n > 0 && !destination->Write(m_current, n, nullptr)) return 0;
  // Advances only after the destination accepted the bytes, so a failed write leaves this stream's
  // position unchanged.
  m_current += n;
  return explicitCount && static_cast<uint64_t>(count) > n ? 0 : 1;
}

// Derived from the flags alone, so the access is still reported after Close.
DWORD CMemoryStream::GetAccess() {
  const bool read = (m_flags & kFlagRead) != 0;
  const bool write = (m_flags & kFlagWrite) != 0;
  if (read && write) return GENERIC_READ | GENERIC_WRITE;
  if (read) return GENERIC_READ;
  if (write) return GENERIC_WRITE;
  return 0;
}

BOOL CMemoryStream::PrintfW(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = TextStreamPrintfW(*this, format, args);
  va_end(args);
  return ok;
}

BOOL CMemoryStream::PrintfA(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = TextStreamPrintfA(*this, format, args);
  va_end(args);
  return ok;
}

BOOL CMemoryStream::VPrintfW(const char16_t* format, va_list args) {
  return TextStreamPrintfW(*this, format, args);
}

BOOL CMemoryStream::VPrintfA(const char* format, va_list args) { return TextStreamPrintfA(*this, format, args); }

BOOL CMemoryStream::ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return TextStreamReadLineW(*this, line, capacity, truncated, flags);
}

BOOL CMemoryStream::ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return TextStreamReadLineA(*this, line, capacity, truncated, flags);
}

}  // namespace vl
