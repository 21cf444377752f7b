// CFixedDecimal: the host's exact decimal number, a signed count of
// millionths held as one 80-bit two's-complement integer in five 16-bit
// words, least significant word first (bit 15 of the fifth word is the
// sign). The record is exchanged with the host in this form, so it is ten
// bytes with no padding.
//
// The value has six decimal places; the largest magnitude is
// (2^79 - 1) / 10^6. Text is read and written with exactly six fractional
// digits of precision.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

struct CFixedDecimal {
  static constexpr int kWordCount = 5;
  // The longest text, "-604462909807314587.353088", and its terminator.
  static constexpr size_t kTextSize = 27;

  uint16_t words[kWordCount];

  // Reads optional blanks (U+0020), an optional sign ("+", "-" or their
  // full-width forms U+FF0B, U+FF0D), integer digits, and after a "." up to
  // six fractional digits (later digits are ignored); the first other
  // character ends the number. A text without digits (or a null text) gives
  // 0. Answers result, or null when the number does not fit (result is then 0).
  static CFixedDecimal* Parse(const char16_t* text, CFixedDecimal* result);

  // The double rounded to six places, to nearest with ties away from zero on
  // its exact binary value. Answers result, or null (result 0) when the
  // rounded value does not fit, or for NaN and infinities.
  static CFixedDecimal* FromDouble(double value, CFixedDecimal* result);

  // Writes the decimal text into buffer (room for kTextSize characters):
  // a "-" for negative numbers, no trailing fractional zeros and no point
  // for whole numbers ("0", "5", "0.000001", "-1.5"). Answers buffer.
  static char16_t* ToText(const CFixedDecimal& number, char16_t* buffer);

  // Two's complement over count words: every bit inverted, then 1 added with
  // the carry running from the least significant word.
  static void Negate(uint16_t* words, int count);

  // The five-word integer := integer * 10 + (digit - '0'). Answers 0, with
  // the words left as computed, when the result no longer fits (a carry out
  // of the fifth word or its sign bit set), else 1.
  static int MulAdd10(uint16_t* words, char16_t digit);

  // Adds a number of millionths in 80-bit arithmetic. Answers false and
  // leaves the number as it was when the sum leaves the 80-bit range.
  bool AddMillionths(int64_t millionths);

  static CFixedDecimal FromMillionths(int64_t millionths);
  bool IsNegative() const { return (words[kWordCount - 1] & 0x8000u) != 0; }
  bool IsZero() const;
};

static_assert(sizeof(CFixedDecimal) == 10);

}  // namespace vl
