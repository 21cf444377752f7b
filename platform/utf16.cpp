/*
 * Implements the string walks, character classes, case mapping and integer parsing on
 * zero-terminated UTF-16. Everything works on single code units: ASCII is decided by range checks,
 * and most questions above it go to ICU once surrogates are ruled out. The case-insensitive
 * comparisons rest on ToLower, the tokeniser on StrSpn and StrCSpn, and both integer parsers on
 * ParseSaturated. No function keeps state between calls; the tokeniser's position lives in the
 * caller's context.
 */
#include "platform/utf16.h"

#include <unicode/uchar.h>

namespace vl {

namespace {

// Stands in for a null argument, so the loops can read a terminator without testing the pointer
// again.
const char16_t kEmpty[1] = {0};

inline const char16_t* OrEmpty(const char16_t* s) { return s ? s : kEmpty; }

inline bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

size_t StrLen(const char16_t* s) {
  if (!s) return 0;
  const char16_t* p = s;
  while (*p) ++p;
  return static_cast<size_t>(p - s);
}

size_t StrNLen(const char16_t* s, size_t max) {
  if (!s) return 0;
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

int StrCmp(const char16_t* a, const char16_t* b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  while (*a && *a == *b) {
    ++a;
    ++b;
  }
  // Both units widen to int, so the difference cannot wrap: a against U+FFFF gives 97 - 65535 =
  // -65438.
  return static_cast<int>(*a) - static_cast<int>(*b);
}

int StrNCmp(const char16_t* a, const char16_t* b, size_t n) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<int>(a[i]) - static_cast<int>(b[i]);
    // Both units are equal here, so one zero means both strings end; going on would read past
    // them.
    if (!a[i]) break;
  }
  return 0;
}

int StrICmp(const char16_t* a, const char16_t* b) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (;; ++a, ++b) {
    const int ca = ToLower(*a);
    const int cb = ToLower(*b);
    // Equal units with ca = 0 mean both strings ended together, and the difference is then 0.
    if (ca != cb || !ca) return ca - cb;
  }
}

int StrNICmp(const char16_t* a, const char16_t* b, size_t n) {
  a = OrEmpty(a);
  b = OrEmpty(b);
  for (size_t i = 0; i < n; ++i) {
    const int ca = ToLower(a[i]);
    const int cb = ToLower(b[i]);
    if (ca != cb) return ca - cb;
    if (!ca) break;
  }
  return 0;
}

const char16_t* StrStr(const char16_t* haystack, const char16_t* needle) {
  if (!haystack) return nullptr;
  if (!needle || !*needle) return haystack;
  const char16_t first = *needle;
  for (const char16_t* p = haystack; *p; ++p) {
    if (*p != first) continue;
    // The first unit already matched. In the loop below needle[i] is not zero, so the end of the
    // haystack counts as a mismatch and is not passed.
    size_t i = 1;
    while (needle[i] && p[i] == needle[i]) ++i;
    if (!needle[i]) return p;
  }
  return nullptr;
}

char16_t* StrStr(char16_t* haystack, const char16_t* needle) {
  // The cast to const selects the other overload; without it this function would call itself.
  // Dropping const again is sound because the caller's pointer was writable.
  return const_cast<char16_t*>(StrStr(static_cast<const char16_t*>(haystack), needle));
}

const char16_t* StrChr(const char16_t* s, char16_t c) {
  if (!s) return nullptr;
  for (;; ++s) {
    // The match is tested before the end, which is what lets c = 0 find the terminator.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}

char16_t* StrChr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(StrChr(static_cast<const char16_t*>(s), c));
}

const char16_t* StrRChr(const char16_t* s, char16_t c) {
  if (!s) return nullptr;
  const char16_t* found = nullptr;
  for (;; ++s) {
    // Runs for the terminator too, before the return, so a search for 0 answers the end of the
    // string.
    if (*s == c) found = s;
    if (!*s) return found;
  }
}

char16_t* StrRChr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(StrRChr(static_cast<const char16_t*>(s), c));
}

namespace {
inline bool InSet(char16_t c, const char16_t* set) {
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}
}  // namespace

size_t StrSpn(const char16_t* s, const char16_t* set) {
  s = OrEmpty(s);
  set = OrEmpty(set);
  size_t n = 0;
  while (s[n] && InSet(s[n], set)) ++n;
  return n;
}

size_t StrCSpn(const char16_t* s, const char16_t* set) {
  s = OrEmpty(s);
  set = OrEmpty(set);
  size_t n = 0;
  while (s[n] && !InSet(s[n], set)) ++n;
  return n;
}

char16_t* StrTok(char16_t* s, const char16_t* delimiters, char16_t** context) {
  if (!context) return nullptr;
  // A non-null s starts a new text and ignores whatever the context held.
  char16_t* p = s ? s : *context;
  if (!p) return nullptr;
  // Skips the whole run of delimiters, so ";;alpha;beta" starts its token at index 2; the
  // delimiter at index 7 becomes 0 and the context moves to index 8.
  p += StrSpn(p, delimiters);
  if (!*p) {
    *context = p;
    return nullptr;
  }
  char16_t* end = p + StrCSpn(p, delimiters);
  // A token that ends at the terminator leaves the context on it and not one past it, so the next
  // call reads a valid unit and answers null.
  if (*end) {
    *end = 0;
    *context = end + 1;
  } else {
    *context = end;
  }
  return p;
}

bool IsSpace(char16_t c) {
  if (c < 0x80) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  switch (c) {
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsDigit(char16_t c) {
  if (c < 0x80) return IsAsciiDigit(c);
  // The surrogate test comes first because ICU expects a whole code point, and half a pair is not
  // one.
  return !IsSurrogate(c) && u_isdigit(c);
}

bool IsXDigit(char16_t c) {
  return IsAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool IsAlpha(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return !IsSurrogate(c) && u_isalpha(c);
}

bool IsAlnum(char16_t c) { return IsAlpha(c) || IsDigit(c); }

bool IsUpper(char16_t c) {
  if (c < 0x80) return c >= u'A' && c <= u'Z';
  return !IsSurrogate(c) && u_isupper(c);
}

bool IsLower(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z';
  return !IsSurrogate(c) && u_islower(c);
}

char16_t ToUpper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
  if (IsSurrogate(c)) return c;
  const UChar32 m = u_toupper(c);
  // A mapping outside the BMP would be cut by the cast to one unit, so the unit is kept as it was.
  return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

char16_t ToLower(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 0x20) : c;
  if (IsSurrogate(c)) return c;
  const UChar32 m = u_tolower(c);
  return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

namespace {

// Value of a decimal digit of any script, or -1.
inline int DigitValue(char16_t c) {
  if (IsAsciiDigit(c)) return c - u'0';
  // ASCII digits were answered above, so any other unit below 0x80, the terminator included, gives
  // -1 and ends the parse loop.
  if (c < 0x80 || IsSurrogate(c) || !u_isdigit(c)) return -1;
  return u_charDigitValue(c);
}

// Parses to a value held within lo and hi, where lo must be -hi - 1 as for the two's complement
// types passed in.
int64_t ParseSaturated(const char16_t* s, int64_t lo, int64_t hi) {
  s = OrEmpty(s);
  while (IsSpace(*s)) ++s;
  bool negative = false;
  if (*s == u'-' || *s == u'+') {
    negative = *s == u'-';
    ++s;
  }
  // Accumulate as a negative number so that the lowest value fits.
  int64_t value = 0;
  bool saturated = false;
  for (int d; (d = DigitValue(*s)) >= 0; ++s) {
    // The remaining digits are passed over without changing the value, which can then no longer
    // overflow.
    if (saturated) continue;
    // Tests whether value * 10 - d would fall below lo without computing it. For 32 bits and value
    // -214748364, d = 8 gives the limit -214748364 and passes, while d = 9 gives -214748363 and
    // saturates.
    if (value < (lo + d) / 10) {
      saturated = true;
      continue;
    }
    value = value * 10 - d;
  }
  if (saturated) return negative ? lo : hi;
  if (negative) return value;
  // The value may be lo, whose negation does not fit: "2147483648" is held as -2147483648, which
  // is below -hi, so hi is answered.
  return value < -hi ? hi : -value;
}

}  // namespace

// The narrowing loses nothing, because the parsed value already lies within the 32-bit limits.
int32_t WToI(const char16_t* s) { return static_cast<int32_t>(ParseSaturated(s, INT32_MIN, INT32_MAX)); }

int64_t WToI64(const char16_t* s) { return ParseSaturated(s, INT64_MIN, INT64_MAX); }

}  // namespace vl
