// CRefString: the reference-counted string that crosses the boundary with the
// host in both directions.
//
// The holder is one pointer to the first byte of the data; a null holder is
// the empty string. The buffer comes from the host's allocator, which writes
// a 16-byte header in front of the data (flags word, reference count,
// capacity in bytes, length in bytes), so a string made here can be handed to
// the host, and one made by the host taken over, without copying.
//
// One buffer form, three uses with their own operations:
//   - UTF-16 text: counts in characters, two zero bytes after the data;
//   - byte text:   counts in bytes, two zero bytes after the data;
//   - raw bytes:   counts in bytes, nothing written after the data.
//
// Copies share the buffer (one interlocked increment); a writer first makes
// the buffer its own (copy on write). A holder belongs to one thread at a
// time; the buffer behind it may be shared by many threads and the host.
//
// Fallible operations answer 0, the allocator's own error, kRefStringConversionFailed
// (105) when a code-page conversion fails, or kRefStringBadCount (108) for a
// count that is negative where that is not allowed or that reaches
// kRefStringCountLimit. A failed operation leaves the string as it was, except
// the converting assignments (AssignMultiByte, AssignFromWide), which empty
// the string first. A source may lie inside the string's own buffer.
//
// Flags word bit 0 is a mark kept for the rich-text code: appending clears it
// (AppendByteString takes the appended string's), in-place truncation clears
// it, and reserving a shared buffer carries the whole word into the copy.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hostabi/host_allocator.h"

namespace vl {

inline constexpr uint32_t kRefStringCountLimit = 0x7FFFFF00;
inline constexpr uint32_t kRefStringConversionFailed = 105;
inline constexpr uint32_t kRefStringBadCount = 108;
// The current code page of the host's string service, for FromWide / FromMultiByte.
inline constexpr int32_t kRefStringCurrentCodePage = -1;

struct CRefString {
  void* data = nullptr;

  CRefString() = default;
  CRefString(const CRefString& other) { Share(other); }
  CRefString(CRefString&& other) noexcept : data(other.data) { other.data = nullptr; }
  CRefString& operator=(const CRefString& other) { return Share(other); }
  CRefString& operator=(CRefString&& other) noexcept;
  ~CRefString() { Release(); }

  // Takes over one reference that the caller holds (a buffer from the host).
  static CRefString Adopt(void* buffer) {
    CRefString s;
    s.data = buffer;
    return s;
  }
  // Hands the reference to the caller; the holder becomes null.
  void* Detach() {
    void* d = data;
    data = nullptr;
    return d;
  }

  // ---- Reading -------------------------------------------------------------
  bool IsNull() const { return data == nullptr; }
  uint32_t ByteLength() const { return data ? Header()->length : 0; }
  int32_t Length() const { return static_cast<int32_t>(ByteLength() / 2); }  // characters
  uint32_t Capacity() const { return data ? Header()->capacity : 0; }        // bytes
  uint32_t Flags() const { return data ? Header()->flags : 0; }
  // The reference count (0 for a null holder).
  uint32_t RefCount() const;
  bool IsShared() const { return RefCount() > 1; }

  // The text (null for an empty holder); zero-terminated after the text
  // operations.
  const char16_t* Text() const { return static_cast<const char16_t*>(data); }
  const char* Bytes() const { return static_cast<const char*>(data); }
  std::u16string_view View() const { return {Text(), static_cast<size_t>(Length())}; }
  std::string_view ByteView() const { return {Bytes(), ByteLength()}; }

  // Writable access for a holder whose buffer is its own (reserve first).
  char16_t* TextBuffer() { return static_cast<char16_t*>(data); }
  char* ByteBuffer() { return static_cast<char*>(data); }
  // Sets the length in bytes (at most the capacity) and the two zero bytes
  // after it, for callers that filled the buffer themselves.
  void SetByteLength(uint32_t bytes);
  // Replaces the flags word of an own buffer.
  void SetFlags(uint32_t flags);

  // ---- Construction and release ---------------------------------------------
  // Lowers the count (the buffer is freed at 0); the holder becomes null.
  void Release();
  // This holder takes the source's buffer (one more reference); a null
  // source empties it. Answers this holder.
  CRefString& Share(const CRefString& source);

  // Byte text of zero-terminated bytes; null or "" gives an empty string.
  static CRefString FromCString(const char* bytes);
  // UTF-16 text of zero-terminated UTF-8.
  static CRefString FromUtf8(const char* utf8);
  // Byte text of n characters (-1: up to the terminator) converted to a code
  // page (kRefStringCurrentCodePage: the host's current one).
  static CRefString FromWide(const char16_t* text, int32_t codePage, int32_t n = -1);
  // UTF-16 text of n bytes (-1: up to the terminator) in a code page.
  static CRefString FromMultiByte(const char* bytes, int32_t codePage, int32_t n = -1);
  // Count characters from start (-1: to the end); a start outside the text,
  // a count of 0 or another negative count give an empty string, a count
  // running past the end is cut to it.
  CRefString Mid(int32_t start, int32_t count) const;

  // ---- UTF-16 text (counts in characters) ------------------------------------
  // A new buffer of n characters into the holder (a previous buffer is let
  // go once the new one exists); with a source, copyCount characters of it
  // (at most n) are copied and the length set. n = 0 leaves the holder as
  // it is and answers 0.
  uint32_t Alloc(int32_t n, const char16_t* source = nullptr, int32_t copyCount = 0,
                 uintptr_t hint = 0);
  // Room for n characters in a buffer of the holder's own. A shared buffer
  // is copied (its first min(n, length) characters, its flags word); an own
  // buffer is reallocated when it is too small. The length is kept.
  uint32_t Reserve(int32_t n, uintptr_t hint = 0);
  // The string := n characters of source (-1: up to the terminator); n = 0 or
  // a null source empties it.
  uint32_t Assign(const char16_t* source, int32_t n = -1);
  uint32_t Append(const char16_t* source, int32_t n);
  uint32_t AppendZ(const char16_t* source);
  // Keeps the first n characters (n = 0 empties the string).
  void Truncate(int32_t n);
  // Removes every leading and trailing occurrence of c.
  void TrimChar(char16_t c);
  // Removes leading and trailing white space (Windows rules, U+00A0
  // included); with keepNbsp a U+00A0 stops the trimming at either end.
  void TrimWhitespace(bool keepNbsp);
  // Replaces every occurrence of needle at or after character start
  // (occurrences do not overlap; the replacement is not searched again).
  void ReplaceAll(const char16_t* needle, const char16_t* replacement, int32_t start = 0);
  // The string := n bytes (-1: up to the terminator) in a code page converted
  // to UTF-16, with room for extra more characters.
  uint32_t AssignMultiByte(const char* bytes, int32_t n, uint32_t codePage, uint32_t flags = 0,
                           int32_t extra = 0);

  // ---- Byte text (counts in bytes) --------------------------------------------
  uint32_t AllocBytes(int32_t n, const void* source = nullptr, int32_t copyCount = 0,
                      uintptr_t hint = 0);
  uint32_t ReserveBytes(int32_t n, uintptr_t hint = 0);
  uint32_t AssignBytes(const void* source, int32_t n = -1);  // -1: strlen
  uint32_t AppendBytes(const void* source, int32_t n);
  uint32_t AppendCString(const char* bytes);
  uint32_t AppendByte(uint8_t byte);
  // Appends another byte string; onto an empty string it shares the other's
  // buffer. Flags bit 0 becomes the other's.
  uint32_t AppendByteString(const CRefString& other);
  // count bytes at start are replaced by sourceLength bytes of source (-1:
  // strlen; a null source counts 0). Nothing for a start outside the string.
  void ReplaceRange(int32_t start, int32_t count, const void* source, int32_t sourceLength);
  void ReplaceAllBytes(const void* needle, int32_t needleLength, const void* replacement,
                       int32_t replacementLength, int32_t start = 0);
  // The string := n characters (-1: up to the terminator) of UTF-16 converted
  // to a code page, with room for extra more bytes; defaultChar replaces what
  // the code page cannot hold (null: the code page's own default).
  uint32_t AssignFromWide(const char16_t* source, int32_t n, int32_t extra, uint32_t codePage,
                          uint32_t flags = 0, const char* defaultChar = nullptr);

  // ---- Raw bytes (counts in bytes, nothing written after the data) ------------
  // n bytes; the length becomes count (at most n), and count bytes of the
  // source are copied when it is given.
  uint32_t AllocRaw(int32_t n, const void* source = nullptr, int32_t count = 0, uintptr_t hint = 0);
  uint32_t ReserveRaw(int32_t n, uintptr_t hint = 0);
  uint32_t AssignRaw(const void* source, int32_t n, uintptr_t hint = 0);

 private:
  hostabi::RefStringHeader* Header() const {
    return static_cast<hostabi::RefStringHeader*>(data) - 1;
  }
  uint32_t AllocUnits(int64_t n, uint32_t unit, const void* source, int64_t copyCount,
                      uintptr_t hint, bool raw);
  uint32_t ReserveUnits(int64_t n, uint32_t unit, uintptr_t hint, bool raw);
  uint32_t AssignUnits(const void* source, int64_t n, uint32_t unit);
  uint32_t AppendUnits(const void* source, int64_t n, uint32_t unit);
  void ReplaceAllUnits(const uint8_t* needle, size_t needleBytes, const uint8_t* replacement,
                       size_t replacementBytes, int64_t start, uint32_t unit);
  template <typename Removable>
  void TrimUnits(Removable removable);
  bool Overlaps(const void* p) const;
};

static_assert(sizeof(CRefString) == sizeof(void*));

// A zero-terminated UTF-16 copy of n bytes (-1: up to the terminator) in a
// code page, in memory from malloc (free() it); an empty or null input gives
// an empty text, a failed conversion too. Null when memory ran out.
char16_t* MultiByteToWideMalloc(const char* bytes, int32_t n, uint32_t codePage);

}  // namespace vl
