/*
 * Checks a signed decimal with six places, kept as a count of millionths in five 16-bit words, low
 * word first, in two's complement: how it is parsed, written as text, made from a double and
 * changed in place. The table-driven suites compare words with those of FromMillionths, which
 * makes that function the yardstick for Parse and FromDouble. The plain tests go to the ends of
 * the range, far beyond int64_t, and compare with hand-set words or with text.
 */
#include "foundation/fixed_decimal.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace vl {
namespace {

// The returned string copies the text out before the local buffer goes out of scope.
std::u16string Text(const CFixedDecimal& n) {
  char16_t buffer[CFixedDecimal::kTextSize];
  return CFixedDecimal::ToText(n, buffer);
}

// The text in ASCII, for failure messages.
std::string Narrow(const CFixedDecimal& n) {
  const std::u16string t = Text(n);
  return std::string(t.begin(), t.end());
}

bool SameWords(const CFixedDecimal& a, const CFixedDecimal& b) {
  return std::memcmp(a.words, b.words, sizeof a.words) == 0;
}

// The most negative number, -2^79 millionths.
CFixedDecimal MostNegative() {
  CFixedDecimal n{};
  // Bit 15 of the highest word is bit 4 * 16 + 15 = 79 of the number, the sign.
  n.words[4] = 0x8000;
  return n;
}

CFixedDecimal MostPositive() {
  CFixedDecimal n{};
  for (auto& w : n.words) w = 0xFFFF;
  // Five words of all ones would be -1; clearing the sign bit leaves 2^79 - 1.
  n.words[4] = 0x7FFF;
  return n;
}

struct ParseCase {
  const char16_t* text;
  int64_t millionths;
};

// GoogleTest finds this by the argument's type when it describes a case. Spaces, tabs and
// full-width signs are shown as code points because they would be hard to tell apart as raw
// characters.
void PrintTo(const ParseCase& c, std::ostream* os) {
  *os << '[';
  for (const char16_t* p = c.text; *p; ++p) {
    if (*p >= 0x21 && *p < 0x7F) {
      *os << static_cast<char>(*p);
    } else {
      *os << "U+" << std::hex << static_cast<unsigned>(*p) << std::dec;
    }
  }
  *os << "] " << c.millionths;
}

class FixedDecimalParse : public testing::TestWithParam<ParseCase> {};

TEST_P(FixedDecimalParse, GivesTheMillionths) {
  CFixedDecimal n;
  ASSERT_EQ(CFixedDecimal::Parse(GetParam().text, &n), &n);
  EXPECT_TRUE(SameWords(n, CFixedDecimal::FromMillionths(GetParam().millionths))) << Narrow(n);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FixedDecimalParse,
    testing::Values(ParseCase{u" \uFF0B1.5", 1500000}, ParseCase{u"\uFF0D1.5", -1500000},
                    ParseCase{u"+1.5", 1500000}, ParseCase{u"   -0.000001", -1},
                    ParseCase{u"2.1234567", 2123456}, ParseCase{u"2.1234569999", 2123456},
                    ParseCase{u"12abc", 12000000}, ParseCase{u"12.", 12000000},
                    ParseCase{u"12.x5", 12000000}, ParseCase{u"1.5.7", 1500000},
                    ParseCase{u".25", 250000}, ParseCase{u"", 0}, ParseCase{u"-", 0},
                    ParseCase{u"abc", 0}, ParseCase{u"\t5", 0}, ParseCase{u"\u00A05", 0},
                    ParseCase{u"+-5", 0}, ParseCase{u"000000000000000000000000000042", 42000000},
                    ParseCase{u"9223372036854.775807", INT64_MAX}));

TEST(FixedDecimalTest, NullTextGivesZero) {
  CFixedDecimal n;
  n.words[0] = 7;
  ASSERT_EQ(CFixedDecimal::Parse(nullptr, &n), &n);
  EXPECT_TRUE(n.IsZero());
}

TEST(FixedDecimalTest, ParseAcceptsTheWholeRangeAndRejectsWhatIsBeyond) {
  CFixedDecimal n;
  ASSERT_NE(CFixedDecimal::Parse(u"604462909807314587.353087", &n), nullptr);
  EXPECT_TRUE(SameWords(n, MostPositive()));

  ASSERT_NE(CFixedDecimal::Parse(u"-604462909807314587.353087", &n), nullptr);
  EXPECT_EQ(Text(n), u"-604462909807314587.353087");

  // 2^79 millionths does not fit; a failed parse leaves 0 behind.
  EXPECT_EQ(CFixedDecimal::Parse(u"604462909807314587.353088", &n), nullptr);
  // n still held the number parsed just above, so this zero was written by the failing call.
  EXPECT_TRUE(n.IsZero());
  // The magnitude is read before the sign, so -2^79 is out of reach too.
  EXPECT_EQ(CFixedDecimal::Parse(u"-604462909807314587.353088", &n), nullptr);
  // Overflow while padding the missing fractional places.
  EXPECT_EQ(CFixedDecimal::Parse(u"604462909807314588", &n), nullptr);
  EXPECT_EQ(CFixedDecimal::Parse(u"99999999999999999999999999999999", &n), nullptr);
}

struct TextCase {
  int64_t millionths;
  const char16_t* text;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.millionths; }

class FixedDecimalText : public testing::TestWithParam<TextCase> {};

// Trailing zeros of the fraction are dropped, and the point too when no places remain: 1230450
// gives 1.23045 and 5000000 gives 5.
TEST_P(FixedDecimalText, WritesTheShortestText) {
  EXPECT_EQ(Text(CFixedDecimal::FromMillionths(GetParam().millionths)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FixedDecimalText,
                         testing::Values(TextCase{0, u"0"}, TextCase{5000000, u"5"},
                                         TextCase{1, u"0.000001"}, TextCase{-1500000, u"-1.5"},
                                         TextCase{-1, u"-0.000001"}, TextCase{100000, u"0.1"},
                                         TextCase{10000000, u"10"}, TextCase{1230450, u"1.23045"},
                                         TextCase{INT64_MIN, u"-9223372036854.775808"}));

TEST(FixedDecimalTest, TextOfTheLongestNumbersFitsTheBuffer) {
  EXPECT_EQ(Text(MostPositive()), u"604462909807314587.353087");
  // -2^79 is its own two's complement: the text comes from its unsigned magnitude.
  const std::u16string longest = Text(MostNegative());
  EXPECT_EQ(longest, u"-604462909807314587.353088");
  // The minus, 18 digits, the point and 6 places make 26 characters, so with the terminator the
  // buffer holds exactly 27.
  EXPECT_EQ(longest.size() + 1, CFixedDecimal::kTextSize);
}

TEST(FixedDecimalTest, TextParsesBackToTheSameNumber) {
  for (int64_t m : {INT64_C(0), INT64_C(1), INT64_C(-999999), INT64_C(123456789012345), INT64_MIN,
                    INT64_MAX}) {
    CFixedDecimal n;
    char16_t buffer[CFixedDecimal::kTextSize];
    ASSERT_NE(CFixedDecimal::Parse(CFixedDecimal::ToText(CFixedDecimal::FromMillionths(m), buffer), &n),
              nullptr);
    EXPECT_TRUE(SameWords(n, CFixedDecimal::FromMillionths(m))) << m;
  }
}

struct DoubleCase {
  double value;
  int64_t millionths;
};

void PrintTo(const DoubleCase& c, std::ostream* os) { *os << c.value << " -> " << c.millionths; }

class FixedDecimalFromDouble : public testing::TestWithParam<DoubleCase> {};

// The comparison is by words, so -0.0 has to give plain zero words with no trace of its sign.
TEST_P(FixedDecimalFromDouble, RoundsToSixPlaces) {
  CFixedDecimal n;
  ASSERT_EQ(CFixedDecimal::FromDouble(GetParam().value, &n), &n);
  EXPECT_TRUE(SameWords(n, CFixedDecimal::FromMillionths(GetParam().millionths))) << Narrow(n);
}

INSTANTIATE_TEST_SUITE_P(
    Doubles, FixedDecimalFromDouble,
    testing::Values(DoubleCase{-0.25, -250000}, DoubleCase{1.5, 1500000}, DoubleCase{0.0, 0},
                    DoubleCase{-0.0, 0},
                    // 2^-7 is exactly halfway between two millionths: away from zero.
                    DoubleCase{0.0078125, 7813}, DoubleCase{-0.0078125, -7813},
                    // The rounding looks at the double's exact value: the nearest
                    // double to 0.0000005 lies just below the tie, to 0.0000015 just above.
                    DoubleCase{0.0000005, 0}, DoubleCase{0.0000015, 2},
                    DoubleCase{1e-300, 0}, DoubleCase{std::numeric_limits<double>::denorm_min(), 0},
                    DoubleCase{123456.7890123, 123456789012},
                    DoubleCase{1000000000000.5, INT64_C(1000000000000500000)}));

TEST(FixedDecimalTest, FromDoubleKeepsDigitsBeyondTheDoubleOfTheMillionths) {
  // 2^59 is a whole number whose millionths need 79 bits.
  CFixedDecimal n;
  // 2^59 is about 5.76e17 and the limit about 6.04e17, so this is the largest power of two that
  // fits.
  ASSERT_NE(CFixedDecimal::FromDouble(std::ldexp(1.0, 59), &n), nullptr);
  EXPECT_EQ(Text(n), u"576460752303423488");
  ASSERT_NE(CFixedDecimal::FromDouble(-std::ldexp(1.0, 59), &n), nullptr);
  EXPECT_EQ(Text(n), u"-576460752303423488");
}

TEST(FixedDecimalTest, FromDoubleAnswersNullForWhatDoesNotFit) {
  CFixedDecimal n;
  // A non-zero start, so that IsZero shows the refused call cleared the number.
  n.words[0] = 1;
  EXPECT_EQ(CFixedDecimal::FromDouble(1e30, &n), nullptr);
  EXPECT_TRUE(n.IsZero());
  EXPECT_EQ(CFixedDecimal::FromDouble(-1e30, &n), nullptr);
  EXPECT_EQ(CFixedDecimal::FromDouble(DBL_MAX, &n), nullptr);
  EXPECT_EQ(CFixedDecimal::FromDouble(std::nan(""), &n), nullptr);
  EXPECT_EQ(CFixedDecimal::FromDouble(INFINITY, &n), nullptr);
  EXPECT_EQ(CFixedDecimal::FromDouble(-INFINITY, &n), nullptr);
  // 6.1e17 is beyond the largest magnitude, 6.04e17 within it.
  EXPECT_EQ(CFixedDecimal::FromDouble(6.1e17, &n), nullptr);
  // That is 6.04e23 millionths, just under 2^79, which is about 6.0446e23.
  EXPECT_NE(CFixedDecimal::FromDouble(6.04e17, &n), nullptr);
  EXPECT_EQ(Text(n), u"604000000000000000");
}

// Two's complement negation inverts every bit and adds 1: the low word 1 becomes 0xFFFE and then
// 0xFFFF, the others go from 0 to 0xFFFF. Negating again restores the 1.
TEST(FixedDecimalTest, NegateIsTwosComplementOverTheGivenWords) {
  uint16_t w[5] = {1, 0, 0, 0, 0};
  CFixedDecimal::Negate(w, 5);
  for (uint16_t x : w) EXPECT_EQ(x, 0xFFFF);
  CFixedDecimal::Negate(w, 5);
  EXPECT_EQ(w[0], 1);
  EXPECT_EQ(w[4], 0);

  uint16_t two[2] = {0, 1};  // 65536 over two words
  CFixedDecimal::Negate(two, 2);
  // Inverted, the words are {0xFFFF, 0xFFFE}; adding 1 turns the low word to 0 and carries into
  // the second.
  EXPECT_EQ(two[0], 0);
  EXPECT_EQ(two[1], 0xFFFF);

  // For 0 the carry runs off the top word and is lost, so 0 stays 0. -2^79 has no positive
  // counterpart in 80 bits and comes back unchanged, so a caller must not expect a negated number
  // to be positive.
  CFixedDecimal zero{};
  CFixedDecimal::Negate(zero.words, 5);
  EXPECT_TRUE(zero.IsZero());
  CFixedDecimal most = MostNegative();
  CFixedDecimal::Negate(most.words, 5);
  EXPECT_TRUE(SameWords(most, MostNegative()));
}

TEST(FixedDecimalTest, MulAdd10ReportsWhenTheSignBitOrACarryIsReached) {
  // 6553 * 10 + 6 = 65536, one more than a word holds. The digit is passed as a character, and 1
  // is the answer for a result that fits.
  uint16_t w[5] = {6553, 0, 0, 0, 0};
  EXPECT_EQ(CFixedDecimal::MulAdd10(w, u'6'), 1);
  EXPECT_EQ(w[0], 0);  // 65536 carries into the second word
  EXPECT_EQ(w[1], 1);

  // 2^79 - 1 = 10 * 60446290980731458735308 + 7: one more is the sign bit.
  CFixedDecimal n;
  ASSERT_NE(CFixedDecimal::Parse(u"60446290980731458.735308", &n), nullptr);
  // The words are changed in place, so each attempt starts from a fresh copy of n.
  CFixedDecimal copy = n;
  EXPECT_EQ(CFixedDecimal::MulAdd10(copy.words, u'7'), 1);
  EXPECT_TRUE(SameWords(copy, MostPositive()));
  copy = n;
  // The result is exactly 2^79: nothing is carried out of the top word, but the sign bit is set,
  // and that alone counts as overflow.
  EXPECT_EQ(CFixedDecimal::MulAdd10(copy.words, u'8'), 0);

  // Ten times 2^79 - 1 carries out of the top word, even with a digit of 0.
  uint16_t full[5] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0x7FFF};
  EXPECT_EQ(CFixedDecimal::MulAdd10(full, u'0'), 0);
}

TEST(FixedDecimalTest, AddMillionthsStopsAtTheEndsOfTheRange) {
  CFixedDecimal n = CFixedDecimal::FromMillionths(-1);
  EXPECT_TRUE(n.AddMillionths(1));
  EXPECT_TRUE(n.IsZero());
  EXPECT_TRUE(n.AddMillionths(INT64_MAX));
  EXPECT_TRUE(n.AddMillionths(INT64_MAX));
  // 2 * (2^63 - 1) = 2^64 - 2, so the sum has passed what int64_t can hold.
  EXPECT_EQ(Text(n), u"18446744073709.551614");

  CFixedDecimal top = MostPositive();
  EXPECT_FALSE(top.AddMillionths(1));
  // A refused addition must leave the number as it was, not wrapped round to the other end.
  EXPECT_TRUE(SameWords(top, MostPositive()));
  CFixedDecimal bottom = MostNegative();
  EXPECT_FALSE(bottom.AddMillionths(-1));
  EXPECT_TRUE(SameWords(bottom, MostNegative()));
  EXPECT_TRUE(bottom.AddMillionths(1));
  EXPECT_EQ(Text(bottom), u"-604462909807314587.353087");
}

}  // namespace
}  // namespace vl
