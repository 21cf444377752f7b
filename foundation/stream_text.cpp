#include "foundation/stream_text.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/format.h"

namespace vl {

namespace {

constexpr size_t kPrintfBuffer = 1025;
constexpr DWORD kLineChunk = 80;

// Formats into a stack buffer, or into one of the full length when the
// output is longer, and writes the characters.
template <typename Char, typename Formatter>
BOOL FormatAndWrite(IStream& stream, const Char* format, va_list args, Formatter format_fn) {
  Char local[kPrintfBuffer];
  va_list copy;
  va_copy(copy, args);
  const size_t length = format_fn(local, kPrintfBuffer, format, copy);
  va_end(copy);
  if (length < kPrintfBuffer) {
    return stream.Write(local, static_cast<DWORD>(length * sizeof(Char)), nullptr);
  }
  if (length >= 0xFFFFFFFFu / sizeof(Char)) return 0;
  std::unique_ptr<Char[]> big(new (std::nothrow) Char[length + 1]);
  if (!big) return 0;
  va_copy(copy, args);
  format_fn(big.get(), length + 1, format, copy);
  va_end(copy);
  return stream.Write(big.get(), static_cast<DWORD>(length * sizeof(Char)), nullptr);
}

template <typename Char>
BOOL ReadLine(IStream& stream, Char* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  if (truncated != nullptr) *truncated = 0;
  if (line == nullptr || capacity == 0) return 0;
  line[0] = 0;
  const bool crLfOnly = (flags & kReadLineCrLfOnly) != 0;
  constexpr int64_t kUnit = sizeof(Char);
  DWORD length = 0;
  Char chunk[kLineChunk];
  for (;;) {
    DWORD got = 0;
    if (!stream.Read(chunk, kLineChunk * sizeof(Char), &got)) return 0;
    const DWORD n = got / sizeof(Char);
    // Half a character at the very end cannot be read as text; it stays.
    if (got % sizeof(Char) != 0 && !stream.Seek(-static_cast<int64_t>(got % sizeof(Char)), kSeekFromCurrent)) {
      return 0;
    }
    if (n == 0) return length > 0 ? 1 : 0;
    const bool full = n == kLineChunk;

    // The text of this chunk ends at textEnd; consumed counts what the line
    // takes from the chunk, its terminator included.
    DWORD textEnd = n;
    DWORD consumed = n;
    bool terminated = false;
    for (DWORD i = 0; i < n; ++i) {
      const Char c = chunk[i];
      if (c == '\r') {
        if (i + 1 < n) {
          if (chunk[i + 1] == '\n') {
            textEnd = i;
            consumed = i + 2;
            terminated = true;
            break;
          }
          if (!crLfOnly) {
            textEnd = i;
            consumed = i + 1;
            terminated = true;
            break;
          }
          continue;  // a lone CR is text here
        }
        if (full) {
          // A CR at the end of a full chunk is read again with what follows
          // it, so that a CR LF is never split.
          textEnd = i;
          consumed = i;
        } else if (!crLfOnly) {
          // A CR at the end of the data is a lone CR.
          textEnd = i;
          consumed = i + 1;
          terminated = true;
        }
        break;
      }
      if (c == '\n' && !crLfOnly) {
        textEnd = i;
        consumed = i + 1;
        terminated = true;
        break;
      }
    }

    if (static_cast<uint64_t>(length) + textEnd >= capacity) {
      // Too long: the line takes what fits and the rest is read next time.
      const DWORD take = capacity - 1 - length;
      std::memcpy(line + length, chunk, take * sizeof(Char));
      length += take;
      line[length] = 0;
      if (!stream.Seek(-static_cast<int64_t>(n - take) * kUnit, kSeekFromCurrent)) return 0;
      if (truncated != nullptr) *truncated = 1;
      return length > 0 ? 1 : 0;
    }
    std::memcpy(line + length, chunk, textEnd * sizeof(Char));
    length += textEnd;
    line[length] = 0;
    if (consumed < n && !stream.Seek(-static_cast<int64_t>(n - consumed) * kUnit, kSeekFromCurrent)) return 0;
    if (terminated) return 1;
    if (!full) return 1;  // the last line, without terminator
  }
}

}  // namespace

BOOL TextStreamPrintfW(IStream& stream, const char16_t* format, va_list args) {
  return FormatAndWrite(stream, format, args,
                        [](char16_t* d, size_t c, const char16_t* f, va_list a) { return FormatWV(d, c, f, a); });
}

BOOL TextStreamPrintfA(IStream& stream, const char* format, va_list args) {
  return FormatAndWrite(stream, format, args,
                        [](char* d, size_t c, const char* f, va_list a) { return FormatAV(d, c, f, a); });
}

BOOL TextStreamReadLineW(IStream& stream, char16_t* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return ReadLine(stream, line, capacity, truncated, flags);
}

BOOL TextStreamReadLineA(IStream& stream, char* line, DWORD capacity, DWORD* truncated, DWORD flags) {
  return ReadLine(stream, line, capacity, truncated, flags);
}

}  // namespace vl
