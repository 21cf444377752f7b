// In-place and searching helpers on zero-terminated UTF-16 and byte strings.
// White space follows the Windows rule (U+00A0 counts). Case and locale
// mapping go through the host's string service.
#pragma once
#include <cstdint>

namespace vl {

// Each character replaced by the host string service's upper / lower case mapping.
void ToUpperW(char16_t* text);
void ToLowerW(char16_t* text);
// A name (of a tag or an attribute) upper-cased as ToUpperW does it; a name
// of ASCII characters only, as nearly all are, without asking the host.
void ToUpperNameW(char16_t* text);

// Removes trailing / leading white space in place (null is allowed).
void TrimRightW(char16_t* text);
void TrimLeftW(char16_t* text);
// Removes c at the right end, then at the left end.
void StripCharW(char16_t* text, char16_t c);

// Copies min(count, length of source, capacity - 1) characters and a
// terminator (count -1: the whole source); capacity 0 copies nothing.
// Answers the number of characters copied.
int32_t CopyBounded(char16_t* destination, const char16_t* source, int32_t count,
                    int32_t capacity);

// First position where needle matches with characters compared after the
// host's locale mapping (characters differing only by case match); null
// when nothing matches.
const char16_t* FindInWide(const char16_t* haystack, const char16_t* needle);
// Exact search within the first length characters of haystack (zeros inside
// that range are ordinary characters). A null or empty needle gives haystack.
const char16_t* FindInWideFrom(const char16_t* haystack, int32_t length, const char16_t* needle);
// First match ignoring case (the platform's case-insensitive compare over
// the needle's length); an empty needle gives haystack.
const char16_t* FindNoCaseW(const char16_t* haystack, const char16_t* needle);

inline char16_t* FindInWide(char16_t* haystack, const char16_t* needle) {
  return const_cast<char16_t*>(FindInWide(static_cast<const char16_t*>(haystack), needle));
}
inline char16_t* FindInWideFrom(char16_t* haystack, int32_t length, const char16_t* needle) {
  return const_cast<char16_t*>(
      FindInWideFrom(static_cast<const char16_t*>(haystack), length, needle));
}
inline char16_t* FindNoCaseW(char16_t* haystack, const char16_t* needle) {
  return const_cast<char16_t*>(FindNoCaseW(static_cast<const char16_t*>(haystack), needle));
}

// malloc'd copy (free() it); null for a null text or when memory ran out.
char* StrDupA(const char* text);

}  // namespace vl
