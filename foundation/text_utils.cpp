/*
 * Changes and searches zero-terminated text, with case and locale mapping done one character at a
 * time. Because each character maps to exactly one, the case functions can work in place, and a
 * position found in mapped text is also the position in the original. The host's string service is
 * asked for on each call and not kept, so the platform mapping serves until the service is there.
 */
#include "foundation/text_utils.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/host_services.h"
#include "platform/utf16.h"

namespace vl {

namespace {

constexpr uint32_t kMapUpper = 1;
constexpr uint32_t kMapLower = 0x100;
constexpr uint32_t kCompareLocale = 0x40C;
// Has the same value as kMapUpper but goes to MapLocale, not MapCase, so the two are not
// interchangeable.
constexpr uint32_t kMapIgnoreCase = 1;

// One character through the host's case mapping; the platform's simple
// mapping stands in before the host's string service is there.
char16_t MapCaseOf(hostabi::IHostStringManager* service, uint32_t mode, char16_t c) {
  if (service == nullptr) return mode == kMapUpper ? ToUpper(c) : ToLower(c);
  char16_t out[2] = {c, 0};
  // An answer below 1 means nothing was mapped, and the character stays as it is.
  if (service->MapCase(mode, out, 2, &c, 1) < 1) return c;
  return out[0];
}

// One character through the host's locale mapping (0x40C, characters that
// differ only by case map alike).
char16_t MapLocaleOf(hostabi::IHostStringManager* service, char16_t c) {
  if (service == nullptr) return ToUpper(c);
  char16_t out[2] = {c, 0};
  if (service->MapLocale(kCompareLocale, kMapIgnoreCase, out, 2, &c, 1) < 1) return c;
  return out[0];
}

void MapEach(char16_t* text, uint32_t mode) {
  if (text == nullptr) return;
  hostabi::IHostStringManager* service = HostStringManager();
  for (; *text; ++text) *text = MapCaseOf(service, mode, *text);
}

}  // namespace

void ToUpperW(char16_t* text) { MapEach(text, kMapUpper); }

void ToLowerW(char16_t* text) { MapEach(text, kMapLower); }

void ToUpperNameW(char16_t* text) {
  if (text == nullptr) return;
  char16_t* p = text;
  for (; *p != 0 && *p < 0x80; ++p) {
    if (*p >= u'a' && *p <= u'z') *p = static_cast<char16_t>(*p - (u'a' - u'A'));
  }
  // The rest of a name with other characters goes through the host.
  if (*p != 0) MapEach(p, kMapUpper);
}

void TrimRightW(char16_t* text) {
  if (text == nullptr) return;
  size_t end = StrLen(text);
  while (end > 0 && IsSpace(text[end - 1])) --end;
  // Written even when nothing was trimmed, so the text must be writable. A text of white space
  // only ends up empty.
  text[end] = 0;
}

void TrimLeftW(char16_t* text) {
  if (text == nullptr) return;
  size_t begin = 0;
  while (text[begin] != 0 && IsSpace(text[begin])) ++begin;
  if (begin == 0) return;
  const size_t rest = StrLen(text + begin);
  // The two ranges overlap, hence memmove; the 1 added carries the terminator along.
  std::memmove(text, text + begin, (rest + 1) * sizeof(char16_t));
}

void StripCharW(char16_t* text, char16_t c) {
  if (text == nullptr || c == 0) return;
  // With c = '-', "--a-b--" is first cut to end 5, then begin becomes 2 and 5 - 2 + 1 = 4
  // characters move: "a-b" and its terminator. A dash inside the text stays.
  size_t end = StrLen(text);
  while (end > 0 && text[end - 1] == c) --end;
  text[end] = 0;
  size_t begin = 0;
  while (begin < end && text[begin] == c) ++begin;
  if (begin) std::memmove(text, text + begin, (end - begin + 1) * sizeof(char16_t));
}

int32_t CopyBounded(char16_t* destination, const char16_t* source, int32_t count,
                    int32_t capacity) {
  if (destination == nullptr || capacity <= 0) return 0;
  size_t limit = static_cast<size_t>(capacity) - 1;
  // The sign is tested before the cast, since -1 as size_t would be huge. Capacity 8 with count -1
  // gives limit 7, with count 3 it gives 3.
  if (count >= 0 && static_cast<size_t>(count) < limit) limit = static_cast<size_t>(count);
  size_t n = 0;
  if (source != nullptr)
    while (n < limit && source[n] != 0) ++n;
  // memmove allows source to lie inside destination. A null source leaves n at 0 and gives an
  // empty string.
  if (n) std::memmove(destination, source, n * sizeof(char16_t));
  destination[n] = 0;
  return static_cast<int32_t>(n);
}

const char16_t* FindInWide(const char16_t* haystack, const char16_t* needle) {
  if (haystack == nullptr || needle == nullptr) return nullptr;
  const size_t hayLen = StrLen(haystack);
  const size_t needleLen = StrLen(needle);
  if (needleLen > hayLen) return nullptr;
  if (needleLen == 0) return haystack;
  hostabi::IHostStringManager* service = HostStringManager();
  // Each character is mapped once; the search then compares mapped forms.
  std::u16string hay(hayLen, u'\0');
  std::u16string pat(needleLen, u'\0');
  for (size_t i = 0; i < hayLen; ++i) hay[i] = MapLocaleOf(service, haystack[i]);
  for (size_t i = 0; i < needleLen; ++i) pat[i] = MapLocaleOf(service, needle[i]);
  const size_t at = hay.find(pat);
  return at == std::u16string::npos ? nullptr : haystack + at;
}

const char16_t* FindInWideFrom(const char16_t* haystack, int32_t length, const char16_t* needle) {
  if (needle == nullptr || needle[0] == 0) return haystack;
  if (haystack == nullptr) return nullptr;
  // A length of 0 or more is taken as given, so that many characters must be readable.
  const size_t hayLen = length < 0 ? StrLen(haystack) : static_cast<size_t>(length);
  const size_t needleLen = StrLen(needle);
  if (needleLen > hayLen) return nullptr;
  // Written as a sum because these are unsigned: lengths 5 and 3 try i = 0, 1 and 2.
  for (size_t i = 0; i + needleLen <= hayLen; ++i) {
    if (haystack[i] == needle[0] &&
        std::memcmp(haystack + i, needle, needleLen * sizeof(char16_t)) == 0)
      return haystack + i;
  }
  return nullptr;
}

const char16_t* FindNoCaseW(const char16_t* haystack, const char16_t* needle) {
  if (haystack == nullptr) return nullptr;
  if (needle == nullptr || needle[0] == 0) return haystack;
  const size_t hayLen = StrLen(haystack);
  const size_t needleLen = StrLen(needle);
  // The bound keeps each compare inside haystack; a needle longer than the text runs no round and
  // gives null.
  for (size_t i = 0; i + needleLen <= hayLen; ++i)
    if (StrNICmp(haystack + i, needle, needleLen) == 0) return haystack + i;
  return nullptr;
}

char* StrDupA(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text);
  char* copy = static_cast<char*>(std::malloc(n + 1));
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}

}  // namespace vl
