// Value records: construction, installing classes by type code, copies,
// number classes and their steps.
#include "host/host_value.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

#include "foundation/fixed_decimal.h"
#include "host/value_convert_classes.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using namespace hostabi;

// Reads the value through the class's own GetValue. T must be exactly as wide as the installed
// class says, because GetValue gets no size and writes as many bytes as the class holds.
template <typename T>
T ValueOf(HostValue& v) {
  T out{};
  uint32_t size = 0;
  EXPECT_EQ(v.GetSize(&size), kValueOk);
  EXPECT_EQ(size, sizeof(T));
  EXPECT_EQ(v.GetValue(&out), kValueOk);
  return out;
}

// SetType is called without the keep argument, and SetValue then reads the new value through the
// pointer, so T must have the width of the class behind the code.
template <typename T>
void Set(HostValue& v, uint32_t code, T value) {
  v.SetType(code);
  v.SetValue(&value);
}

// Reads a value of up to eight bytes as raw bits. The bytes above the value stay zero and no sign
// is extended: an 8-bit -128 comes back as 0x80, which is how the step cases write their expected
// values.
uint64_t Bits(HostValue& v) {
  uint32_t size = 0;
  uint64_t bits = 0;
  v.GetSize(&size);
  EXPECT_LE(size, sizeof bits);
  v.GetValue(&bits);
  return bits;
}

// Every read a value without a class offers, with its answer and result.
void ExpectNoValue(HostValue& v) {
  // The outputs start out as 7 and as non-null pointers, so the checks below prove that a refused
  // call still writes zero or null. n is set to 7 again before each later size read for the same
  // reason.
  uint32_t n = 7;
  void* p = &n;
  const void* cp = &n;
  const char* a = "x";
  const char16_t* w = u"x";
  char buffer[32] = {};
  EXPECT_EQ(v.GetSize(&n), kValueNoSuchKind);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(v.GetValuePointer(&p), kValueNoSuchKind);
  EXPECT_EQ(p, nullptr);
  // The refused copy calls must leave the buffer alone; the loop at the end checks that it is
  // still all zeros.
  EXPECT_EQ(v.GetValue(buffer), kValueNoSuchKind);
  n = 7;
  EXPECT_EQ(v.GetContentSize(&n), kValueNoSuchKind);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(v.GetContentPointer(&cp), kValueNoSuchKind);
  EXPECT_EQ(cp, nullptr);
  EXPECT_EQ(v.CopyContent(buffer), kValueNoSuchKind);
  n = 7;
  EXPECT_EQ(v.GetTextSize(&n), kValueNoSuchKind);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(v.CopyText(buffer), kValueNoSuchKind);
  EXPECT_EQ(v.GetAnsiText(&a), kValueNotSupported);
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(v.GetWideText(&w), kValueNotSupported);
  EXPECT_EQ(w, nullptr);
  n = 7;
  EXPECT_EQ(v.GetCharCount(&n), kValueNotSupported);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(v.Increment(), kValueNotSupported);
  EXPECT_EQ(v.Decrement(), kValueNotSupported);
  // The sign question has no error answer: without a value it is 1, the same as for zero.
  EXPECT_EQ(v.IsNonNegative(), 1u);
  for (char c : buffer) EXPECT_EQ(c, 0);
}

TEST(HostValueTest, NewRecordHoldsTheBaseClass) {
  HostValue v;
  EXPECT_EQ(v.Record()->header, 0u);
  EXPECT_EQ(v.Table(), &CValueConverter::kTable);
  EXPECT_EQ(v.TypeWord(), 0);
  ExpectNoValue(v);
  // Setters of the base class change nothing.
  int32_t x = 5;
  v.SetValue(&x);
  // The text setters answer kValueOk although nothing is stored, so a caller can't tell from the
  // result that the record has no class.
  EXPECT_EQ(v.SetAnsi("12"), kValueOk);
  EXPECT_EQ(v.SetWideN(u"12", 2), kValueOk);
  ExpectNoValue(v);
}

// Calls operations by slot number instead of by name. Moving or inserting an operation in the
// table would leave the C++ callers working and still break a host that calls by position, and
// this test catches that.
TEST(HostValueTest, OperationsSitInTheHostsSlots) {
  HostValue v;
  v.SetType(kTypeInt32);
  // The table as the host reads it: one pointer per slot.
  void* slots[kValueOperationCount];
  std::memcpy(slots, v.Table(), sizeof slots);
  using Increment = uint32_t (*)(HostValueConverter*);
  using GetSize = uint32_t (*)(HostValueConverter*, uint32_t*);
  int32_t start = 41;
  v.SetValue(&start);
  // Slot 16 is Increment. The converter is passed explicitly as the first argument, and the step
  // must show up in the record itself: 41 becomes 42.
  EXPECT_EQ(reinterpret_cast<Increment>(slots[16])(v.Converter()), 0u);
  uint32_t size = 0;
  EXPECT_EQ(reinterpret_cast<GetSize>(slots[2])(v.Converter(), &size), kValueOk);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(ValueOf<int32_t>(v), 42);

  v.SetType(kTypeWideString);
  void* owned[kOwnedTextOperationCount];
  std::memcpy(owned, v.Table(), sizeof owned);
  using AllocCopy = uint32_t (*)(HostValueConverter*, const void*);
  // The table of an owned text is longer than the common one; slot 28 holds AllocCopy.
  EXPECT_EQ(reinterpret_cast<AllocCopy>(owned[28])(v.Converter(), u"slot"), kValueOk);
  const char16_t* text = nullptr;
  EXPECT_EQ(v.GetWideText(&text), kValueOk);
  EXPECT_EQ(std::u16string(text), u"slot");
}

class CodesWithoutClass : public testing::TestWithParam<uint32_t> {};

// An int32 value of 9 is installed first, so the unknown code has to replace a real class and its
// value, not merely leave a new record as it was.
TEST_P(CodesWithoutClass, InstallTheBaseClassWithTypeWord0) {
  HostValue v;
  Set<int32_t>(v, kTypeInt32, 9);
  v.SetType(GetParam());
  EXPECT_EQ(v.TypeWord(), 0);
  EXPECT_EQ(v.Table(), &CValueConverter::kTable);
  ExpectNoValue(v);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodesWithoutClass,
                         testing::Values(0u, 13u, 20u, 23u, 31u, 49u, 51u, 64u, 66u, 80u, 82u, 84u, 109u,
                                         111u, 127u, 130u, 200u, 255u));

TEST(HostValueTest, EveryCodeWithAClassInstallsItWithItsOwnCode) {
  for (uint32_t code : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 14u, 16u, 17u, 18u, 19u, 24u,
                        25u, 26u, 27u, 28u, 29u, 30u, 50u, 65u, 81u, 83u, 110u, 128u, 129u}) {
    HostValue v;
    v.SetType(code);
    EXPECT_EQ(v.TypeWord(), code);
    // The code is streamed into the message because the loop runs through many codes and a failure
    // would otherwise not tell which one it was.
    EXPECT_NE(v.Table(), &CValueConverter::kTable) << code;
    uint32_t size = 0;
    EXPECT_EQ(v.GetSize(&size), kValueOk) << code;
    EXPECT_GT(size, 0u) << code;
  }
}

TEST(HostValueTest, Code15InstallsTheInt32ClassWithTypeWord8) {
  HostValue v;
  v.SetType(kTypeInt32Alias);
  EXPECT_EQ(v.TypeWord(), kTypeInt32);
  EXPECT_EQ(v.Table(), &CInt32Value::kTable);
  // The type word is now 8, so asking for 8 keeps the value.
  int32_t x = 77;
  // If the alias had left 15 in the type word, the next SetType would see a different word,
  // install the class again and zero the 77.
  v.SetValue(&x);
  v.SetType(kTypeInt32);
  EXPECT_EQ(ValueOf<int32_t>(v), 77);
}

TEST(HostValueTest, TheSameWholeTypeWordKeepsTheValue) {
  HostValue v;
  Set<int32_t>(v, kTypeInt32, 1234);
  v.SetType(kTypeInt32);
  EXPECT_EQ(ValueOf<int32_t>(v), 1234);

  // With a carried flag the word differs from the plain code: reinstalled
  // and zeroed, flags dropped.
  v.Converter()->type |= kTypeFlag100;
  v.SetType(kTypeInt32);
  EXPECT_EQ(v.TypeWord(), kTypeInt32);
  EXPECT_EQ(ValueOf<int32_t>(v), 0);
}

// With 1 as second argument the four bytes of -1 survive and read as 4294967295 unsigned. With 0
// they are cleared before the next class sees them.
TEST(HostValueTest, KeepLeavesTheValueBytesForTheNewClass) {
  HostValue v;
  Set<int32_t>(v, kTypeInt32, -1);
  v.SetType(kTypeUInt32, 1);
  EXPECT_EQ(ValueOf<uint32_t>(v), 4294967295u);
  v.SetType(kTypeInt16, 0);
  EXPECT_EQ(ValueOf<int16_t>(v), 0);
}

TEST(HostValueTest, FixedTextsOfNineCharactersDefaultToNineZeros) {
  HostValue wide;
  wide.SetType(kTypeFixedWide9);
  const void* content = nullptr;
  ASSERT_EQ(wide.GetContentPointer(&content), kValueOk);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(content)), u"000000000");

  HostValue ansi;
  ansi.SetType(kTypeFixedAnsi9);
  ASSERT_EQ(ansi.GetContentPointer(&content), kValueOk);
  EXPECT_EQ(std::string(static_cast<const char*>(content)), "000000000");

  HostValue eight;
  eight.SetType(kTypeFixedWide8);
  ASSERT_EQ(eight.GetContentPointer(&content), kValueOk);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(content)), u"");
  // Asked to keep, the bytes stay what they were.
  Set<int32_t>(eight, kTypeInt32, 0x00310031);
  // In little-endian memory 0x00310031 is two UTF-16 units '1', and the bytes after it are zero.
  // Keeping them gives the text "11", and the nine default zeros must not be written over it.
  eight.SetType(kTypeFixedWide9, 1);
  ASSERT_EQ(eight.GetContentPointer(&content), kValueOk);
  EXPECT_EQ(std::u16string(static_cast<const char16_t*>(content)), u"11");
}

TEST(HostValueTest, ClearPutsTheBaseClassBack) {
  HostValue v;
  Set<double>(v, kTypeReal64, 2.5);
  // The header lies outside the part that Clear resets, so a mark placed there has to survive.
  v.Record()->header = 0xABCD;
  v.Clear();
  EXPECT_EQ(v.TypeWord(), 0);
  EXPECT_EQ(v.Table(), &CValueConverter::kTable);
  EXPECT_EQ(v.Record()->header, 0xABCDu);
  ExpectNoValue(v);
}

// The target starts with another class, a text it owns and a different flag. Its flags are
// replaced, not merged: kTypeFlag100 is gone afterwards and only the source's kTypeFlag400 is
// left.
TEST(HostValueTest, CopyToGivesTheTargetTheTypeTheValueAndTheFlags) {
  HostValue source;
  Set<int32_t>(source, kTypeInt32, -42);
  source.Converter()->type |= kTypeFlag400;

  HostValue target;
  target.SetType(kTypeWideString);
  target.SetWide(u"replaced");
  target.Converter()->type |= kTypeFlag100;
  EXPECT_EQ(source.CopyTo(target), kValueOk);
  EXPECT_EQ(target.TypeWord(), kTypeInt32 | kTypeFlag400);
  EXPECT_EQ(ValueOf<int32_t>(target), -42);
  // The source is unchanged.
  EXPECT_EQ(source.TypeWord(), kTypeInt32 | kTypeFlag400);
  EXPECT_EQ(ValueOf<int32_t>(source), -42);

  // Onto itself: nothing changes.
  EXPECT_EQ(source.CopyTo(source), kValueOk);
  EXPECT_EQ(source.TypeWord(), kTypeInt32 | kTypeFlag400);
  EXPECT_EQ(ValueOf<int32_t>(source), -42);
}

// A source without a class has no value to give, so the target keeps its type code and its 9, and
// only the flag bits of its type word change.
TEST(HostValueTest, BaseCopyToOnlyCarriesTheFlags) {
  HostValue source;
  source.Converter()->type = kTypeFlag100 | kTypeFlag400;
  HostValue target;
  Set<uint8_t>(target, kTypeUInt8, 9);
  EXPECT_EQ(source.CopyTo(target), kValueOk);
  EXPECT_EQ(target.TypeWord(), kTypeUInt8 | kTypeFlag100 | kTypeFlag400);
  EXPECT_EQ(ValueOf<uint8_t>(target), 9);
}

// This class answers the number of bytes taken, not a result code. A shorter second buffer also
// clears the rest: after two bytes the value is 0x0201, with nothing left of the earlier 3 and 4.
TEST(HostValueTest, Raw4CopiesAtMostFourBytesAndAnswersTheCount) {
  HostValue v;
  v.SetType(kTypeRaw4);
  const unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(v.SetFromBuffer(bytes, 6), 4u);
  EXPECT_EQ(ValueOf<uint32_t>(v), 0x04030201u);
  EXPECT_EQ(v.SetFromBuffer(bytes, 2), 2u);
  EXPECT_EQ(ValueOf<uint32_t>(v), 0x0201u);
  EXPECT_EQ(v.Increment(), kValueNotSupported);
  EXPECT_EQ(v.IsNonNegative(), 1u);
}

// An eight-byte class given two bytes must stop there and zero the other six: 0x34, 0x12 reads as
// 0x1234. Here the answer is kValueOk, not a count as with the raw class.
TEST(HostValueTest, NumbersReadNoMoreThanTheBufferOrTextHolds) {
  HostValue v;
  v.SetType(kTypeInt64);
  const unsigned char two[2] = {0x34, 0x12};
  EXPECT_EQ(v.SetFromBuffer(two, 2), kValueOk);
  EXPECT_EQ(ValueOf<int64_t>(v), 0x1234);
  // A text setter without its own meaning reads the text's bytes only.
  EXPECT_EQ(v.SetAnsi("A"), kValueOk);
  EXPECT_EQ(ValueOf<int64_t>(v), 'A');
  EXPECT_EQ(v.SetWide(u"B"), kValueOk);
  EXPECT_EQ(ValueOf<int64_t>(v), u'B');
}

enum class Step { Inc, Dec };

// One step on one class. Narrow values sit in the low bytes of start and expected, with zeros
// above. An answer of 1 means the step left the range; with kValueNotSupported as the answer,
// expected is not looked at.
struct StepCase {
  uint32_t code;
  uint64_t start;  // the bits of the start value
  Step op;
  uint64_t expected;
  uint32_t answer;
};

// Puts the bytes of a value into the low end of a 64-bit word, so float and double cases fit the
// same table as integers. T may be at most eight bytes wide.
template <typename T>
uint64_t BitsOf(T v) {
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof v);
  return bits;
}

// GoogleTest finds this overload by argument lookup and uses it to name the failing case; without
// it the struct would be printed as plain bytes.
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "code " << c.code << (c.op == Step::Inc ? " inc " : " dec ") << std::hex << c.start;
}

class HostValueSteps : public testing::TestWithParam<StepCase> {};

// All eight bytes of start are offered whatever the class; a narrower class takes only its own
// width, so one table serves every size.
TEST_P(HostValueSteps, StepAndReportLeavingTheRange) {
  const StepCase& c = GetParam();
  HostValue v;
  v.SetType(c.code);
  v.SetFromBuffer(&c.start, sizeof c.start);
  EXPECT_EQ(c.op == Step::Inc ? v.Increment() : v.Decrement(), c.answer);
  if (c.answer != kValueNotSupported) {
    EXPECT_EQ(Bits(v), c.expected);
  }
}

constexpr uint64_t kTwo63 = uint64_t{1} << 63;

// Integers wrap and answer 1: code 2 goes from 255 to 0, code 8 from 2147483647 to 0x80000000.
// Floating types differ: FLT_MAX plus 1 rounds back to FLT_MAX and answers 0, while stepping an
// infinity outwards answers 1 and leaves it unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostValueSteps,
    testing::Values(StepCase{8, 2147483647, Step::Inc, 0x80000000u, 1},
                    StepCase{8, 0x80000000u, Step::Dec, 2147483647, 1},
                    StepCase{8, 5, Step::Inc, 6, 0}, StepCase{8, 0, Step::Dec, 0xFFFFFFFFu, 0},
                    StepCase{14, 2147483647, Step::Inc, 0x80000000u, 1},
                    StepCase{2, 255, Step::Inc, 0, 1}, StepCase{2, 0, Step::Dec, 255, 1},
                    StepCase{2, 7, Step::Dec, 6, 0}, StepCase{3, 65535, Step::Inc, 0, 1},
                    StepCase{3, 0, Step::Dec, 65535, 1}, StepCase{4, 0, Step::Dec, 4294967295u, 1},
                    StepCase{4, 4294967295u, Step::Inc, 0, 1}, StepCase{6, 127, Step::Inc, 0x80, 1},
                    StepCase{6, 0x80, Step::Dec, 127, 1}, StepCase{7, 32767, Step::Inc, 0x8000, 1},
                    StepCase{7, 0x8000, Step::Dec, 32767, 1},
                    StepCase{9, INT64_MAX, Step::Inc, kTwo63, 1},
                    StepCase{9, kTwo63, Step::Dec, INT64_MAX, 1},
                    StepCase{9, ~uint64_t{0}, Step::Inc, 0, 0},
                    StepCase{5, kTwo63 - 1, Step::Inc, kTwo63, 0},
                    StepCase{5, kTwo63, Step::Dec, kTwo63 - 1, 0},
                    StepCase{5, ~uint64_t{0}, Step::Inc, 0, 1},
                    StepCase{5, 0, Step::Dec, ~uint64_t{0}, 1},
                    StepCase{11, BitsOf(FLT_MAX), Step::Inc, BitsOf(FLT_MAX), 0},
                    StepCase{11, BitsOf(-FLT_MAX), Step::Dec, BitsOf(-FLT_MAX), 0},
                    StepCase{11, BitsOf(1.5f), Step::Dec, BitsOf(0.5f), 0},
                    StepCase{11, BitsOf(INFINITY), Step::Inc, BitsOf(INFINITY), 1},
                    StepCase{11, BitsOf(-INFINITY), Step::Dec, BitsOf(-INFINITY), 1},
                    StepCase{12, BitsOf(1.5), Step::Inc, BitsOf(2.5), 0},
                    StepCase{12, BitsOf(DBL_MAX), Step::Inc, BitsOf(DBL_MAX), 0},
                    StepCase{1, 1, Step::Inc, 0, kValueNotSupported},
                    StepCase{26, 1, Step::Dec, 0, kValueNotSupported},
                    StepCase{27, 1, Step::Inc, 0, kValueNotSupported}));

struct SignCase {
  uint32_t code;
  uint64_t bits;
  uint32_t nonNegative;
};

void PrintTo(const SignCase& c, std::ostream* os) { *os << "code " << c.code << ' ' << std::hex << c.bits; }

class HostValueSign : public testing::TestWithParam<SignCase> {};

TEST_P(HostValueSign, IsNonNegative) {
  HostValue v;
  v.SetType(GetParam().code);
  v.SetFromBuffer(&GetParam().bits, sizeof GetParam().bits);
  EXPECT_EQ(v.IsNonNegative(), GetParam().nonNegative);
}

// Code 14 steps like code 8 but ignores the sign here: 0xFFFFFFFF answers 1 for 14 and 0 for 8.
// For doubles the answers match a plain comparison with zero: -0.0 counts as non-negative and NaN
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostValueSign,
    testing::Values(SignCase{6, 0xFF, 0}, SignCase{6, 0x7F, 1}, SignCase{7, 0xFFFF, 0},
                    SignCase{8, 0xFFFFFFFF, 0}, SignCase{8, 0, 1}, SignCase{9, ~uint64_t{0}, 0},
                    SignCase{14, 0xFFFFFFFF, 1}, SignCase{2, 0xFF, 1}, SignCase{5, ~uint64_t{0}, 1},
                    SignCase{11, BitsOf(-0.5f), 0}, SignCase{11, BitsOf(0.0f), 1},
                    SignCase{12, BitsOf(-1e-300), 0}, SignCase{12, BitsOf(-0.0), 1},
                    SignCase{12, BitsOf(std::nan("")), 0}, SignCase{1, 0xFFFFFFFF, 1}));

std::u16string DecimalText(HostValue& v) {
  CFixedDecimal n = ValueOf<CFixedDecimal>(v);
  char16_t text[CFixedDecimal::kTextSize];
  return CFixedDecimal::ToText(n, text);
}

// ASSERT_NE returns from this helper only, which is why it must be void. A text that doesn't parse
// leaves the record untouched, and the calling test goes on.
void SetDecimal(HostValue& v, const char16_t* text) {
  CFixedDecimal n;
  ASSERT_NE(CFixedDecimal::Parse(text, &n), nullptr);
  v.SetType(kTypeDecimal);
  v.SetValue(&n);
}

TEST(HostValueTest, DecimalStepsAreExactOverTheWholeRange) {
  HostValue v;
  SetDecimal(v, u"1.5");
  EXPECT_EQ(v.Increment(), 0u);
  EXPECT_EQ(DecimalText(v), u"2.5");
  EXPECT_EQ(v.Decrement(), 0u);
  EXPECT_EQ(v.Decrement(), 0u);
  EXPECT_EQ(DecimalText(v), u"0.5");
  EXPECT_EQ(v.Decrement(), 0u);
  EXPECT_EQ(DecimalText(v), u"-0.5");
  EXPECT_EQ(v.IsNonNegative(), 0u);

  // Beyond 2^53 millionths a double would lose the last digits.
  SetDecimal(v, u"9007199254.740993");
  // In millionths the start value is 9007199254740993, which is 2^53 + 1 and the first whole
  // number a double can't hold.
  EXPECT_EQ(v.Increment(), 0u);
  EXPECT_EQ(DecimalText(v), u"9007199255.740993");
  SetDecimal(v, u"604462909807314586.000001");
  EXPECT_EQ(v.Increment(), 0u);
  EXPECT_EQ(DecimalText(v), u"604462909807314587.000001");
}

// The value is a count of millionths between -2^79 and 2^79 - 1, so the largest is
// 604462909807314587.353087. Adding 1 to 604462909807314587 would pass it. Unlike the integer
// classes, a decimal doesn't wrap: it answers 1 and stays as it was.
TEST(HostValueTest, DecimalStepOutOfRangeAnswers1AndKeepsTheValue) {
  HostValue v;
  SetDecimal(v, u"604462909807314587");
  EXPECT_EQ(v.Increment(), 1u);
  EXPECT_EQ(DecimalText(v), u"604462909807314587");
  SetDecimal(v, u"-604462909807314586.353088");
  EXPECT_EQ(v.Decrement(), 0u);  // reaches -2^79 exactly
  EXPECT_EQ(DecimalText(v), u"-604462909807314587.353088");
  EXPECT_EQ(v.Decrement(), 1u);
  EXPECT_EQ(DecimalText(v), u"-604462909807314587.353088");
}

}  // namespace
}  // namespace vl
