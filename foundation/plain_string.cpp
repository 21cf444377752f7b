/*
 * Implements an owning string whose whole state is one malloc'd pointer; the length is found by
 * scanning whenever it is needed. Set, SetAtMost and SetChar end in SetN, which builds a fresh
 * copy and hands it to Attach, while appends and Reserve go through Resize, which may move the
 * buffer. Edits in the middle build the complete result first and attach it last, so a failed
 * allocation leaves the old text in place. Source text may point into the holder's own buffer,
 * which is why the order of copying and freeing matters.
 */
#include "foundation/plain_string.h"

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/format_alloc.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// The largest length a holder can take: its byte size must fit a size_t and
// its length an int32_t.
constexpr size_t kMaxLength = 0x7FFFFFFE;

// The length excludes the terminator, and the caller writes both text and terminator. Capping
// first keeps the size in range: 0x7FFFFFFE characters ask for 0x7FFFFFFF * 2 = 0xFFFFFFFE bytes,
// which still fits a 32-bit size_t.
char16_t* AllocateChars(size_t length) {
  if (length > kMaxLength) return nullptr;
  return static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
}

size_t LengthOf(const char16_t* text) { return StrLen(text); }  // null counts 0

// Copies n characters of src into a new exact-size buffer with a terminator.
char16_t* DuplicateN(const char16_t* src, size_t n) {
  char16_t* p = AllocateChars(n);
  if (p == nullptr) return nullptr;
  if (n) std::memcpy(p, src, n * sizeof(char16_t));
  p[n] = 0;
  return p;
}

}  // namespace

CPlainString::CPlainString(const char16_t* text) { Set(text); }

CPlainString::CPlainString(const char16_t* text, int32_t n) { SetN(text, n); }

CPlainString::CPlainString(const CPlainString& other) {
  // A failed allocation leaves the new holder null, which reads as an empty string; Tokenize
  // checks the pointer to tell the two apart.
  if (other.m_text) m_text = DuplicateN(other.m_text, LengthOf(other.m_text));
}

CPlainString::CPlainString(CPlainString&& other) noexcept : m_text(other.m_text) {
  // Without this both destructors would free the same buffer.
  other.m_text = nullptr;
}

CPlainString& CPlainString::operator=(const CPlainString& other) {
  if (this != &other) {
    if (other.m_text == nullptr) {
      Free();
    } else if (char16_t* copy = DuplicateN(other.m_text, LengthOf(other.m_text))) {
      // Reached only with a finished copy; when the allocation fails, the holder keeps its old
      // text.
      Attach(copy);
    }
  }
  return *this;
}

CPlainString& CPlainString::operator=(CPlainString&& other) noexcept {
  if (this != &other) {
    std::free(m_text);
    m_text = other.m_text;
    other.m_text = nullptr;
  }
  return *this;
}

CPlainString::~CPlainString() { std::free(m_text); }

// Scans on each call, so the cost grows with the text, and stops at the first zero even when SetN
// stored characters behind it.
int32_t CPlainString::Length() const { return static_cast<int32_t>(LengthOf(m_text)); }

void CPlainString::Attach(char16_t* buffer) {
  // Attaching the current buffer again must do nothing, or it would be freed and then kept.
  if (buffer == m_text) return;
  std::free(m_text);
  m_text = buffer;
}

char16_t* CPlainString::Detach() {
  char16_t* p = m_text;
  m_text = nullptr;
  return p;
}

void CPlainString::Free() {
  std::free(m_text);
  m_text = nullptr;
}

bool CPlainString::Resize(size_t length) {
  if (length > kMaxLength) return false;
  // On failure realloc leaves the old block valid, so m_text is replaced only after the check.
  // With a null m_text this is a plain allocation whose characters below length are not set.
  void* p = std::realloc(m_text, (length + 1) * sizeof(char16_t));
  if (p == nullptr) return false;
  m_text = static_cast<char16_t*>(p);
  m_text[length] = 0;
  return true;
}

bool CPlainString::Set(const char16_t* text) {
  if (text == nullptr || text[0] == 0) {
    Free();
    return true;
  }
  // Only the buffer's own start is caught here. A pointer further in, such as m_text + 2, goes on
  // to SetN, which copies before it frees.
  if (text == m_text) return true;
  size_t n = StrLen(text);
  // Equal lengths mean the terminator already sits at index n, so moving the characters is enough.
  if (m_text && LengthOf(m_text) == n) {
    // Same length: the buffer is reused (memmove: text may lie inside it).
    std::memmove(m_text, text, n * sizeof(char16_t));
    return true;
  }
  return SetN(text, static_cast<int32_t>(n));
}

bool CPlainString::SetN(const char16_t* text, int32_t n) {
  if (text == nullptr) {
    Free();
    return true;
  }
  if (n < 0) n = 0;
  // A fresh buffer first: text may lie inside the current one.
  char16_t* copy = DuplicateN(text, static_cast<size_t>(n));
  if (copy == nullptr) return false;
  Attach(copy);
  return true;
}

bool CPlainString::SetAtMost(const char16_t* text, int32_t n) {
  if (text == nullptr) {
    Free();
    return true;
  }
  size_t len = 0;
  // The loop tests the limit before the character, so text needs no terminator when n characters
  // are readable. With n = 3, "abcdef" gives "abc" and "ab" stops at its terminator with 2.
  size_t limit = n > 0 ? static_cast<size_t>(n) : 0;
  while (len < limit && text[len] != 0) ++len;
  return SetN(text, static_cast<int32_t>(len));
}

bool CPlainString::SetChar(char16_t c) {
  if (c == 0) {
    Free();
    return true;
  }
  return SetN(&c, 1);
}

int32_t CPlainString::SetDup(const char16_t* text) {
  // The old buffer goes first, so text must lie outside it, unlike in Set and SetN.
  Free();
  if (text == nullptr) return 1;
  m_text = DuplicateN(text, StrLen(text));
  return m_text ? 1 : 0;
}

char16_t* CPlainString::Reserve(int32_t n) {
  if (n < 0) n = 0;
  // Growing "ab" with n = 5 keeps indexes 0 to 2, leaves 3 and 4 unset and puts 0 at index 5.
  if (!Resize(static_cast<size_t>(n))) return nullptr;
  return m_text;
}

bool CPlainString::AppendN(const char16_t* text, int32_t n) {
  if (text == nullptr || n < 1) return true;
  // A count that includes the terminator is accepted: "ab" with n = 3 appends 2 characters.
  if (text[n - 1] == 0) --n;
  if (IsEmpty()) return SetN(text, n);
  if (n == 0) return true;
  // text may lie inside the buffer that is about to move.
  const uintptr_t base = reinterpret_cast<uintptr_t>(m_text);
  const uintptr_t src = reinterpret_cast<uintptr_t>(text);
  // The whole allocated block counts, not only the text up to the terminator, because realloc can
  // move all of it. The offset then finds the source again in the new place.
  const bool inside = src >= base && src < base + malloc_usable_size(m_text);
  const size_t offset = inside ? (src - base) / sizeof(char16_t) : 0;
  const size_t old = LengthOf(m_text);
  if (!Resize(old + static_cast<size_t>(n))) return false;
  if (inside) text = m_text + offset;
  // Resize has already put the terminator at old + n. The areas can overlap when a source inside
  // the buffer runs up to its old end, hence memmove.
  std::memmove(m_text + old, text, static_cast<size_t>(n) * sizeof(char16_t));
  return true;
}

CPlainString& CPlainString::AppendZ(const char16_t* text) {
  if (text != nullptr) {
    size_t n = StrLen(text);
    if (n <= kMaxLength) AppendN(text, static_cast<int32_t>(n));
  }
  return *this;
}

bool CPlainString::AppendChar(char16_t c) {
  if (IsEmpty()) return SetChar(c);
  const size_t old = LengthOf(m_text);
  if (!Resize(old + 1)) return false;
  m_text[old] = c;
  return true;
}

void CPlainString::Trim() {
  if (IsEmpty()) return;
  // The end is settled first and bounds the scan from the front. For "  ab " the length is 5, end
  // becomes 4, begin 2 and n 2; for text of spaces only, end and begin are both 0.
  size_t end = LengthOf(m_text);
  while (end > 0 && IsSpace(m_text[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && IsSpace(m_text[begin])) ++begin;
  const size_t n = end - begin;
  std::memmove(m_text, m_text + begin, n * sizeof(char16_t));
  m_text[n] = 0;
  Resize(n);  // shrinking: on failure the terminated text stays as it is
}

CPlainString CPlainString::Mid(int32_t start, int32_t count) const {
  CPlainString out;
  if (IsEmpty() || start < 0) return out;
  const size_t len = LengthOf(m_text);
  if (static_cast<size_t>(start) > len) return out;
  const size_t rest = len - static_cast<size_t>(start);
  // A negative count takes the rest. For "hello" with start 3 and count 10, rest is 2 and the
  // result is "lo".
  const size_t n = count < 0 ? rest : std::min(rest, static_cast<size_t>(count));
  if (n > 0) out.SetN(m_text + start, static_cast<int32_t>(n));
  return out;
}

CPlainString CPlainString::Substring(int32_t n) const {
  // Mid reads a negative count as "the rest", so such an n has to be stopped here.
  if (n <= 0) return CPlainString();
  return Mid(0, n);
}

CPlainString CPlainString::SubstringFrom(int32_t n) const {
  if (n < 0) return CPlainString();
  return Mid(n, -1);
}

CPlainString CPlainString::Right(int32_t n) const {
  CPlainString out;
  if (IsEmpty() || n <= 0) return out;
  const size_t len = LengthOf(m_text);
  // For "hello" and n = 3 the copy starts at index 5 - 3 = 2 and gives "llo".
  const size_t take = std::min(len, static_cast<size_t>(n));
  out.SetN(m_text + (len - take), static_cast<int32_t>(take));
  return out;
}

namespace {

// First index at or after from where pattern matches text, both sides
// compared by their simple upper case; SIZE_MAX when there is none.
size_t FindNoCaseIn(const char16_t* text, size_t len, const char16_t* pattern, size_t plen,
                    size_t from) {
  // The subtraction cannot wrap, because from > len has been ruled out just before it.
  if (from > len || plen > len - from) return SIZE_MAX;
  const char16_t first = ToUpper(pattern[0]);
  for (size_t i = from; i + plen <= len; ++i) {
    // An empty pattern skips this test, and j = 1 then already satisfies j >= plen, so it matches
    // at from itself.
    if (plen && ToUpper(text[i]) != first) continue;
    size_t j = 1;
    while (j < plen && ToUpper(text[i + j]) == ToUpper(pattern[j])) ++j;
    if (j >= plen) return i;
  }
  return SIZE_MAX;
}

}  // namespace

int32_t CPlainString::FindNoCase(const char16_t* pattern, int32_t start) const {
  if (IsEmpty() || pattern == nullptr || start < 0) return -1;
  const size_t at = FindNoCaseIn(m_text, LengthOf(m_text), pattern, StrLen(pattern),
                                 static_cast<size_t>(start));
  return at == SIZE_MAX ? -1 : static_cast<int32_t>(at);
}

namespace {

// Writes into a buffer of fixed capacity and never beyond it.
class BoundedBuilder {
 public:
  // The capacity leaves out the terminator, for which ReplaceAll allocates one more character and
  // which it writes itself.
  BoundedBuilder(char16_t* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {}
  bool Append(const char16_t* text, size_t n) {
    // m_used never exceeds m_capacity, so the difference cannot wrap as the sum m_used + n might.
    if (n > m_capacity - m_used) return false;
    if (n) std::memcpy(m_buffer + m_used, text, n * sizeof(char16_t));
    m_used += n;
    return true;
  }
  size_t Used() const { return m_used; }

 private:
  char16_t* m_buffer;
  size_t m_capacity;
  size_t m_used = 0;
};

}  // namespace

bool CPlainString::ReplaceAll(const char16_t* find, const char16_t* replacement, bool ignoreCase,
                              int32_t start) {
  // An empty find must be turned away: FindNoCaseIn would match it at the same position again and
  // again, and the counting loop would not end.
  if (find == nullptr || find[0] == 0 || IsEmpty() || start < 0) return true;
  const size_t len = LengthOf(m_text);
  if (static_cast<size_t>(start) > len) return true;
  if (replacement == nullptr) replacement = u"";
  const size_t findLen = StrLen(find);
  const size_t replLen = StrLen(replacement);

  // One matcher serves both the counting and the building pass, so both see
  // the same occurrences.
  auto next = [&](size_t from) -> size_t {
    if (from > len) return SIZE_MAX;
    if (ignoreCase) return FindNoCaseIn(m_text, len, find, findLen, from);
    const char16_t* at = StrStr(m_text + from, find);
    return at ? static_cast<size_t>(at - m_text) : SIZE_MAX;
  };

  size_t matches = 0;
  for (size_t at = next(static_cast<size_t>(start)); at != SIZE_MAX; at = next(at + findLen))
    ++matches;
  if (matches == 0) return true;

  // New length in 64 bits, refused when it leaves the range of a holder.
  const uint64_t newLen64 = static_cast<uint64_t>(len) - static_cast<uint64_t>(matches) * findLen +
                            static_cast<uint64_t>(matches) * replLen;
  // With a length of 10 and 2 matches of 3 characters replaced by 5, the sum is 10 - 6 + 10 = 14.
  // It cannot go below 0, since matches do not overlap.
  if (newLen64 > kMaxLength) return false;
  const size_t newLen = static_cast<size_t>(newLen64);
  char16_t* buffer = AllocateChars(newLen);
  if (buffer == nullptr) return false;

  BoundedBuilder out(buffer, newLen);
  bool ok = out.Append(m_text, static_cast<size_t>(start));
  size_t from = static_cast<size_t>(start);
  for (size_t at = next(from); ok && at != SIZE_MAX; at = next(from)) {
    ok = out.Append(m_text + from, at - from) && out.Append(replacement, replLen);
    from = at + findLen;
  }
  // The final comparison confirms that the building pass filled exactly the length the counting
  // pass worked out.
  ok = ok && out.Append(m_text + from, len - from) && out.Used() == newLen;
  if (!ok) {
    std::free(buffer);
    return false;
  }
  buffer[newLen] = 0;
  // Attached last, because the matcher, find and replacement may read the old buffer up to this
  // point.
  Attach(buffer);
  return true;
}

bool CPlainString::ReplaceRange(int32_t start, int32_t count, const char16_t* text) {
  if (IsEmpty() || start < 0) return true;
  const size_t len = LengthOf(m_text);
  if (static_cast<size_t>(start) > len) return true;
  const size_t head = static_cast<size_t>(start);
  // For "abcdef" with start 2, count 3 and text "XY", head is 2, cut 3 and tail 1, which gives
  // "abXYf". A negative count cuts nothing and so inserts.
  const size_t cut = count < 0 ? 0 : std::min(static_cast<size_t>(count), len - head);
  const size_t insLen = LengthOf(text);
  const size_t tail = len - head - cut;
  const uint64_t newLen64 = static_cast<uint64_t>(head) + insLen + tail;
  if (newLen64 > kMaxLength) return false;
  const size_t newLen = static_cast<size_t>(newLen64);
  // Built in a fresh buffer: text may lie inside the current one.
  char16_t* buffer = AllocateChars(newLen);
  if (buffer == nullptr) return false;
  std::memcpy(buffer, m_text, head * sizeof(char16_t));
  if (insLen) std::memcpy(buffer + head, text, insLen * sizeof(char16_t));
  std::memcpy(buffer + head + insLen, m_text + head + cut, tail * sizeof(char16_t));
  buffer[newLen] = 0;
  Attach(buffer);
  return true;
}

int32_t CPlainString::LocateField(int32_t k, const char16_t* separator,
                                  const char16_t** fieldStart, int32_t* fieldLength) const {
  if (IsEmpty() || k < 0) return 0;
  // Without a separator the whole text is field 0 and no other field exists.
  const bool noSeparator = separator == nullptr || separator[0] == 0;
  const size_t sepLen = LengthOf(separator);
  const char16_t* begin = m_text;
  for (int32_t i = 0; i < k; ++i) {
    const char16_t* at = noSeparator ? nullptr : StrStr(begin, separator);
    if (at == nullptr) return 0;
    // Adjacent separators enclose an empty field: in "a,,b" field 1 begins at index 2 and has
    // length 0.
    begin = at + sepLen;
  }
  const char16_t* end = noSeparator ? nullptr : StrStr(begin, separator);
  const size_t n = end ? static_cast<size_t>(end - begin) : StrLen(begin);
  // Points into this holder's buffer, so it holds only until that buffer is changed or freed.
  if (fieldStart) *fieldStart = begin;
  if (fieldLength) *fieldLength = static_cast<int32_t>(n);
  return 1;
}

int32_t CPlainString::Field(int32_t k, const char16_t* separator, CPlainString& out) const {
  const char16_t* begin = nullptr;
  int32_t n = 0;
  if (!LocateField(k, separator, &begin, &n)) return 0;
  // out may be this holder, because SetN copies the field before it frees the buffer begin points
  // into.
  out.SetN(begin, n);
  return 1;
}

bool CPlainString::Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  bool ok = FormatV(format, args);
  va_end(args);
  return ok;
}

bool CPlainString::FormatV(const char16_t* format, va_list args) {
  FormatAllocV(*this, format, args);
  return m_text != nullptr;
}

int32_t CPlainString::CountOccurrences(const char16_t* pattern) const {
  if (IsEmpty() || pattern == nullptr || pattern[0] == 0) return 0;
  const size_t plen = StrLen(pattern);
  int32_t count = 0;
  // Each search resumes behind the last match, so "aa" is found once in "aaa" and twice in "aaaa".
  for (const char16_t* at = StrStr(m_text, pattern); at; at = StrStr(at + plen, pattern)) ++count;
  return count;
}

int32_t CPlainString::Tokenize(const char16_t* delimiters, int32_t k, CPlainString& out) const {
  if (k < 0) {
    out.Free();
    return 1;
  }
  if (IsEmpty()) return 0;
  // Splitting in the manner of strtok writes zeros into the text, so it is done on a copy.
  CPlainString copy(*this);
  if (copy.m_text == nullptr) return 0;
  if (delimiters == nullptr) delimiters = u"";
  char16_t* state = nullptr;
  char16_t* token = StrTok(copy.m_text, delimiters, &state);
  for (int32_t i = 0; token && i < k; ++i) token = StrTok(nullptr, delimiters, &state);
  if (token == nullptr) return 0;
  // The token lies in the copy, so out may be this holder.
  out.Set(token);
  return 1;
}

}  // namespace vl
