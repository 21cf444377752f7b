// The host's string service (host service 12): current character set and code
// page, string comparison, case mapping and locale mapping.
#pragma once
#include <cstdint>

namespace vl::hostabi {

struct IHostStringManager {
  virtual uint32_t Version() = 0;                                   // slot 0
  virtual void Reserved1() = 0;                                     // slot 1
  // slot 2: the current Windows character set (127 counts as 0 where callers say so).
  virtual int32_t CurrentCharset() = 0;
  // slot 3: the current code page; callers pass two zero arguments.
  virtual uint32_t CurrentCodePage(intptr_t a, intptr_t b) = 0;
  virtual void Reserved4() = 0;                                     // slot 4
  virtual void Reserved5() = 0;                                     // slot 5
  virtual void Reserved6() = 0;                                     // slot 6
  // slot 7: compares two texts (counts -1: up to the terminator) under a
  // locale and options (bit 0 ignore case, bit 1 ignore accents);
  // answers <0, 0 or >0.
  virtual int32_t Compare(uint32_t locale, uint32_t options, const char16_t* a, int32_t na,
                          const char16_t* b, int32_t nb) = 0;
  virtual void Reserved8() = 0;                                     // slot 8
  virtual void Reserved9() = 0;                                     // slot 9
  virtual void Reserved10() = 0;                                    // slot 10
  // slot 11: case mapping of count characters into dst (capacity in
  // characters); mode 1 upper case, 0x100 lower case. Answers the characters written.
  virtual int32_t MapCase(uint32_t mode, char16_t* dst, int32_t dstSize, const char16_t* src,
                          int32_t count) = 0;
  virtual void Reserved12() = 0;                                    // slot 12
  // slot 13: locale mapping; with mode 1 characters that differ only by case
  // map alike, with mode 3 letters also lose their accents.
  virtual int32_t MapLocale(uint32_t locale, uint32_t mode, char16_t* dst, int32_t dstSize,
                            const char16_t* src, int32_t count) = 0;
};

}  // namespace vl::hostabi
