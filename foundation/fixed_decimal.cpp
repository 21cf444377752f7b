#include "foundation/fixed_decimal.h"

#include <cmath>
#include <cstring>

namespace vl {
namespace {

__extension__ using Int128 = __int128;
__extension__ using UInt128 = unsigned __int128;

constexpr int kFractionDigits = 6;
constexpr uint64_t kMillion = 1000000;
constexpr UInt128 kMagnitudeLimit = static_cast<UInt128>(1) << 79;  // first magnitude that does not fit

bool IsDecimalDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The 80-bit integer, sign-extended.
Int128 Load(const CFixedDecimal& n) {
  UInt128 u = 0;
  for (int i = CFixedDecimal::kWordCount - 1; i >= 0; --i) u = (u << 16) | n.words[i];
  if (n.IsNegative()) u |= ~((static_cast<UInt128>(1) << 80) - 1);
  return static_cast<Int128>(u);
}

// The low 80 bits of v.
void Store(Int128 v, CFixedDecimal* n) {
  auto u = static_cast<UInt128>(v);
  for (int i = 0; i < CFixedDecimal::kWordCount; ++i) {
    n->words[i] = static_cast<uint16_t>(u & 0xFFFF);
    u >>= 16;
  }
}

constexpr Int128 kMin = -static_cast<Int128>(kMagnitudeLimit);
constexpr Int128 kMax = static_cast<Int128>(kMagnitudeLimit) - 1;

}  // namespace

void CFixedDecimal::Negate(uint16_t* w, int count) {
  uint32_t carry = 1;
  for (int i = 0; i < count; ++i) {
    const uint32_t v = static_cast<uint16_t>(~w[i]) + carry;
    w[i] = static_cast<uint16_t>(v);
    carry = v >> 16;
  }
}

int CFixedDecimal::MulAdd10(uint16_t* w, char16_t digit) {
  // A character that is no digit adds nothing.
  uint32_t carry = IsDecimalDigit(digit) ? static_cast<uint32_t>(digit - u'0') : 0;
  for (int i = 0; i < kWordCount; ++i) {
    const uint32_t v = static_cast<uint32_t>(w[i]) * 10 + carry;
    w[i] = static_cast<uint16_t>(v);
    carry = v >> 16;
  }
  return carry == 0 && (w[kWordCount - 1] & 0x8000u) == 0 ? 1 : 0;
}

CFixedDecimal* CFixedDecimal::Parse(const char16_t* text, CFixedDecimal* result) {
  std::memset(result->words, 0, sizeof result->words);
  if (text == nullptr) return result;
  const char16_t* p = text;
  while (*p == u' ') ++p;
  bool negative = false;
  if (*p == u'+' || *p == u'\uFF0B') {
    ++p;
  } else if (*p == u'-' || *p == u'\uFF0D') {
    negative = true;
    ++p;
  }

  CFixedDecimal n{};
  bool fits = true;
  for (; IsDecimalDigit(*p) && fits; ++p) fits = MulAdd10(n.words, *p) != 0;
  int fractionDigits = 0;
  if (fits && *p == u'.') {
    for (++p; IsDecimalDigit(*p) && fits; ++p) {
      if (fractionDigits == kFractionDigits) continue;  // digits beyond the sixth are ignored
      fits = MulAdd10(n.words, *p) != 0;
      ++fractionDigits;
    }
  }
  for (; fractionDigits < kFractionDigits && fits; ++fractionDigits) fits = MulAdd10(n.words, u'0') != 0;
  if (!fits) return nullptr;
  if (negative) Negate(n.words, kWordCount);
  *result = n;
  return result;
}

CFixedDecimal* CFixedDecimal::FromDouble(double value, CFixedDecimal* result) {
  std::memset(result->words, 0, sizeof result->words);
  if (!std::isfinite(value)) return nullptr;
  const double magnitude = std::fabs(value);
  if (magnitude == 0.0) return result;

  // magnitude = mantissa * 2^exponent exactly, with a 53-bit mantissa.
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  // mantissa * 10^6 < 2^73; from 2^31 on the product is beyond 2^79 for sure.
  if (exponent > 30) return nullptr;

  UInt128 millionths = static_cast<UInt128>(mantissa) * kMillion;
  if (exponent >= 0) {
    millionths <<= exponent;
  } else {
    const int shift = -exponent;
    if (shift > 100) {
      millionths = 0;  // far below half a millionth
    } else {
      const UInt128 whole = millionths >> shift;
      const UInt128 rest = millionths - (whole << shift);
      const UInt128 half = static_cast<UInt128>(1) << (shift - 1);
      millionths = whole + (rest >= half ? 1 : 0);  // ties away from zero
    }
  }
  if (millionths >= kMagnitudeLimit) return nullptr;
  const auto v = static_cast<Int128>(millionths);
  Store(value < 0 ? -v : v, result);
  return result;
}

char16_t* CFixedDecimal::ToText(const CFixedDecimal& number, char16_t* buffer) {
  const Int128 v = Load(number);
  // The magnitude is unsigned, so the most negative number has one too.
  const UInt128 magnitude = v < 0 ? static_cast<UInt128>(0) - static_cast<UInt128>(v)
                                  : static_cast<UInt128>(v);
  UInt128 whole = magnitude / kMillion;
  auto fraction = static_cast<uint32_t>(magnitude % kMillion);

  // Digits are produced from the right into a scratch buffer.
  char16_t scratch[kTextSize];
  size_t at = kTextSize;
  scratch[--at] = 0;
  if (fraction != 0) {
    int digits = kFractionDigits;
    while (fraction % 10 == 0) {  // no trailing fractional zeros
      fraction /= 10;
      --digits;
    }
    for (; digits > 0; --digits) {
      scratch[--at] = static_cast<char16_t>(u'0' + fraction % 10);
      fraction /= 10;
    }
    scratch[--at] = u'.';
  }
  do {
    scratch[--at] = static_cast<char16_t>(u'0' + static_cast<unsigned>(whole % 10));
    whole /= 10;
  } while (whole != 0);
  if (v < 0) scratch[--at] = u'-';
  std::memcpy(buffer, scratch + at, (kTextSize - at) * sizeof(char16_t));
  return buffer;
}

bool CFixedDecimal::AddMillionths(int64_t millionths) {
  const Int128 sum = Load(*this) + millionths;
  if (sum < kMin || sum > kMax) return false;
  Store(sum, this);
  return true;
}

CFixedDecimal CFixedDecimal::FromMillionths(int64_t millionths) {
  CFixedDecimal n{};
  Store(millionths, &n);
  return n;
}

bool CFixedDecimal::IsZero() const {
  for (uint16_t w : words)
    if (w != 0) return false;
  return true;
}

}  // namespace vl
