// Converts arbitrary bytes between a code page and UTF-16 in both
// directions. The first byte picks the code page, the second the flags and
// the third the destination capacity (0, too small, exact or roomy); the rest
// is the text (read as UTF-16 units, two bytes each, towards UTF-16's other
// side).
//
// Beyond not crashing or writing outside the destination (every buffer has
// exactly the capacity passed): counting and converting answer the same
// length; a destination one unit too small fails with
// ERROR_INSUFFICIENT_BUFFER; a zero-terminated source answers one more than
// the same text with its length given; single-byte pages give one unit per
// byte and take every byte back unchanged; UTF-8 text decoded and encoded
// again decodes to the same UTF-16. The allocating helpers over them answer
// the same text, terminated behind its count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/code_pages.h"
#include "platform/codepage.h"
#include "platform/last_error.h"

namespace {

const vl::UINT kCodePages[] = {
    vl::CP_ACP, vl::CP_OEMCP, vl::CP_MACCP, vl::CP_THREAD_ACP, vl::CP_SYMBOL, vl::CP_UTF7, vl::CP_UTF8,
    437,  850,   852,   866,   874,   932,   936,   949,   950,   1250,  1251,  1252,  1253,  1254,
    1255, 1256,  1257,  1258,  10000, 20127, 20866, 20932, 21866, 28591, 28592, 28593, 28594, 28595,
    28596, 28597, 28598, 28599, 28603, 28605, 51932, 51949, 54936, 12345, 65535};
constexpr size_t kPageCount = sizeof(kCodePages) / sizeof(kCodePages[0]);

const vl::DWORD kMbFlags[] = {0,
                              vl::MB_PRECOMPOSED,
                              vl::MB_COMPOSITE,
                              vl::MB_USEGLYPHCHARS,
                              vl::MB_ERR_INVALID_CHARS,
                              vl::MB_PRECOMPOSED | vl::MB_ERR_INVALID_CHARS,
                              vl::MB_COMPOSITE | vl::MB_ERR_INVALID_CHARS,
                              vl::MB_PRECOMPOSED | vl::MB_COMPOSITE,
                              0x100};
const vl::DWORD kWcFlags[] = {0,
                              vl::WC_COMPOSITECHECK,
                              vl::WC_NO_BEST_FIT_CHARS,
                              vl::WC_DEFAULTCHAR,
                              vl::WC_ERR_INVALID_CHARS,
                              vl::WC_DISCARDNS | vl::WC_COMPOSITECHECK,
                              vl::WC_SEPCHARS,
                              0x8000};

[[noreturn]] void Fail() { std::abort(); }

// A buffer of exactly n elements on the heap, so that a write past it is
// caught; null for n == 0 unless a destination is wanted anyway.
template <typename T>
std::unique_ptr<T[]> Buffer(int32_t n) {
  return std::unique_ptr<T[]>(new T[static_cast<size_t>(n > 0 ? n : 1)]);
}

// The capacity a selector byte asks for, given the needed length.
int32_t CapacityFor(uint8_t selector, int32_t needed) {
  switch (selector & 3) {
    case 0: return 0;
    case 1: return needed > 0 ? needed - 1 - (selector >> 2) % (needed > 1 ? needed : 1) : 0;
    case 2: return needed;
    default: return needed + 1 + (selector >> 2);
  }
}

// What a conversion into a destination of `cap` answered (`got`, with the
// last error it set) against the `needed` length that counting answered:
// nothing for nothing; without a destination, the count; one too small
// fails with ERROR_INSUFFICIENT_BUFFER; one large enough takes it all.
void CheckAnswer(int32_t needed, int32_t cap, int32_t got) {
  if (needed == 0) {
    if (got != 0) Fail();
    return;
  }
  if (cap == 0) {
    if (got != needed) Fail();
  } else if (cap < needed) {
    if (got != 0 || vl::GetLastError() != vl::ERROR_INSUFFICIENT_BUFFER) Fail();
  } else if (got != needed) {
    Fail();
  }
}

void CheckToWide(vl::UINT cp, vl::DWORD flags, const char* src, int32_t len, uint8_t selector) {
  const int32_t needed = vl::MultiByteToWideChar(cp, flags, src, len, nullptr, 0);
  if (needed < 0) Fail();
  const int32_t cap = CapacityFor(selector, needed);
  auto dst = Buffer<char16_t>(cap);
  vl::SetLastError(0);
  const int32_t got = vl::MultiByteToWideChar(cp, flags, src, len, cap > 0 ? dst.get() : nullptr, cap);
  CheckAnswer(needed, cap, got);
}

void CheckToBytes(vl::UINT cp, vl::DWORD flags, const char16_t* src, int32_t len, uint8_t selector) {
  const int32_t needed = vl::WideCharToMultiByte(cp, flags, src, len, nullptr, 0, nullptr, nullptr);
  if (needed < 0) Fail();
  const int32_t cap = CapacityFor(selector, needed);
  auto dst = Buffer<char>(cap);
  vl::SetLastError(0);
  const int32_t got =
      vl::WideCharToMultiByte(cp, flags, src, len, cap > 0 ? dst.get() : nullptr, cap, nullptr, nullptr);
  CheckAnswer(needed, cap, got);
}

// A zero-terminated source converts its terminator too: the output ends
// with a zero unit. On a single-byte page that is one unit more than the
// text with its length given (elsewhere a sequence cut by the end of the
// text may read differently when a terminator follows it).
void CheckTerminated(vl::UINT cp, vl::DWORD flags, const char* text, size_t size) {
  const size_t n = strnlen(text, size);
  std::vector<char> z(text, text + n);
  z.push_back(0);
  const int32_t whole = vl::MultiByteToWideChar(cp, flags, z.data(), -1, nullptr, 0);
  if (whole > 0) {
    auto out = Buffer<char16_t>(whole);
    if (vl::MultiByteToWideChar(cp, flags, z.data(), -1, out.get(), whole) != whole) Fail();
    if (out[static_cast<size_t>(whole - 1)] != 0) Fail();
  }
  if (n == 0 || vl::MaxCharSize(cp) != 1 || (flags & vl::MB_COMPOSITE)) return;
  const int32_t counted = vl::MultiByteToWideChar(cp, flags, z.data(), static_cast<int32_t>(n), nullptr, 0);
  if (counted == 0) return;  // rejected page, flags or text
  if (whole != counted + 1) Fail();
}

// Single-byte pages: every byte is one unit and comes back as it was.
void CheckSingleByteRoundTrip(vl::UINT cp, const char* text, int32_t len) {
  if (vl::MaxCharSize(cp) != 1) return;
  auto wide = Buffer<char16_t>(len);
  if (vl::MultiByteToWideChar(cp, 0, text, len, wide.get(), len) != len) Fail();
  auto back = Buffer<char>(len);
  vl::BOOL usedDefault = 0;
  if (vl::WideCharToMultiByte(cp, 0, wide.get(), len, back.get(), len, "\x01", &usedDefault) != len) Fail();
  if (usedDefault || std::memcmp(back.get(), text, static_cast<size_t>(len)) != 0) Fail();
}

// UTF-8: decoding, encoding and decoding again gives the first decoding.
void CheckUtf8RoundTrip(const char* text, int32_t len) {
  const int32_t n = vl::MultiByteToWideChar(vl::CP_UTF8, 0, text, len, nullptr, 0);
  if (n <= 0) Fail();
  auto wide = Buffer<char16_t>(n);
  if (vl::MultiByteToWideChar(vl::CP_UTF8, 0, text, len, wide.get(), n) != n) Fail();
  const int32_t m = vl::WideCharToMultiByte(vl::CP_UTF8, 0, wide.get(), n, nullptr, 0, nullptr, nullptr);
  if (m <= 0) Fail();
  auto bytes = Buffer<char>(m);
  if (vl::WideCharToMultiByte(vl::CP_UTF8, 0, wide.get(), n, bytes.get(), m, nullptr, nullptr) != m) Fail();
  const int32_t n2 = vl::MultiByteToWideChar(vl::CP_UTF8, vl::MB_ERR_INVALID_CHARS, bytes.get(), m, nullptr, 0);
  if (n2 != n) Fail();
  auto again = Buffer<char16_t>(n2);
  if (vl::MultiByteToWideChar(vl::CP_UTF8, 0, bytes.get(), m, again.get(), n2) != n2) Fail();
  if (std::memcmp(again.get(), wide.get(), static_cast<size_t>(n) * sizeof(char16_t)) != 0) Fail();
}

// UTF-16 encoded to a single-byte page: one byte per unit; each byte either
// decodes to its unit or is the default character that was reported.
void CheckSingleByteEncode(vl::UINT cp, const char16_t* wide, int32_t len) {
  if (vl::MaxCharSize(cp) != 1) return;
  auto bytes = Buffer<char>(len);
  vl::BOOL usedDefault = 0;
  if (vl::WideCharToMultiByte(cp, 0, wide, len, bytes.get(), len, "?", &usedDefault) != len) Fail();
  auto back = Buffer<char16_t>(len);
  if (vl::MultiByteToWideChar(cp, 0, bytes.get(), len, back.get(), len) != len) Fail();
  bool defaulted = false;
  for (int32_t i = 0; i < len; ++i) {
    if (back[static_cast<size_t>(i)] == wide[i]) continue;
    if (bytes[static_cast<size_t>(i)] != '?') Fail();
    defaulted = true;
  }
  if (defaulted && !usedDefault) Fail();
}

// The allocating forms: the same text as the two-call form, with a
// terminator behind the count; a conversion to another page of what was
// read is terminated too, and one to the same page is a copy.
void CheckAllocating(vl::UINT cp, vl::UINT target, const char* text, int32_t len) {
  char16_t* wide = nullptr;
  int32_t wideCount = -1;
  const int32_t direct = vl::MultiByteToWideChar(cp, 0, text, len, nullptr, 0);
  if (vl::MultiByteToWideAlloc(cp, 0, text, len, &wide, &wideCount)) {
    if (!wide || wideCount != direct || wide[wideCount] != 0) Fail();
    auto expected = Buffer<char16_t>(direct);
    if (vl::MultiByteToWideChar(cp, 0, text, len, expected.get(), direct) != direct) Fail();
    if (std::memcmp(expected.get(), wide, static_cast<size_t>(direct) * sizeof(char16_t)) != 0) Fail();
    char* bytes = nullptr;
    int32_t byteCount = -1;
    if (vl::WideToMultiByteAlloc(target, wide, wideCount, &bytes, &byteCount)) {
      if (!bytes || byteCount <= 0 || bytes[byteCount] != 0) Fail();
      std::free(bytes);
    } else if (bytes || byteCount != 0) {
      Fail();
    }
    std::free(wide);
  } else if (wide || wideCount != 0 || direct != 0) {
    Fail();
  }
  char* converted = nullptr;
  int32_t convertedCount = -1;
  if (vl::ConvertCodePageAlloc(cp, text, len, &converted, &convertedCount, target)) {
    if (!converted || convertedCount < 0 || converted[convertedCount] != 0) Fail();
    if (cp == target &&
        (convertedCount != len || std::memcmp(converted, text, static_cast<size_t>(len)) != 0))
      Fail();
    std::free(converted);
  } else if (converted || convertedCount != 0) {
    Fail();
  }
  // One byte at a time.
  for (int32_t i = 0; i < len && i < 16; ++i) (void)vl::WideCharOfByte(static_cast<uint8_t>(text[i]), cp, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > (1u << 16)) return 0;
  const vl::UINT cp = kCodePages[data[0] % kPageCount];
  const uint8_t flagSelector = data[1];
  const uint8_t capSelector = data[2];
  data += 3;
  size -= 3;

  // Bytes towards UTF-16, in a buffer of their exact size.
  std::vector<char> bytes(data, data + size);
  const auto len = static_cast<int32_t>(size);
  const vl::DWORD mbFlags = kMbFlags[flagSelector % (sizeof(kMbFlags) / sizeof(kMbFlags[0]))];
  if (len > 0) {
    CheckToWide(cp, mbFlags, bytes.data(), len, capSelector);
    CheckTerminated(cp, mbFlags, bytes.data(), size);
    CheckSingleByteRoundTrip(cp, bytes.data(), len);
    if (cp == vl::CP_UTF8) CheckUtf8RoundTrip(bytes.data(), len);
    CheckAllocating(cp, kCodePages[capSelector % kPageCount], bytes.data(), len);
  }

  // The same bytes as UTF-16 units towards the code page.
  std::vector<char16_t> wide(size / 2);
  if (!wide.empty()) std::memcpy(wide.data(), data, wide.size() * sizeof(char16_t));
  const auto units = static_cast<int32_t>(wide.size());
  const vl::DWORD wcFlags = kWcFlags[(flagSelector >> 4) % (sizeof(kWcFlags) / sizeof(kWcFlags[0]))];
  if (units > 0) {
    CheckToBytes(cp, wcFlags, wide.data(), units, capSelector);
    CheckSingleByteEncode(cp, wide.data(), units);
  }
  return 0;
}
