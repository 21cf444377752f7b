/*
 * Compares and maps UTF-16 text through ICU. A comparison uses a collator chosen by locale and
 * options, which is opened on first use and cached until the service is destroyed; Reset leaves
 * that cache alone. Both mapping calls run through one loop that hands each code point to a small
 * function, so they follow the same rules for sizes and terminators.
 */
#include "hoststub/services/stub_string_service.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "hoststub/services/stub_trap.h"

namespace vl::hoststub {
namespace {

constexpr const char* kName = "IHostStringManager";

bool IsTurkic(uint32_t locale) {
  // The low ten bits of a locale number are the language and the bits above tell its variants
  // apart: 0x41F & 0x3FF gives 0x1F.
  uint32_t language = locale & 0x3FF;
  return language == 0x1F || language == 0x2C;  // Turkish, Azeri
}

// The character with its accents removed when it decomposes into one base
// character followed by combining marks; else the character itself.
UChar32 WithoutAccents(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  if (U_FAILURE(status)) return c;
  UChar decomposed[32];
  int32_t n = unorm2_getDecomposition(nfd, c, decomposed, 32, &status);
  // A negative length means that the character has no decomposition; one too long for the buffer
  // shows up as a failed status.
  if (U_FAILURE(status) || n <= 0) return c;
  UChar32 base = U_SENTINEL;
  // U+00E9 decomposes into e and U+0301, so e is the answer. U+AC00 decomposes into two Hangul
  // letters, neither of them a mark, and comes back whole.
  for (int32_t i = 0; i < n;) {
    UChar32 part;
    U16_NEXT(decomposed, i, n, part);
    if (u_charType(part) == U_NON_SPACING_MARK) continue;
    if (base != U_SENTINEL) return c;  // more than one base character: keep it whole
    base = part;
  }
  // A character made of marks alone, such as U+0344, leaves no base and is kept.
  return base == U_SENTINEL ? c : base;
}

// Maps count units of src code point by code point into dst. count < 0
// takes the text up to its terminator, terminator included. With no
// destination (or size 0) answers the size needed; answers 0 when the
// destination is too small.
template <typename Map>
int32_t MapText(char16_t* dst, int32_t dstSize, const char16_t* src, int32_t count, Map map) {
  if (src == nullptr) return 0;
  // For "ab" this gives 3, so the zero is mapped and counted like any other unit. With an explicit
  // count no terminator is added.
  if (count < 0) count = u_strlen(src) + 1;
  bool measure = dst == nullptr || dstSize <= 0;
  int32_t out = 0;
  for (int32_t i = 0; i < count;) {
    UChar32 c;
    U16_NEXT(src, i, count, c);
    UChar32 mapped = map(c);
    // The width is that of the mapped character, since a mapping may lead to a character with a
    // different number of units.
    int32_t width = U16_LENGTH(mapped);
    if (!measure) {
      // The units written so far stay in dst when this answers 0.
      if (out + width > dstSize) return 0;
      U16_APPEND_UNSAFE(dst, out, mapped);
    } else {
      out += width;
    }
  }
  return out;
}

}  // namespace

StubStringService::~StubStringService() {
  for (auto& [key, collator] : collators_) ucol_close(collator);
}

void StubStringService::Reset() {
  charset_.store(kDefaultCharset);
  codePage_.store(kDefaultCodePage);
}

uint32_t StubStringService::Version() { return kVersion; }
int32_t StubStringService::CurrentCharset() { return charset_.load(); }
uint32_t StubStringService::CurrentCodePage(intptr_t, intptr_t) { return codePage_.load(); }

void StubStringService::Reserved1() { TrapUnusedSlot(kName, 1); }
void StubStringService::Reserved4() { TrapUnusedSlot(kName, 4); }
void StubStringService::Reserved5() { TrapUnusedSlot(kName, 5); }
void StubStringService::Reserved6() { TrapUnusedSlot(kName, 6); }
void StubStringService::Reserved8() { TrapUnusedSlot(kName, 8); }
void StubStringService::Reserved9() { TrapUnusedSlot(kName, 9); }
void StubStringService::Reserved10() { TrapUnusedSlot(kName, 10); }
void StubStringService::Reserved12() { TrapUnusedSlot(kName, 12); }

UCollator* StubStringService::CollatorFor(uint32_t locale, uint32_t options) {
  // Other option bits are dropped before the key is made, so they cannot lead to a second collator
  // with the same behaviour.
  options &= kIgnoreCase | kIgnoreAccents;
  // Held until the new collator is in the cache; otherwise two threads could both open one for the
  // same key, and the one not stored would never be closed.
  std::lock_guard lock(mutex_);
  auto key = std::make_pair(locale, options);
  if (auto it = collators_.find(key); it != collators_.end()) return it->second;

  char name[ULOC_FULLNAME_CAPACITY] = "";
  UErrorCode status = U_ZERO_ERROR;
  if (locale != 0) uloc_getLocaleForLCID(locale, name, sizeof name, &status);
  if (U_FAILURE(status)) name[0] = 0;
  // ICU calls do nothing when handed a failed status, so it is cleared before each new attempt.
  status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(name, &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    collator = ucol_open("", &status);
    if (U_FAILURE(status)) TrapMisuse(kName, "ICU has no root collator");
  }
  switch (options) {
    case kIgnoreCase:
      // Secondary strength still tells accents apart but not case: a equals A and differs from á.
      ucol_setStrength(collator, UCOL_SECONDARY);
      break;
    case kIgnoreAccents:
      ucol_setStrength(collator, UCOL_PRIMARY);
      // Primary strength drops accents and case together; the case level brings case back, so a
      // equals á but differs from A.
      ucol_setAttribute(collator, UCOL_CASE_LEVEL, UCOL_ON, &status);
      break;
    case kIgnoreCase | kIgnoreAccents:
      ucol_setStrength(collator, UCOL_PRIMARY);
      break;
    default:
      ucol_setStrength(collator, UCOL_TERTIARY);
      break;
  }
  collators_.emplace(key, collator);
  return collator;
}

int32_t StubStringService::Compare(uint32_t locale, uint32_t options, const char16_t* a,
                                   int32_t na, const char16_t* b, int32_t nb) {
  static const char16_t kEmpty[] = u"";
  if (a == nullptr) a = kEmpty, na = 0;
  if (b == nullptr) b = kEmpty, nb = 0;
  // ICU takes -1 as the mark for text that runs to its terminator; every negative length is turned
  // into that.
  if (na < 0) na = -1;
  if (nb < 0) nb = -1;
  switch (ucol_strcoll(CollatorFor(locale, options), a, na, b, nb)) {
    case UCOL_LESS:
      return -1;
    case UCOL_GREATER:
      return 1;
    default:
      return 0;
  }
}

int32_t StubStringService::MapCase(uint32_t mode, char16_t* dst, int32_t dstSize,
                                   const char16_t* src, int32_t count) {
  return MapText(dst, dstSize, src, count, [mode](UChar32 c) {
    // Upper case wins when both bits are set. These are one-to-one mappings, so ß stays ß and does
    // not become SS.
    if (mode & kUpperCase) return u_toupper(c);
    if (mode & kLowerCase) return u_tolower(c);
    return c;
  });
}

int32_t StubStringService::MapLocale(uint32_t locale, uint32_t mode, char16_t* dst,
                                     int32_t dstSize, const char16_t* src, int32_t count) {
  uint32_t foldOptions = IsTurkic(locale) ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT;
  return MapText(dst, dstSize, src, count, [mode, foldOptions](UChar32 c) {
    if (mode & kStripAccents) c = WithoutAccents(c);
    if (mode & kFoldCase) c = u_foldCase(c, foldOptions);
    return c;
  });
}

}  // namespace vl::hoststub
