/*
 * Implements a reference-counted string whose holder is one pointer to data from the host's
 * allocator, with a header just before it that keeps count, length, capacity and flags. Text, byte
 * text and raw bytes share the routines whose names end in Units, which take a unit size of 2 or
 * 1; header lengths and capacities are in bytes. Appends and replacements work on a buffer this
 * holder alone owns, either through ReserveUnits or by building a fresh buffer and moving it in. A
 * source may lie inside the string being changed, so the old buffer must outlive the copying.
 */
#include "foundation/ref_string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "platform/codepage.h"
#include "platform/interlocked.h"
#include "platform/utf16.h"

namespace vl {
namespace {

using hostabi::RefStringHeader;

// Appending to an existing buffer and truncating in place clear this bit, while AppendByteString
// takes it over from the string it appends.
constexpr uint32_t kFlagMark = 1;  // flags word bit 0
constexpr uint32_t kCodePage1252 = 1252;

// The data pointer lies directly behind the header, so one header back reaches it; data must not
// be null.
RefStringHeader* HeaderOf(void* data) { return static_cast<RefStringHeader*>(data) - 1; }
uint8_t* BytesOf(void* data) { return static_cast<uint8_t*>(data); }

// The count is read with an exchange-add of 0, so the read is ordered with
// the increments and decrements of other threads and of the host.
uint32_t ReadCount(void* data) { return InterlockedExchangeAdd(&HeaderOf(data)->refCount, 0u); }
void AddRef(void* data) { InterlockedIncrement(&HeaderOf(data)->refCount); }
// Only the decrement that reaches 0 frees, so one owner does it even when several let go at once.
// The caller must not touch data afterwards, as it may be gone.
void Unref(void* data) {
  if (InterlockedDecrement(&HeaderOf(data)->refCount) == 0) HostAllocator()->Free(data);
}

// The allocator is asked its version before every allocation: version 2 and
// later take the placement hint.
uint32_t Allocate(void** holder, uint64_t bytes, uintptr_t hint) {
  hostabi::IHostAllocator* allocator = HostAllocator();
  // The count has passed CountAllowed before any call gets here, so the size is bounded before it
  // is cut to 32 bits.
  auto size = static_cast<uint32_t>(bytes);
  return allocator->Version() >= 2 ? allocator->AllocateHinted(holder, size, hint)
                                   : allocator->Allocate(holder, size);
}

// Callers pass a local copy of the data pointer and store it back only on success, so a failure
// leaves the holder as it was. It is called only for a buffer with a single owner, since moving
// one would leave other holders with a stale pointer.
uint32_t Reallocate(void** holder, uint64_t bytes, uintptr_t hint) {
  hostabi::IHostAllocator* allocator = HostAllocator();
  auto size = static_cast<uint32_t>(bytes);
  return allocator->Version() >= 2 ? allocator->ReallocateHinted(holder, size, hint)
                                   : allocator->Reallocate(holder, size);
}

// Length in bytes and the two zero bytes behind it (text and byte text).
void SetLengthTerminated(void* data, uint64_t bytes) {
  // Two zero bytes serve both units, as one UTF-16 terminator or as a byte terminator and a spare.
  // When bytes equals the capacity they land in the two bytes behind it, which Overlaps also
  // counts as part of the buffer.
  HeaderOf(data)->length = static_cast<uint32_t>(bytes);
  BytesOf(data)[bytes] = 0;
  BytesOf(data)[bytes + 1] = 0;
}

// Takes 64 bits so that sums such as length + n can be tested without overflowing first.
bool CountAllowed(int64_t n) { return n >= 0 && n < int64_t{kRefStringCountLimit}; }

}  // namespace

// ---- Holder -------------------------------------------------------------------

CRefString& CRefString::operator=(CRefString&& other) noexcept {
  if (this != &other) {
    // Both holders get their final pointers before the old reference is dropped; clearing other
    // leaves exactly one owner for the buffer taken over.
    void* old = data;
    data = other.data;
    other.data = nullptr;
    if (old) Unref(old);
  }
  return *this;
}

// A snapshot: other owners may change the count as soon as it has been read.
uint32_t CRefString::RefCount() const { return data ? ReadCount(data) : 0; }

void CRefString::SetByteLength(uint32_t bytes) {
  if (!data) return;
  // There is no copy on write here: holders sharing the buffer see the new length too. The clamp
  // keeps the zeros within the two bytes behind the capacity.
  SetLengthTerminated(data, std::min(bytes, Header()->capacity));
}

void CRefString::SetFlags(uint32_t flags) {
  if (data) Header()->flags = flags;
}

// A pointer into this string's buffer, header and the two bytes behind the
// capacity included. Such a source must be read before the buffer moves.
bool CRefString::Overlaps(const void* p) const {
  if (!data || !p) return false;
  auto begin = reinterpret_cast<uintptr_t>(Header());
  // With a capacity of 10 the range ends at data + 12. Addresses are compared as integers because
  // pointers into unrelated blocks have no defined order.
  auto end = reinterpret_cast<uintptr_t>(data) + Header()->capacity + 2;
  auto at = reinterpret_cast<uintptr_t>(p);
  return at >= begin && at < end;
}

void CRefString::Release() {
  void* old = data;
  // Cleared before the reference is dropped, so the holder never points to a freed buffer.
  data = nullptr;
  if (old) Unref(old);
}

CRefString& CRefString::Share(const CRefString& source) {
  if (this == &source) return *this;
  void* incoming = source.data;
  if (incoming) AddRef(incoming);  // first, so that sharing a buffer with itself is safe
  void* old = data;
  data = incoming;
  if (old) Unref(old);
  return *this;
}

// ---- Construction -----------------------------------------------------------------

CRefString CRefString::FromCString(const char* bytes) {
  CRefString s;
  if (bytes == nullptr || bytes[0] == 0) return s;
  size_t n = std::strlen(bytes);
  // Too long a text and a failed allocation both give a null string, with no error to read.
  if (CountAllowed(static_cast<int64_t>(n))) {
    s.AllocUnits(static_cast<int64_t>(n), 1, bytes, static_cast<int64_t>(n), 0, false);
  }
  return s;
}

CRefString CRefString::FromUtf8(const char* utf8) {
  CRefString s;
  s.AssignMultiByte(utf8, -1, CP_UTF8, 0, 0);
  return s;
}

CRefString CRefString::FromWide(const char16_t* text, int32_t codePage, int32_t n) {
  CRefString s;
  if (text == nullptr) return s;
  uint32_t page = codePage == kRefStringCurrentCodePage ? HostStringManager()->CurrentCodePage(0, 0)
                                                        : static_cast<uint32_t>(codePage);
  // The error is dropped, so a failed conversion looks like an empty source: a null string.
  s.AssignFromWide(text, n, 0, page, 0, nullptr);
  return s;
}

CRefString CRefString::FromMultiByte(const char* bytes, int32_t codePage, int32_t n) {
  CRefString s;
  if (bytes == nullptr) return s;
  uint32_t page = codePage == kRefStringCurrentCodePage ? HostStringManager()->CurrentCodePage(0, 0)
                                                        : static_cast<uint32_t>(codePage);
  s.AssignMultiByte(bytes, n, page, 0, 0);
  return s;
}

CRefString CRefString::Mid(int32_t start, int32_t count) const {
  CRefString s;
  int32_t length = Length();
  // A start equal to the length gives a null string. Only -1 means "to the end"; lower counts
  // select nothing.
  if (start < 0 || start >= length || count == 0 || count < -1) return s;
  // Compared with length - start, since start + count could overflow. With length 5, start 3 and
  // count 10, count becomes 2.
  if (count == -1 || count > length - start) count = length - start;
  s.AllocUnits(count, 2, Text() + start, count, 0, false);
  return s;
}

// ---- Shared machinery, in units of 2 (text) or 1 (bytes) ---------------------

// A new buffer of n units into the holder. With a source, copyCount units
// (at most n) are copied; text and byte text then get their length and two
// zero bytes, raw bytes get the length copyCount in any case. The previous
// buffer is let go only once the new one exists (the source may lie in it).
uint32_t CRefString::AllocUnits(int64_t n, uint32_t unit, const void* source, int64_t copyCount,
                                uintptr_t hint, bool raw) {
  // Success without a new buffer: the holder keeps what it has. Callers that want an empty string
  // use Release.
  if (n == 0) return 0;
  if (!CountAllowed(n)) return kRefStringBadCount;
  void* fresh = nullptr;
  if (uint32_t error = Allocate(&fresh, n * unit, hint)) return error;
  // With n = 8, unit 2 and copyCount 3, 16 bytes are asked for and 6 are copied and become the
  // length.
  int64_t copied = std::clamp<int64_t>(copyCount, 0, n);
  if (source != nullptr && copied > 0) std::memcpy(fresh, source, copied * unit);
  // Without a source, text and byte text get no length here; the caller fills the buffer and then
  // calls SetLengthTerminated.
  if (raw) {
    HeaderOf(fresh)->length = static_cast<uint32_t>(copied * unit);
  } else if (source != nullptr) {
    SetLengthTerminated(fresh, copied * unit);
  }
  void* old = data;
  data = fresh;
  if (old) Unref(old);
  return 0;
}

// Makes the holder the sole owner of a buffer with room for n units, keeping the text. With n = 0
// it can succeed and leave the holder null, so the methods here that go on to use Header() ask for
// at least one unit.
uint32_t CRefString::ReserveUnits(int64_t n, uint32_t unit, uintptr_t hint, bool raw) {
  if (!CountAllowed(n)) return kRefStringBadCount;
  static const char kNothing[2] = {0, 0};
  // An empty holder gets an empty buffer of the size asked for.
  if (!data) return AllocUnits(n, unit, kNothing, 0, hint, raw);

  // A count of 1 means this holder has the only reference, so the code below the branch may change
  // the buffer in place.
  if (ReadCount(data) > 1) {
    if (n == 0) {
      Release();
      return 0;
    }
    // Copy on write. The old reference is kept until the copy exists, so a
    // failed allocation leaves the string as it was.
    void* fresh = nullptr;
    if (uint32_t error = Allocate(&fresh, n * unit, hint)) return error;
    // Asking for less than the text holds cuts the copy: of 10 units with n = 4 only 4 are kept.
    // An unshared buffer would keep all 10, so callers must not pass less than they still need.
    int64_t kept = std::min<int64_t>(n, Header()->length / unit);
    std::memcpy(fresh, data, kept * unit);
    if (raw) {
      HeaderOf(fresh)->length = static_cast<uint32_t>(kept * unit);
    } else {
      SetLengthTerminated(fresh, kept * unit);
      // Text and byte text carry their flags over to the copy; raw bytes do not.
      HeaderOf(fresh)->flags = Header()->flags;
    }
    void* old = data;
    data = fresh;
    // Other owners may have let go in the meantime, so this can be the last reference and free the
    // buffer.
    Unref(old);
    return 0;
  }

  uint64_t bytes = static_cast<uint64_t>(n) * unit;
  // The capacity is in bytes: 10 units of text need 20. An unshared buffer never shrinks here.
  if (bytes <= Header()->capacity) return 0;
  void* moved = data;
  if (uint32_t error = Reallocate(&moved, bytes, hint)) return error;
  data = moved;
  return 0;
}

uint32_t CRefString::AssignUnits(const void* source, int64_t n, uint32_t unit) {
  if (n <= 0 || source == nullptr) {
    Release();
    return 0;
  }
  if (!CountAllowed(n)) return kRefStringBadCount;
  uint64_t bytes = static_cast<uint64_t>(n) * unit;
  // A new buffer is needed when there is none, when others share this one, or when growing would
  // move the very buffer the source lies in. In the last case Reallocate could invalidate the
  // source before it is read.
  if (!data || ReadCount(data) > 1 || (bytes > Header()->capacity && Overlaps(source))) {
    CRefString fresh;
    if (uint32_t error = fresh.AllocUnits(n, unit, source, n, 0, false)) return error;
    *this = std::move(fresh);
    return 0;
  }
  if (bytes > Header()->capacity) {
    void* moved = data;
    if (uint32_t error = Reallocate(&moved, bytes, 0)) return error;
    data = moved;
  }
  std::memmove(data, source, bytes);  // the source may be a part of this text
  SetLengthTerminated(data, bytes);
  return 0;
}

uint32_t CRefString::AppendUnits(const void* source, int64_t n, uint32_t unit) {
  if (n <= 0 || source == nullptr) return 0;
  if (!data) return AssignUnits(source, n, unit);
  int64_t length = Header()->length / unit;
  if (!CountAllowed(length + n)) return kRefStringBadCount;
  // A source inside this buffer: keep the buffer alive through a second
  // reference, so the reserve copies it and the source stays readable.
  CRefString pin;
  // The second reference raises the count above 1, which sends ReserveUnits down its copying
  // branch. The pin drops the old buffer when the method returns.
  if (Overlaps(source)) pin = *this;
  if (uint32_t error = ReserveUnits(length + n, unit, 0, false)) return error;
  Header()->flags &= ~kFlagMark;
  // A source from this string now lies in the old buffer and the target in the new one, so the two
  // areas cannot overlap.
  std::memcpy(BytesOf(data) + length * unit, source, n * unit);
  SetLengthTerminated(data, (length + n) * unit);
  return 0;
}

void CRefString::ReplaceAllUnits(const uint8_t* needle, size_t needleBytes,
                                 const uint8_t* replacement, size_t replacementBytes,
                                 int64_t start, uint32_t unit) {
  if (!data || needle == nullptr || needleBytes == 0 || start < 0) return;
  if (replacement == nullptr) replacementBytes = 0;
  const uint8_t* text = BytesOf(data);
  // Rounds down to whole units: 7 bytes of text count as 6.
  uint64_t total = Header()->length / unit * unit;
  uint64_t from = static_cast<uint64_t>(start) * unit;
  if (from >= total) return;

  // One matcher for both passes: occurrences never overlap.
  auto next = [&](uint64_t at) -> uint64_t {
    // Moves by whole units, so with text a match cannot begin in the second byte of a character.
    // The first byte is a quick test before the full comparison.
    for (; at + needleBytes <= total; at += unit) {
      if (text[at] == needle[0] && std::memcmp(text + at, needle, needleBytes) == 0) return at;
    }
    return UINT64_MAX;
  };
  uint64_t count = 0;
  for (uint64_t at = next(from); at != UINT64_MAX; at = next(at + needleBytes)) ++count;
  if (count == 0) return;

  // Signed, because a replacement may be shorter than the needle: 12 bytes with 2 matches of 4
  // bytes replaced by 2 give 12 + 2 * (2 - 4) = 8.
  int64_t newBytes = static_cast<int64_t>(total) +
                     static_cast<int64_t>(count) *
                         (static_cast<int64_t>(replacementBytes) - static_cast<int64_t>(needleBytes));
  // Happens when the matches cover the whole text and nothing replaces them. It needs its own
  // exit, since AllocUnits makes no buffer for 0 units.
  if (newBytes <= 0) {
    Release();
    return;
  }
  CRefString fresh;
  // When the result is too long or memory runs out, the text stays as it was.
  if (fresh.AllocUnits(newBytes / unit, unit, nullptr, 0, 0, false) != 0) return;
  uint8_t* out = BytesOf(fresh.data);
  std::memcpy(out, text, from);
  uint64_t written = from;
  uint64_t read = from;
  for (uint64_t at = next(from); at != UINT64_MAX; at = next(at + needleBytes)) {
    std::memcpy(out + written, text + read, at - read);
    written += at - read;
    if (replacementBytes) std::memcpy(out + written, replacement, replacementBytes);
    written += replacementBytes;
    read = at + needleBytes;
  }
  std::memcpy(out + written, text + read, total - read);
  // Until the move that follows, the old buffer is still held, so needle and replacement may lie
  // inside it.
  SetLengthTerminated(fresh.data, newBytes);
  *this = std::move(fresh);
}

// Cuts the front by moving in a copy of the rest and the end through Truncate. For "  ab " lead is
// 2, the rest is "ab " with length 3, end becomes 2 and Truncate(2) leaves "ab".
template <typename Removable>
void CRefString::TrimUnits(Removable removable) {
  if (!data) return;
  int32_t length = Length();
  const char16_t* text = Text();
  int32_t lead = 0;
  while (lead < length && removable(text[lead])) ++lead;
  // Also true for an allocated text of length 0, which becomes null as well.
  if (lead == length) {
    Release();
    return;
  }
  if (lead > 0) {
    CRefString rest = Mid(lead, -1);
    // lead is below length here, so a null result can only mean a failed allocation.
    if (rest.IsNull()) return;  // no memory: the string stays as it was
    *this = std::move(rest);
  }
  // Read again because the text may now be in another buffer.
  length = Length();
  text = Text();
  int32_t end = length;
  while (end > 0 && removable(text[end - 1])) --end;
  // Does nothing when end equals the length, and makes a private copy when the buffer is shared.
  Truncate(end);
}

// ---- UTF-16 text ----------------------------------------------------------------

uint32_t CRefString::Alloc(int32_t n, const char16_t* source, int32_t copyCount, uintptr_t hint) {
  return AllocUnits(n, 2, source, copyCount, hint, false);
}

uint32_t CRefString::Reserve(int32_t n, uintptr_t hint) { return ReserveUnits(n, 2, hint, false); }

uint32_t CRefString::Assign(const char16_t* source, int32_t n) {
  int64_t count = n;
  if (n == -1) count = source ? static_cast<int64_t>(StrLen(source)) : 0;
  // Refused here because AssignUnits would take a negative count as a request to empty the string.
  if (count < -1) return kRefStringBadCount;
  return AssignUnits(source, count, 2);
}

// -1 does not mean "up to the terminator" here: a count below 1 appends nothing, and AppendZ
// measures the text itself.
uint32_t CRefString::Append(const char16_t* source, int32_t n) { return AppendUnits(source, n, 2); }

uint32_t CRefString::AppendZ(const char16_t* source) {
  if (source == nullptr || source[0] == 0) return 0;
  return AppendUnits(source, static_cast<int64_t>(StrLen(source)), 2);
}

void CRefString::Truncate(int32_t n) {
  // Only ever shortens; an n at or above the length changes nothing.
  if (!data || n < 0 || n >= Length()) return;
  if (n == 0) {
    Release();
    return;
  }
  // Writing a terminator into a shared buffer would cut the text for the other holders too.
  if (ReadCount(data) > 1) {
    // The first n characters into a buffer of our own; on failure the
    // shared reference stays.
    CRefString fresh;
    if (fresh.AllocUnits(n, 2, data, n, 0, false) != 0) return;
    *this = std::move(fresh);
    return;
  }
  Header()->flags &= ~kFlagMark;
  SetLengthTerminated(data, uint64_t{2} * static_cast<uint32_t>(n));
}

void CRefString::TrimChar(char16_t c) {
  TrimUnits([c](char16_t u) { return u == c; });
}

void CRefString::TrimWhitespace(bool keepNbsp) {
  TrimUnits([keepNbsp](char16_t u) { return IsSpace(u) && !(keepNbsp && u == u'\u00A0'); });
}

void CRefString::ReplaceAll(const char16_t* needle, const char16_t* replacement, int32_t start) {
  if (needle == nullptr) return;
  size_t needleChars = StrLen(needle);
  size_t replacementChars = replacement ? StrLen(replacement) : 0;
  // Needle and replacement lengths go in as bytes, start as characters: a needle of 3 characters
  // is passed as 6.
  ReplaceAllUnits(reinterpret_cast<const uint8_t*>(needle), needleChars * 2,
                  reinterpret_cast<const uint8_t*>(replacement), replacementChars * 2, start, 2);
}

uint32_t CRefString::AssignMultiByte(const char* bytes, int32_t n, uint32_t codePage, uint32_t flags,
                                     int32_t extra) {
  int64_t count = n;
  if (n == -1) count = bytes ? static_cast<int64_t>(std::strlen(bytes)) : 0;
  // These arguments are refused with the string untouched, whereas the failures further down
  // release it.
  if (count < -1 || extra < 0) return kRefStringBadCount;
  if (bytes == nullptr || count == 0) {
    Release();
    return 0;
  }
  if (!CountAllowed(count)) {
    Release();
    return kRefStringBadCount;
  }
  // Converted into a buffer of its own first: the bytes may be this string's.
  CRefString fresh;
  int64_t converted = 0;
  // Each 1252 byte becomes one UTF-16 unit, so count already gives the size and the measuring call
  // can be skipped.
  if (codePage == kCodePage1252 && flags == 0) {
    // extra is spare room for later growth and does not count as text: 5 bytes with extra 10 ask
    // for 16 units, or 32 bytes, while the length ends up as 10 bytes.
    if (uint32_t error = fresh.AllocUnits(count + extra + 1, 2, nullptr, 0, 0, false)) {
      Release();
      return error;
    }
    converted = Cp1252ToWide(fresh.TextBuffer(), static_cast<int32_t>(count), bytes,
                             static_cast<int32_t>(count));
  } else {
    // The first call, with no output buffer, only measures; the second one converts into the room
    // it asked for.
    int32_t needed =
        MultiByteToWideChar(codePage, flags, bytes, static_cast<int32_t>(count), nullptr, 0);
    if (needed <= 0) {
      Release();
      return kRefStringConversionFailed;
    }
    if (uint32_t error = fresh.AllocUnits(int64_t{needed} + extra + 1, 2, nullptr, 0, 0, false)) {
      Release();
      return error;
    }
    converted = MultiByteToWideChar(codePage, flags, bytes, static_cast<int32_t>(count),
                                    fresh.TextBuffer(), needed);
  }
  if (converted <= 0) {
    Release();
    return kRefStringConversionFailed;
  }
  // The length follows what was converted, not the room allocated.
  SetLengthTerminated(fresh.data, converted * 2);
  *this = std::move(fresh);
  return 0;
}

// ---- Byte text --------------------------------------------------------------------

uint32_t CRefString::AllocBytes(int32_t n, const void* source, int32_t copyCount, uintptr_t hint) {
  return AllocUnits(n, 1, source, copyCount, hint, false);
}

uint32_t CRefString::ReserveBytes(int32_t n, uintptr_t hint) { return ReserveUnits(n, 1, hint, false); }

uint32_t CRefString::AssignBytes(const void* source, int32_t n) {
  int64_t count = n;
  if (n == -1) count = source ? static_cast<int64_t>(std::strlen(static_cast<const char*>(source))) : 0;
  // As in Assign, -1 is the only negative count with a meaning.
  if (count < -1) return kRefStringBadCount;
  return AssignUnits(source, count, 1);
}

uint32_t CRefString::AppendBytes(const void* source, int32_t n) { return AppendUnits(source, n, 1); }

uint32_t CRefString::AppendCString(const char* bytes) {
  if (bytes == nullptr) return 0;
  return AppendUnits(bytes, static_cast<int64_t>(std::strlen(bytes)), 1);
}

// The byte arrives by value, so no pin is needed against a moving buffer. A zero byte is stored
// and counted like any other.
uint32_t CRefString::AppendByte(uint8_t byte) {
  if (!data) return AssignUnits(&byte, 1, 1);
  int64_t length = Header()->length;
  if (!CountAllowed(length + 1)) return kRefStringBadCount;
  if (uint32_t error = ReserveUnits(length + 1, 1, 0, false)) return error;
  Header()->flags &= ~kFlagMark;
  BytesOf(data)[length] = byte;
  SetLengthTerminated(data, length + 1);
  return 0;
}

uint32_t CRefString::AppendByteString(const CRefString& other) {
  uint32_t otherLength = other.ByteLength();
  if (otherLength == 0) return 0;
  if (!data) {
    // A null holder takes a reference to the other's buffer instead of copying it, flags included.
    Share(other);
    return 0;
  }
  int64_t length = Header()->length;
  if (!CountAllowed(length + otherLength)) return kRefStringBadCount;
  // Our own reference to the other's buffer, which may be this one.
  CRefString source(other);
  uint32_t mark = source.Flags() & kFlagMark;
  // When other is this string, the extra reference keeps the count above 1, so the reserve copies
  // and source.data stays readable.
  if (uint32_t error = ReserveUnits(length + otherLength, 1, 0, false)) return error;
  // The mark of the appended string replaces this string's own; the other flags stay.
  Header()->flags = (Header()->flags & ~kFlagMark) | mark;
  std::memcpy(BytesOf(data) + length, source.data, otherLength);
  SetLengthTerminated(data, length + otherLength);
  return 0;
}

void CRefString::ReplaceRange(int32_t start, int32_t count, const void* source, int32_t sourceLength) {
  if (!data || Header()->length == 0) return;
  int64_t inserted = sourceLength;
  if (source == nullptr) {
    inserted = 0;
  } else if (sourceLength == -1) {
    inserted = static_cast<int64_t>(std::strlen(static_cast<const char*>(source)));
  }
  if (start < 0 || count < 0 || inserted < 0) return;
  int64_t length = Header()->length;
  // Removing everything leaves a null holder instead of an allocated empty one.
  if (start == 0 && count == length && inserted == 0) {
    Release();
    return;
  }
  // A start at the end selects nothing, so this method cannot be used to append.
  if (start >= length) return;
  int64_t removed = std::min<int64_t>(count, length - start);
  int64_t newLength = length - removed + inserted;
  CRefString pin;  // keeps a source inside this buffer readable
  if (Overlaps(source)) pin = *this;
  // Never asks for less than the present length: a shared buffer would be copied only up to that
  // size, and the tail moved next would be missing.
  if (ReserveUnits(inserted > removed ? newLength : length, 1, 0, false) != 0) return;
  uint8_t* bytes = BytesOf(data);
  // The tail moves before the insertion overwrites its old place. With 10 bytes, start 2, count 3
  // and 5 bytes inserted, the 5 tail bytes go from offset 5 to 7 and the length becomes 12.
  std::memmove(bytes + start + inserted, bytes + start + removed, length - start - removed);
  if (inserted > 0) std::memcpy(bytes + start, source, inserted);
  SetLengthTerminated(data, newLength);
}

void CRefString::ReplaceAllBytes(const void* needle, int32_t needleLength, const void* replacement,
                                 int32_t replacementLength, int32_t start) {
  // Negative lengths must stop here, as the casts to size_t would turn them into huge ones.
  if (needleLength <= 0 || replacementLength < 0) return;
  ReplaceAllUnits(static_cast<const uint8_t*>(needle), static_cast<size_t>(needleLength),
                  static_cast<const uint8_t*>(replacement), static_cast<size_t>(replacementLength),
                  start, 1);
}

uint32_t CRefString::AssignFromWide(const char16_t* source, int32_t n, int32_t extra,
                                    uint32_t codePage, uint32_t flags, const char* defaultChar) {
  int64_t count = n;
  if (n == -1) count = source ? static_cast<int64_t>(StrLen(source)) : 0;
  // As in AssignMultiByte, bad arguments leave the string alone and later failures release it.
  if (count < -1 || extra < 0) return kRefStringBadCount;
  if (source == nullptr || count == 0) {
    Release();
    return 0;
  }
  if (!CountAllowed(count)) {
    Release();
    return kRefStringBadCount;
  }
  auto units = static_cast<int32_t>(count);
  // Measures first; needed is in bytes, since one character may take several in the target code
  // page.
  int32_t needed = WideCharToMultiByte(codePage, flags, source, units, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) {
    Release();
    return kRefStringConversionFailed;
  }
  CRefString fresh;  // the text may be this string's own
  if (uint32_t error = fresh.AllocUnits(int64_t{needed} + extra + 1, 1, nullptr, 0, 0, false)) {
    Release();
    return error;
  }
  // The output limit is needed, not the full allocation, so the spare room stays unused.
  int32_t converted = WideCharToMultiByte(codePage, flags, source, units, fresh.ByteBuffer(), needed,
                                          defaultChar, nullptr);
  if (converted <= 0) {
    Release();
    return kRefStringConversionFailed;
  }
  SetLengthTerminated(fresh.data, static_cast<uint64_t>(converted));
  *this = std::move(fresh);
  return 0;
}

// ---- Raw bytes ----------------------------------------------------------------------

uint32_t CRefString::AllocRaw(int32_t n, const void* source, int32_t count, uintptr_t hint) {
  return AllocUnits(n, 1, source, count, hint, true);
}

uint32_t CRefString::ReserveRaw(int32_t n, uintptr_t hint) { return ReserveUnits(n, 1, hint, true); }

// Unlike AssignUnits this accepts a null source: the length becomes n while the bytes are left for
// the caller to fill. When a new buffer is made for that, the old bytes are not carried over. No
// terminator is written.
uint32_t CRefString::AssignRaw(const void* source, int32_t n, uintptr_t hint) {
  if (n == 0) {
    Release();
    return 0;
  }
  // Zero has been handled, so what fails here is a negative or too large count.
  if (!CountAllowed(n)) return kRefStringBadCount;
  uint64_t bytes = static_cast<uint32_t>(n);
  bool shared = data && ReadCount(data) > 1;
  if (!data || shared || (bytes > Header()->capacity && Overlaps(source))) {
    CRefString fresh;
    if (uint32_t error = fresh.AllocUnits(n, 1, source, n, shared ? 0 : hint, true)) return error;
    *this = std::move(fresh);
    return 0;
  }
  if (bytes > Header()->capacity) {
    void* moved = data;
    if (uint32_t error = Reallocate(&moved, bytes, hint)) return error;
    data = moved;
  }
  // The source may be a part of this buffer, so the areas can overlap.
  if (source != nullptr) std::memmove(data, source, bytes);
  Header()->length = static_cast<uint32_t>(bytes);
  return 0;
}

// ---- Free function --------------------------------------------------------------------

char16_t* MultiByteToWideMalloc(const char* bytes, int32_t n, uint32_t codePage) {
  int64_t count = n;
  if (n == -1) count = bytes ? static_cast<int64_t>(std::strlen(bytes)) : 0;
  // Null, empty and out-of-range input all become an empty string, so a null result means only
  // that memory ran out.
  if (bytes == nullptr || count <= 0 || count > INT32_MAX - 1) count = 0;
  // One unit per input byte is enough for UTF-8, where even a 4-byte character gives only 2 units.
  // The buffer comes from malloc, so the caller releases it with free() or hands it to
  // CPlainString::Attach.
  auto* out = static_cast<char16_t*>(std::malloc((static_cast<size_t>(count) + 1) * sizeof(char16_t)));
  if (out == nullptr) return nullptr;
  int32_t converted = 0;
  if (count > 0) {
    converted = MultiByteToWideChar(codePage, 0, bytes, static_cast<int32_t>(count), out,
                                    static_cast<int32_t>(count));
    // A failed conversion also ends as an empty string, and the index below stays within the
    // buffer.
    if (converted < 0) converted = 0;
  }
  out[converted] = 0;
  return out;
}

}  // namespace vl
