/*
 * Wraps one file handle in a stream that reports failures through the error object it owns. Open
 * resolves the path into m_path, where Reopen finds it; reading, writing and seeking then keep
 * m_position in step with the file pointer, which lets ReadAt and WriteAt skip a needless seek. A
 * failing operation calls BeginReport, may add debug lines and ends with FinishReport. Line
 * reading runs on a block of its own that reads ahead, so m_position is usually past the line
 * delivered. The copying methods build on these calls and take over the failure of the second
 * stream.
 */
#include "foundation/xstream.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/module_descriptor.h"
#include "foundation/plain_string.h"
#include "foundation/stream_text.h"
#include "foundation/xerror.h"
#include "foundation/xstream_files.h"
#include "platform/codepage.h"
#include "platform/file_path.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/utf16.h"

namespace vl {

namespace {

constexpr DWORD kCopyChunk = 65536;
// Counted in UTF-16 characters: the block is 131074 bytes with its terminator, and one fill asks
// for up to 65536 bytes. Filling half a block at a time leaves room for a tail kept from the last
// fill.
constexpr DWORD kLineBlockChars = 65536;
constexpr DWORD kLineFillChars = 32768;
// Reads that the system answers with "pending" are retried this often at most.
constexpr int kPendingRetries = 64;

constexpr char16_t kHandleLine[] = u"##(IXStream)-Handle=<%p>##";
constexpr char16_t kAccessLine[] = u"##(IXStream)-Access=<%x>##";
constexpr char16_t kExactLine[] = u"##(IXStream)-bExact=<%d>##";
constexpr char16_t kCountsLine[] = u"##(IXStream)-A lire=<%u>, lu=<%u>##";

uint32_t OpenMessageOf(DWORD disposition) {
  switch (disposition) {
    case CREATE_ALWAYS: return kMsgFileCreateFailed;
    case OPEN_EXISTING: return kMsgFileOpenFailed;
    case OPEN_ALWAYS: return kMsgFileOpenOrCreateFailed;
    default: return 0;
  }
}

// The two halves that Win32 calls want of a 64-bit value: 4294967301 gives Low 5 and High 1.
DWORD Low(int64_t v) { return static_cast<DWORD>(static_cast<uint64_t>(v)); }
DWORD High(int64_t v) { return static_cast<DWORD>(static_cast<uint64_t>(v) >> 32); }

}  // namespace

// New answers null when memory ran out, and the stream still works then, only without reports;
// that is why m_error is tested before it is used.
IXStream::IXStream() : m_error(CXError::New(gModuleDescriptor)) {}

IXStream::~IXStream() {
  if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  std::free(m_lineBlock);
  std::free(m_displayName);
  if (m_error != nullptr) m_error->Release();
}

void* IXStream::DeletingDestructor(uint32_t flags) {
  this->~IXStream();
  if (flags & 1) ::operator delete(this);
  return this;
}

void IXStream::ResetError() {
  if (m_error != nullptr && m_error->Level() != CXError::kLevelNoError) m_error->Reset();
}

// Callers pass in the code they read from GetLastError, since the steps here may change it. The
// thread's own value is put back at the end, so whoever called the failed operation still sees it.
void IXStream::BeginReport(DWORD systemError) {
  if (m_error == nullptr) return;
  const DWORD lastError = GetLastError();
  m_error->SetLevel(CXError::kLevelSevere);
  m_error->SetString(m_error->Field(CXError::kModuleFileName), gModuleDescriptor.moduleFileName);
  m_error->SetString(m_error->Field(CXError::kVersionText), gModuleDescriptor.versionText);
  m_error->SetSystemErrorText(systemError);
  m_error->AddDebugLine(kHandleLine, m_handle);
  SetLastError(lastError);
}

void IXStream::FinishReport(uint32_t messageId, std::initializer_list<MessageInsert> extra) {
  if (m_error == nullptr) return;
  const DWORD lastError = GetLastError();
  if (messageId != 0) {
    MessageInsert inserts[4];
    size_t count = 0;
    // The path is the first insert, so the values in extra follow from the second on; there is
    // room for three of them.
    inserts[count++] = MessageInsert::Text(DisplayPath());
    for (const MessageInsert& insert : extra) {
      if (count < 4) inserts[count++] = insert;
    }
    m_error->AppendMessage(gModuleDescriptor, messageId, MessageArguments(inserts, count));
  }
  m_error->SetInfoText(1, DisplayPath());
  SetLastError(lastError);
}

void IXStream::AdoptFailureOf(IXStream& other) {
  // After a failed copy either stream may hold the cause. An other stream without a failure must
  // not wipe the report already in this one.
  if (m_error != nullptr && other.m_error != nullptr && other.m_error->Level() != CXError::kLevelNoError) {
    m_error->CopyFrom(*other.m_error);
  }
}

// --- opening and closing ---

BOOL IXStream::Open(const char16_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags,
                    DWORD* created) {
  if (created != nullptr) *created = 0;
  ResetError();
  if (m_handle != INVALID_HANDLE_VALUE) Close();  // a second open must not leak the first file
  m_lineCursor = m_lineEnd = 0;
  // Keeps the system from showing a dialog of its own, for instance for a drive without a disk;
  // the old mode is put back on each way out.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS);

  // Compares addresses: Reopen passes m_path itself, which must not be source and target of
  // GetFullPathNameW at once.
  if (path != m_path) {
    const DWORD n = path ? GetFullPathNameW(path, MAX_PATH, m_path, nullptr) : 0;
    // GetFullPathNameW answers the length without terminator on success, but the size needed when
    // the buffer is too small; so an n of MAX_PATH or more means that m_path does not hold the
    // path.
    if (n == 0 || n >= MAX_PATH) {
      // Too long or not a path: the report names what was asked for.
      const DWORD code = (path == nullptr) ? ERROR_INVALID_PARAMETER
                         : n == 0          ? GetLastError()
                                           : ERROR_FILENAME_EXCED_RANGE;
      m_path[0] = 0;
      if (path != nullptr) {
        const size_t keep = StrNLen(path, kStreamPathCapacity - 1);
        std::memcpy(m_path, path, keep * sizeof(char16_t));
        m_path[keep] = 0;
      }
      SetErrorMode(oldMode);
      BeginReport(code);
      FinishReport(OpenMessageOf(disposition));
      SetLastError(code);
      return 0;
    }
  }

  m_access = access;
  HANDLE handle = INVALID_HANDLE_VALUE;
  // CreateFileW alone tells an existing file from a new one only through the last error. Trying
  // OPEN_EXISTING first settles it: success means the file was there, and the last error is set to
  // what OPEN_ALWAYS gives in that case.
  if (disposition == OPEN_ALWAYS) {
    handle = CreateFileW(m_path, access, share, nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      SetLastError(ERROR_ALREADY_EXISTS);
    } else {
      handle = CreateFileW(m_path, access, share, nullptr, OPEN_ALWAYS, flags, nullptr);
      if (handle != INVALID_HANDLE_VALUE && created != nullptr) *created = 1;
    }
  } else {
    handle = CreateFileW(m_path, access, share, nullptr, disposition, flags, nullptr);
  }
  const DWORD lastError = GetLastError();
  SetErrorMode(oldMode);
  SetLastError(lastError);

  if (handle == INVALID_HANDLE_VALUE) {
    BeginReport(lastError);
    FinishReport(OpenMessageOf(disposition));
    SetLastError(lastError);
    return 0;
  }
  m_handle = handle;
  if (disposition == CREATE_ALWAYS && created != nullptr) *created = 1;
  m_position = 0;
  return 1;
}

void IXStream::Close() {
  // When CloseHandle fails, handle and state stay as they are. m_path is not cleared on success,
  // as Reopen reads it after closing.
  if (m_handle == INVALID_HANDLE_VALUE || !CloseHandle(m_handle)) return;
  m_position = 0;
  m_access = 0;
  m_handle = INVALID_HANDLE_VALUE;
  m_lineCursor = m_lineEnd = 0;
  std::free(m_displayName);
  m_displayName = nullptr;
}

BOOL IXStream::Reopen(DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  Close();
  return Open(m_path, access, share, disposition, flags, nullptr);
}

// --- reading and writing ---

BOOL IXStream::Write(const void* bytes, DWORD count, DWORD* written) {
  if (written != nullptr) *written = 0;
  ResetError();
  if (count == 0) return 1;
  DWORD done = 0;
  const BOOL ok = WriteFile(m_handle, bytes, count, &done, nullptr);
  // Bytes that went out before a failure count too, so m_position stays in step with the file
  // pointer.
  m_position += done;
  if (written != nullptr) *written = done;
  if (!ok) {
    const DWORD code = GetLastError();
    BeginReport(code);
    if (m_error != nullptr) m_error->AddDebugLine(kAccessLine, m_access);
    FinishReport(kMsgFileWriteFailed);
    return 0;
  }
  return 1;
}

BOOL IXStream::WriteAt(int64_t position, const void* bytes, DWORD count, DWORD* written) {
  // No seek is needed when blocks are written one behind the other. A failed Seek has already made
  // its report, so only written is left to clear.
  if (m_position != static_cast<uint64_t>(position) && !Seek(position, kSeekFromStart)) {
    if (written != nullptr) *written = 0;
    return 0;
  }
  return Write(bytes, count, written);
}

BOOL IXStream::Read(void* bytes, DWORD count, DWORD* read) {
  ResetError();
  // A null read pointer leaves the caller no way to notice a short read, so exactly count bytes
  // are demanded then. With a pointer, reading 100 bytes where 40 are left succeeds with 40, and
  // at the end of the file with 0.
  const bool exact = read == nullptr;
  uint8_t* p = static_cast<uint8_t*>(bytes);
  DWORD total = 0;
  DWORD got = 0;
  BOOL ok = ReadFile(m_handle, p, count, &got, nullptr);
  total = got;
  // Each retry asks only for what is missing, behind the bytes already there: after 300 of 1000 it
  // reads 700 more to offset 300. Other errors end the loop at once.
  for (int retry = 0; !ok && retry < kPendingRetries && total < count; ++retry) {
    const DWORD code = GetLastError();
    if (code != ERROR_IO_PENDING && code != ERROR_SIGNAL_PENDING) break;
    got = 0;
    ok = ReadFile(m_handle, p + total, count - total, &got, nullptr);
    total += got;
  }
  if (read != nullptr) *read = total;
  m_position += total;
  if (ok && (!exact || total == count)) return 1;

  // A short read in exact mode is no system failure: its code stays clear.
  const DWORD code = ok ? 0 : GetLastError();
  BeginReport(code);
  if (m_error != nullptr) {
    m_error->AddDebugLine(kExactLine, exact ? 1 : 0);
    m_error->AddDebugLine(kCountsLine, count, total);
  }
  FinishReport(kMsgFileReadFailed);
  return 0;
}

BOOL IXStream::ReadAt(int64_t position, void* bytes, DWORD count, DWORD* read) {
  if (m_position != static_cast<uint64_t>(position) && !Seek(position, kSeekFromStart)) {
    if (read != nullptr) *read = 0;
    return 0;
  }
  return Read(bytes, count, read);
}

BOOL IXStream::Seek(int64_t distance, DWORD origin) {
  ResetError();
  LONGLONG now = 0;
  if (!SetFilePointerEx(m_handle, distance, &now, origin)) {
    BeginReport(GetLastError());
    FinishReport(kMsgFileSeekFailed);
    return 0;
  }
  m_position = static_cast<uint64_t>(now);
  return 1;
}

uint64_t IXStream::GetSize() {
  // The size is found by seeking to the end and back; if the way back fails, the answer is the
  // failure value although the size was known.
  const uint64_t position = m_position;
  if (!Seek(0, kSeekFromEnd)) return ~uint64_t{0};
  const uint64_t size = m_position;
  if (!Seek(static_cast<int64_t>(position), kSeekFromStart)) return ~uint64_t{0};
  return size;
}

uint64_t IXStream::SeekToEnd() { return Seek(0, kSeekFromEnd) ? m_position : ~uint64_t{0}; }

BOOL IXStream::Flush() {
  ResetError();
  if (!FlushFileBuffers(m_handle)) {
    BeginReport(GetLastError());
    FinishReport(kMsgFileFlushFailed);
    return 0;
  }
  return 1;
}

BOOL IXStream::Truncate(int64_t position, DWORD fromEnd) {
  if (fromEnd > 1) return 0;
  // With fromEnd the position is a distance from the end: -10 cuts the last 10 bytes. The seek is
  // needed because SetEndOfFile cuts at the file pointer.
  if (!Seek(position, fromEnd ? kSeekFromEnd : kSeekFromStart)) return 0;
  if (!SetEndOfFile(m_handle)) {
    BeginReport(GetLastError());
    FinishReport(kMsgFileTruncateFailed);
    return 0;
  }
  return 1;
}

BOOL IXStream::Extend(int64_t count) {
  if (count == 0) return 1;
  if (count < 0) return 0;
  // One zero written behind the gap is enough: a file of 100 bytes extended by 10 is written at
  // offset 109 and then has 110.
  if (!Seek(count - 1, kSeekFromEnd)) return 0;
  const uint8_t zero = 0;
  return Write(&zero, 1, nullptr);
}

BOOL IXStream::SetValidData(int64_t size) {
  const uint64_t before = GetSize();
  if (!Truncate(size, 0)) return 0;
  if (size == 0) return 0;
  // Only a file that grew gets its last byte written, and that byte is 0:
  // the data already there stays as it was.
  if (before != ~uint64_t{0} && static_cast<uint64_t>(size) <= before) return 1;
  const uint8_t zero = 0;
  return WriteAt(size - 1, &zero, 1, nullptr);
}

// --- text ---

BOOL IXStream::PrintfW(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = TextStreamPrintfW(*this, format, args);
  va_end(args);
  return ok;
}

BOOL IXStream::PrintfA(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL ok = TextStreamPrintfA(*this, format, args);
  va_end(args);
  return ok;
}

BOOL IXStream::VPrintfW(const char16_t* format, va_list args) { return TextStreamPrintfW(*this, format, args); }

BOOL IXStream::VPrintfA(const char* format, va_list args) { return TextStreamPrintfA(*this, format, args); }

BOOL IXStream::ReadLineW(char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return TextStreamReadLineW(*this, line, capacity, truncated, flags);
}

BOOL IXStream::ReadLineA(char* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return TextStreamReadLineA(*this, line, capacity, truncated, flags);
}

// --- copying ---

BOOL IXStream::CopyTo(IStream* destination, int64_t count) {
  if (destination == nullptr) return 0;
  // A negative count means up to the end of the file: at position 40 of 100 bytes it becomes 60,
  // and past the end it becomes 0. explicitCount remembers what the caller asked for, since count
  // is overwritten.
  const bool explicitCount = count >= 0;
  if (count < 0) {
    const uint64_t size = GetSize();
    if (size == ~uint64_t{0}) return 0;
    count = size > m_position ? static_cast<int64_t>(size - m_position) : 0;
  }
  if (count == 0) return 1;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[kCopyChunk]);
  if (!buffer) return 0;
  uint64_t remaining = static_cast<uint64_t>(count);
  DWORD got = 0;
  DWORD want = 0;
  do {
    // Copying 100000 bytes takes chunks of 65536 and 34464. A chunk that comes back short ends the
    // loop, so a file that shrinks meanwhile cannot keep it running.
    want = remaining < kCopyChunk ? static_cast<DWORD>(remaining) : kCopyChunk;
    if (!Read(buffer.get(), want, &got)) return 0;
    if (got > 0 && !destination->Write(buffer.get(), got, nullptr)) return 0;
    remaining -= got;
  } while (remaining > 0 && got == want);
  if (remaining > 0 && explicitCount) {
    // The file ended before the count: the copy is incomplete.
    BeginReport(0);
    if (m_error != nullptr) m_error->AddDebugLine(kCountsLine, Low(count), Low(count - static_cast<int64_t>(remaining)));
    FinishReport(kMsgFileReadFailed);
    return 0;
  }
  return 1;
}

BOOL IXStream::SaveRangeToFile(const char16_t* path, int64_t offset, int64_t count) {
  if (!Seek(offset, kSeekFromStart)) return 0;
  IXStream out;
  if (!out.Open(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS, FILE_FLAG_SEQUENTIAL_SCAN,
                nullptr)) {
    AdoptFailureOf(out);
    return 0;
  }
  const BOOL ok = CopyTo(&out, count);
  if (!ok) {
    AdoptFailureOf(out);
    // Close has to come before the deletion: the file was opened without FILE_SHARE_DELETE, so the
    // open handle would block it. The incomplete file is removed so that nobody takes it for a
    // finished copy.
    out.Close();
    DeleteFileReported(nullptr, out.GetPath());
  }
  return ok;
}

BOOL IXStream::AppendFromFile(const char16_t* path, int64_t offset, int64_t count) {
  // Puts this stream at its end, where CopyTo then writes. A failed write is already in this
  // stream's own error; a failed open, seek or read has to be fetched from the other one.
  if (!Seek(0, kSeekFromEnd)) return 0;
  IXStream in;
  if (!in.Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
               nullptr) ||
      !in.Seek(offset, kSeekFromStart) || !in.CopyTo(this, count)) {
    AdoptFailureOf(in);
    return 0;
  }
  return 1;
}

// --- locks ---

BOOL IXStream::LockRangeSilent(int64_t offset, int64_t count) {
  return LockFile(m_handle, Low(offset), High(offset), Low(count), High(count));
}

BOOL IXStream::UnlockRangeSilent(int64_t offset, int64_t count) {
  return UnlockFile(m_handle, Low(offset), High(offset), Low(count), High(count));
}

BOOL IXStream::LockRange(int64_t offset, int64_t count) {
  ResetError();
  const BOOL ok = LockRangeSilent(offset, count);
  if (!ok) {
    BeginReport(GetLastError());
    FinishReport(kMsgFileLockFailed, {MessageInsert::Unsigned(Low(offset)), MessageInsert::Unsigned(Low(count))});
  }
  return ok;
}

BOOL IXStream::UnlockRange(int64_t offset, int64_t count) {
  ResetError();
  const BOOL ok = UnlockRangeSilent(offset, count);
  if (!ok) {
    BeginReport(GetLastError());
    FinishReport(kMsgFileUnlockFailed, {MessageInsert::Unsigned(Low(offset)), MessageInsert::Unsigned(Low(count))});
  }
  return ok;
}

BOOL IXStream::LockEx(DWORD lock, DWORD exclusive) {
  // Shared locks take one byte at offset 0, exclusive ones two. Unlocking needs the same value of
  // exclusive as locking did, because UnlockFileEx wants exactly the range that was locked.
  // Without LOCKFILE_FAIL_IMMEDIATELY the locking call waits until the range is free.
  OVERLAPPED at0 = {};
  if (!lock) {
    UnlockFileEx(m_handle, 0, exclusive ? 2 : 1, 0, &at0);
    return 1;
  }
  ResetError();
  const BOOL ok = exclusive ? LockFileEx(m_handle, LOCKFILE_EXCLUSIVE_LOCK, 0, 2, 0, &at0)
                            : LockFileEx(m_handle, 0, 0, 1, 0, &at0);
  if (!ok) {
    BeginReport(GetLastError());
    FinishReport(kMsgFileLockFailed, {MessageInsert::Unsigned(0), MessageInsert::Unsigned(1)});
  }
  return ok;
}

// --- names ---

BOOL IXStream::SetDisplayName(const char16_t* text) {
  std::free(m_displayName);
  m_displayName = nullptr;
  if (text == nullptr) return 1;
  const size_t n = StrLen(text);
  m_displayName = static_cast<char16_t*>(std::malloc((n + 1) * sizeof(char16_t)));
  if (m_displayName == nullptr) return 0;
  std::memcpy(m_displayName, text, (n + 1) * sizeof(char16_t));
  return 1;
}

BOOL IXStream::GetLocalPath(char16_t* out) {
  if (out == nullptr) return 0;
  if (m_path[0] == u'\\' && m_path[1] == u'\\' && StrChr(m_path + 2, u'\\') != nullptr) return 0;
  std::string native;
  if (!GetFileNativePath(m_handle, native)) return 0;  // what the system's file-name query gives

  char16_t roots[520] = {};
  // Fills roots with terminated strings one behind the other, closed by an empty one; a length
  // above 519 means that they did not fit.
  const DWORD length = GetLogicalDriveStringsW(519, roots);
  if (length == 0 || length > 519) return 0;
  char16_t bestDrive = 0;
  size_t bestDepth = 0;
  std::string bestBelow;
  for (const char16_t* root = roots; *root != 0; root += StrLen(root) + 1) {
    const char16_t letter = root[0];
    if (letter == u'A' || letter == u'B' || letter == u'a' || letter == u'b') continue;
    const char16_t drive[4] = {letter, u':', u'\\', 0};
    if (GetDriveTypeOfRoot(drive) != DRIVE_FIXED) continue;
    std::string nativeRoot;
    std::string below;
    if (!GetDriveRoot(letter, nativeRoot) || !NativePathBelowRoot(native, nativeRoot, below)) continue;
    // One drive's root can lie below another's, so the longest root that contains the file wins:
    // with roots / and /data, the file /data/a.txt belongs to the second. On a tie the first drive
    // found stays.
    if (bestDrive == 0 || nativeRoot.size() > bestDepth) {
      bestDrive = letter;
      bestDepth = nativeRoot.size();
      bestBelow = below;
    }
  }
  if (bestDrive == 0) return 0;

  std::u16string text;
  text += bestDrive;
  text += u":\\";
  if (!bestBelow.empty()) {
    const int32_t n = MultiByteToWideChar(CP_UTF8, 0, bestBelow.data(), static_cast<int32_t>(bestBelow.size()),
                                          nullptr, 0);
    std::u16string wide(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
    if (n > 0) {
      MultiByteToWideChar(CP_UTF8, 0, bestBelow.data(), static_cast<int32_t>(bestBelow.size()), wide.data(), n);
    }
    for (char16_t& c : wide) {
      if (c == u'/') c = u'\\';
    }
    text += wide;
  }
  // out must hold MAX_PATH characters; a longer path is cut to 259 and terminated.
  const size_t keep = text.size() < MAX_PATH ? text.size() : MAX_PATH - 1;
  std::memcpy(out, text.data(), keep * sizeof(char16_t));
  out[keep] = 0;
  return 1;
}

// --- line blocks ---

// Moves what is left of the block to its start and reads up to 32768 more
// characters behind it. Answers the characters read (0 at the end of the
// file or when the read fails).
BOOL IXStream::FillLineBlock() {
  const DWORD tail = m_lineEnd - m_lineCursor;
  if (tail > 0 && m_lineCursor > 0) {
    std::memmove(m_lineBlock, m_lineBlock + m_lineCursor, tail * sizeof(char16_t));
  }
  m_lineCursor = 0;
  m_lineEnd = tail;
  const DWORD room = kLineBlockChars - tail;
  const DWORD want = room < kLineFillChars ? room : kLineFillChars;
  DWORD got = 0;
  if (want == 0 || !Read(m_lineBlock + tail, want * sizeof(char16_t), &got)) {
    m_lineBlock[m_lineEnd] = 0;
    return 0;
  }
  // With 7 bytes read, 3 characters are added and the next fill starts at the seventh byte. A
  // single byte read gives no character and counts as the end.
  if (got % 2 != 0) Seek(-1, kSeekFromCurrent);  // half a character waits for its other half
  m_lineEnd += got / 2;
  m_lineBlock[m_lineEnd] = 0;
  return got / 2 > 0;
}

// Reads one UTF-16 line: up to the separator when one is given, else up to
// CR LF, a lone CR or a lone LF. Separators and CR LF split across two
// fills are found, since a fill keeps the unused tail of the block. The
// line goes into `line` while it fits (capacity characters with the
// terminator); from the first piece that does not fit, the whole line goes
// into `overflow` and the answer is the overflow's text. Without an
// overflow a long line is cut to capacity - 1 characters and the rest of
// it skipped. The answer is null when the file has nothing more.
const char16_t* IXStream::ReadLineBlock(char16_t* line, DWORD capacity, CPlainString* overflow,
                                        const char16_t* separator) {
  if ((line == nullptr || capacity == 0) && overflow == nullptr) return nullptr;
  if (m_lineBlock == nullptr) {
    m_lineBlock = static_cast<char16_t*>(std::malloc((kLineBlockChars + 1) * sizeof(char16_t)));
    if (m_lineBlock == nullptr) return nullptr;
    m_lineCursor = m_lineEnd = 0;
  }
  const size_t separatorLength = separator ? StrLen(separator) : 0;
  if (separatorLength >= kLineFillChars) return nullptr;
  DWORD lineLength = 0;
  if (line != nullptr && capacity > 0) line[0] = 0;
  bool inOverflow = false;
  bool gathered = false;

  auto append = [&](const char16_t* text, DWORD n) {
    // Set even for an empty piece, so that an empty line answers "" and is told from the null at
    // the end of the file.
    gathered = true;
    if (n == 0) return;
    // Strictly less leaves the place for the terminator: with capacity 10 and 4 characters held, 5
    // more fit and 6 do not. The sum is 64 bits wide so that it cannot wrap.
    if (!inOverflow && line != nullptr && static_cast<uint64_t>(lineLength) + n < capacity) {
      std::memcpy(line + lineLength, text, n * sizeof(char16_t));
      lineLength += n;
      line[lineLength] = 0;
      return;
    }
    if (overflow == nullptr) {
      if (line == nullptr || capacity == 0) return;
      // After the cut lineLength is capacity - 1, so further pieces add 0 characters while the
      // cursor still passes over them.
      const DWORD take = capacity - 1 - lineLength;
      std::memcpy(line + lineLength, text, take * sizeof(char16_t));
      lineLength += take;
      line[lineLength] = 0;
      return;
    }
    if (!inOverflow) {
      // The pieces already in line go first, so the overflow holds the line from its start. line
      // keeps them as well, which is why only the returned pointer tells where the full text is.
      overflow->SetN(line != nullptr ? line : u"", static_cast<int32_t>(lineLength));
      inOverflow = true;
    }
    overflow->AppendN(text, static_cast<int32_t>(n));
  };
  auto answer = [&]() -> const char16_t* {
    if (inOverflow) return overflow->CStr();
    return line != nullptr ? line : u"";
  };

  for (;;) {
    // Text gathered before the end of the file is a last line without terminator; the call after
    // it answers null.
    if (m_lineCursor >= m_lineEnd && !FillLineBlock()) return gathered ? answer() : nullptr;
    const char16_t* start = m_lineBlock + m_lineCursor;
    const DWORD available = m_lineEnd - m_lineCursor;
    DWORD textLength = available;
    DWORD terminatorLength = 0;
    DWORD keep = 0;  // characters left in the block that may begin a terminator
    if (separatorLength > 0) {
      const char16_t* hit = nullptr;
      for (DWORD i = 0; i + separatorLength <= available; ++i) {
        if (std::memcmp(start + i, separator, separatorLength * sizeof(char16_t)) == 0) {
          hit = start + i;
          break;
        }
      }
      if (hit != nullptr) {
        textLength = static_cast<DWORD>(hit - start);
        terminatorLength = static_cast<DWORD>(separatorLength);
      } else {
        // A separator may have begun in the last characters: with a length of 3 the final 2 stay
        // in the block and are compared again after the next fill.
        keep = static_cast<DWORD>(separatorLength - 1 < available ? separatorLength - 1 : available);
        textLength = available - keep;
      }
    } else {
      for (DWORD i = 0; i < available; ++i) {
        if (start[i] == u'\n') {
          textLength = i;
          terminatorLength = 1;
          break;
        }
        if (start[i] == u'\r') {
          textLength = i;
          if (i + 1 < available) {
            terminatorLength = start[i + 1] == u'\n' ? 2 : 1;
          } else {
            keep = 1;  // is an LF coming?
          }
          break;
        }
      }
    }
    append(start, textLength);
    m_lineCursor += textLength + terminatorLength;
    if (terminatorLength > 0) return answer();
    if (keep > 0) {
      // Read on behind the characters kept; at the end of the file they
      // are text, or the lone CR ends the line.
      if (!FillLineBlock()) {
        // A CR left alone is dropped as the line's terminator, whereas an incomplete separator is
        // text. The fill may have moved the kept characters, so they are addressed through the
        // cursor and not through start.
        const bool loneCr = separatorLength == 0;
        if (!loneCr) append(m_lineBlock + m_lineCursor, m_lineEnd - m_lineCursor);
        // Marks the kept characters as used; otherwise the next call would deliver them a second
        // time.
        m_lineCursor = m_lineEnd;
        return answer();
      }
    }
  }
}

}  // namespace vl
