#include "hoststub/services/conversion_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "hostabi/host_value.h"

namespace vl::hoststub {
namespace {

using namespace hostabi;

class ConversionEntriesTest : public testing::Test {
 protected:
  void SetUp() override { StandIn().Reset(); }
  void TearDown() override {
    StandIn().Reset();
    EXPECT_EQ(StandIn().LiveTemporaries(), 0);
  }
  static ConversionStandIn& StandIn() { return ConversionEntries(); }

  // Through the exported entries, as a component reaches them.
  static uint32_t Convert(const void* bytes, uint32_t from, void* result, uint32_t to) {
    // The last two words go in as 0 here; the test of the call log calls the entry directly to
    // pass its own.
    auto entry = reinterpret_cast<ConversionEntryFn>(FindConversionEntry(kConversionEntryName));
    return entry(bytes, from, result, to, 0, 0);
  }
  static uint32_t Finish(void* result, uint32_t to) {
    auto entry = reinterpret_cast<FinishConversionFn>(FindConversionEntry(kFinishConversionEntryName));
    return entry(result, to);
  }
};

// Copies the value out of the raw byte buffer, since reading it through a cast pointer would break
// the aliasing rules.
template <typename T>
T Read(const void* bytes) {
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

TEST_F(ConversionEntriesTest, NumbersConvertWithinTheirRanges) {
  alignas(8) unsigned char result[16] = {};
  int32_t i32 = -5;
  EXPECT_EQ(Convert(&i32, kTypeInt32, result, kTypeInt64), 0u);
  EXPECT_EQ(Read<int64_t>(result), -5);
  EXPECT_EQ(Convert(&i32, kTypeInt32, result, kTypeReal64), 0u);
  EXPECT_EQ(Read<double>(result), -5.0);

  int64_t i64 = INT32_MIN;
  EXPECT_EQ(Convert(&i64, kTypeInt64, result, kTypeInt32), 0u);
  EXPECT_EQ(Read<int32_t>(result), INT32_MIN);
  // 2147483648 is the first value above the int32 range and must be refused, not wrapped to
  // INT32_MIN.
  i64 = int64_t{INT32_MAX} + 1;
  EXPECT_EQ(Convert(&i64, kTypeInt64, result, kTypeInt32), ConversionStandIn::kOutOfRange);
  EXPECT_EQ(Convert(&i64, kTypeInt64, result, kTypeReal32), ConversionStandIn::kUnsupported);
}

TEST_F(ConversionEntriesTest, TextsAreTemporariesUntilFinConversion) {
  alignas(8) unsigned char result[16] = {};
  int32_t v = 2147483647;
  ASSERT_EQ(Convert(&v, kTypeInt32, result, kTypeWideString), 0u);
  // The buffer holds a pointer to the text, so the string is copied out before Finish releases it.
  EXPECT_EQ(std::u16string(Read<const char16_t*>(result)), u"2147483647");
  EXPECT_EQ(StandIn().LiveTemporaries(), 1);
  EXPECT_EQ(Finish(result, kTypeWideString), 0u);
  EXPECT_EQ(StandIn().LiveTemporaries(), 0);
  // Finish also nulls the pointer in the buffer, so no address of a released text stays behind.
  EXPECT_EQ(Read<void*>(result), nullptr);

  v = -8;
  ASSERT_EQ(Convert(&v, kTypeInt32, result, kTypeAnsiString), 0u);
  EXPECT_EQ(std::string(Read<const char*>(result)), "-8");
  EXPECT_EQ(Finish(result, kTypeAnsiString), 0u);
  EXPECT_EQ(StandIn().LiveTemporaries(), 0);
  // Finishing a number releases nothing.
  EXPECT_EQ(Finish(result, kTypeInt64), 0u);
}

TEST_F(ConversionEntriesTest, TextsToInt32) {
  struct Case {
    const char16_t* text;
    uint32_t answer;
    int32_t value;
  };
  for (const Case& c : {Case{u"42", 0, 42}, Case{u"-2147483648", 0, INT32_MIN},
                        Case{u"2147483648", ConversionStandIn::kOutOfRange, 0},
                        Case{u"", ConversionStandIn::kOutOfRange, 0},
                        Case{u"-", ConversionStandIn::kOutOfRange, 0},
                        Case{u"12a", ConversionStandIn::kOutOfRange, 0},
                        Case{nullptr, ConversionStandIn::kOutOfRange, 0}}) {
    alignas(8) unsigned char bytes[16] = {};
    // The source argument is the address of a cell holding the text pointer. In the null case the
    // cell holds null while the argument itself stays valid.
    std::memcpy(bytes, &c.text, sizeof c.text);
    alignas(8) unsigned char result[16] = {};
    EXPECT_EQ(Convert(bytes, kTypeWideString, result, kTypeInt32), c.answer);
    if (c.answer == 0) {
      EXPECT_EQ(Read<int32_t>(result), c.value);
    }
  }
}

TEST_F(ConversionEntriesTest, AnswerEveryConversionWritesNothing) {
  StandIn().AnswerEveryConversion(123);
  alignas(8) unsigned char result[16] = {};
  int32_t v = 1;
  EXPECT_EQ(Convert(&v, kTypeInt32, result, kTypeInt64), 123u);
  for (unsigned char b : result) EXPECT_EQ(b, 0);
  // Setting 0 ends the forced answer rather than forcing success: the null source below still gets
  // kUnsupported.
  StandIn().AnswerEveryConversion(0);
  EXPECT_EQ(Convert(&v, kTypeInt32, result, kTypeInt64), 0u);
  EXPECT_EQ(Convert(nullptr, kTypeInt32, result, kTypeInt64), ConversionStandIn::kUnsupported);
}

TEST_F(ConversionEntriesTest, EveryCallIsRecorded) {
  alignas(8) unsigned char result[16] = {};
  int32_t v = 1;
  auto entry = reinterpret_cast<ConversionEntryFn>(FindConversionEntry(kConversionEntryName));
  entry(&v, kTypeInt32, result, kTypeInt64, 5, 6);
  Finish(result, kTypeInt64);
  const auto calls = StandIn().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].entry, kConversionEntryName);
  EXPECT_EQ(calls[0].fromType, kTypeInt32);
  EXPECT_EQ(calls[0].toType, kTypeInt64);
  EXPECT_EQ(calls[0].word1, 5u);
  EXPECT_EQ(calls[0].word2, 6u);
  EXPECT_EQ(calls[1].entry, kFinishConversionEntryName);
  EXPECT_EQ(calls[1].toType, kTypeInt64);
}

TEST_F(ConversionEntriesTest, CalculationEntriesAreLoggedStubsUnderTheHostsNames) {
  using Entry = uint32_t (*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
  // A set keeps equal addresses once, so its size reaches the full count only if no two names
  // share a function.
  std::set<void*> distinct;
  for (const char* name : kCalculationEntryNames) {
    auto entry = reinterpret_cast<Entry>(FindConversionEntry(name));
    ASSERT_NE(entry, nullptr) << name;
    distinct.insert(reinterpret_cast<void*>(entry));
    EXPECT_EQ(entry(1, 2, 3, 4), 0u);
    EXPECT_EQ(StandIn().CallCount(name), 1u) << name;
  }
  EXPECT_EQ(distinct.size(), kCalculationEntryCount);
  // SetUp emptied the log and the lookups add nothing to it, so one record per name is the whole
  // log.
  EXPECT_EQ(StandIn().Calls().size(), kCalculationEntryCount);
  EXPECT_EQ(FindConversionEntry("nNoSuchEntryEx"), nullptr);
  EXPECT_EQ(FindConversionEntry(nullptr), nullptr);
}

}  // namespace
}  // namespace vl::hoststub
