// The host's value-conversion and calculation entries: how they are taken
// over from the host module, and conversions through the host.
#include <gtest/gtest.h>

#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host/host_value.h"
#include "host/value_convert_host.h"
#include "host/vm_entries.h"
#include "hoststub/services/conversion_entries.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using namespace hostabi;
using hoststub::ConversionStandIn;

// The stand-in module of these tests: its entries are those of the
// in-process stand-in, except one name the test may hide.
int gModuleToken;
void* const kModule = &gModuleToken;
const char* gHiddenName = nullptr;

void* FindInStandIn(void* module, const char* name) {
  if (module != kModule) return nullptr;
  if (gHiddenName && std::strcmp(name, gHiddenName) == 0) return nullptr;
  return hoststub::FindConversionEntry(name);
}

class VmEntriesTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetVmEntries();
    gHiddenName = nullptr;
    StandIn().Reset();
  }
  void TearDown() override {
    ResetVmEntries();
    gHiddenName = nullptr;
    EXPECT_EQ(StandIn().LiveTemporaries(), 0);
  }
  static ConversionStandIn& StandIn() { return hoststub::ConversionEntries(); }
  static int32_t InitConv(uint32_t major, uint32_t minor) {
    return InitVmConversionEntries(kModule, major, minor, &FindInStandIn);
  }
  static int32_t InitCalc(uint32_t major, uint32_t minor) {
    return InitVmCalculationEntries(kModule, major, minor, &FindInStandIn);
  }
};

TEST_F(VmEntriesTest, ConversionEntriesAreTakenForMajor2OrMoreAndMinor2OrLess) {
  EXPECT_EQ(InitConv(2, 3), 0);
  EXPECT_EQ(InitConv(1, 0), 0);
  EXPECT_EQ(ConversionEntries().convert, nullptr);
  EXPECT_EQ(InitConv(2, 2), 1);
  const VmConversionEntries e = ConversionEntries();
  EXPECT_EQ(reinterpret_cast<void*>(e.convert), hoststub::FindConversionEntry(kConversionEntryName));
  EXPECT_EQ(reinterpret_cast<void*>(e.finish), hoststub::FindConversionEntry(kFinishConversionEntryName));
  EXPECT_EQ(e.module, kModule);
  EXPECT_EQ(e.major, 2u);
  EXPECT_EQ(e.minor, 2u);
  EXPECT_EQ(InitConv(7, 0), 1);
  EXPECT_EQ(ConversionEntries().major, 7u);
}

TEST_F(VmEntriesTest, AModuleWithoutBothConversionEntriesIsRefused) {
  gHiddenName = kFinishConversionEntryName;
  EXPECT_EQ(InitConv(2, 0), 0);
  EXPECT_EQ(ConversionEntries().convert, nullptr);
  EXPECT_EQ(ConversionEntries().module, nullptr);
  EXPECT_EQ(InitVmConversionEntries(nullptr, 2, 0, &FindInStandIn), 0);
}

TEST_F(VmEntriesTest, CalculationEntriesAreStoredInTheHostsOrder) {
  EXPECT_EQ(InitCalc(2, 3), 0);
  EXPECT_EQ(InitCalc(2, 1), 1);
  const VmCalculationEntries e = CalculationEntries();
  for (size_t i = 0; i < kCalculationEntryCount; ++i) {
    EXPECT_NE(e.entries[i], nullptr) << kCalculationEntryNames[i];
    EXPECT_EQ(e.entries[i], hoststub::FindConversionEntry(kCalculationEntryNames[i]));
  }
  EXPECT_EQ(e.module, kModule);
  EXPECT_EQ(e.minor, 1u);
  EXPECT_EQ(CalculationEntry("nAdditionEx"), hoststub::FindConversionEntry("nAdditionEx"));
  EXPECT_EQ(CalculationEntry("nConversionDepassementExt"), nullptr);
  // The component keeps them for the host and calls none of them.
  EXPECT_EQ(StandIn().Calls().size(), 0u);
}

TEST_F(VmEntriesTest, AModuleLackingOneCalculationEntryStoresNone) {
  gHiddenName = "nModuloEx";
  EXPECT_EQ(InitCalc(2, 2), 0);
  const VmCalculationEntries none = CalculationEntries();
  for (void* entry : none.entries) EXPECT_EQ(entry, nullptr);
  EXPECT_EQ(none.module, nullptr);

  // Entries taken before stay as they were.
  gHiddenName = nullptr;
  ASSERT_EQ(InitCalc(2, 2), 1);
  gHiddenName = "bCanCompareEx";
  EXPECT_EQ(InitVmCalculationEntries(kModule, 3, 0, &FindInStandIn), 0);
  EXPECT_EQ(CalculationEntries().major, 2u);
  EXPECT_NE(CalculationEntry("bCanCompareEx"), nullptr);
}

class ConvertThroughHostTest : public VmEntriesTest {
 protected:
  void SetUp() override {
    VmEntriesTest::SetUp();
    ASSERT_EQ(InitConv(2, 2), 1);
  }
};

std::u16string WideContent(HostValue& v) {
  const void* p = nullptr;
  EXPECT_EQ(v.GetContentPointer(&p), kValueOk);
  return p ? std::u16string(static_cast<const char16_t*>(p)) : u"<null>";
}

template <typename T>
T ValueOf(HostValue& v) {
  T out{};
  EXPECT_EQ(v.GetValue(&out), kValueOk);
  return out;
}

TEST_F(ConvertThroughHostTest, Int32ToUtf16TextKeepsTheFlagsAndReleasesTheHostsText) {
  HostValue v;
  v.SetType(kTypeInt32);
  int32_t seven = 7;
  v.SetValue(&seven);
  v.Converter()->type |= kTypeFlag100;

  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeWideString, 11, 22), 0u);
  EXPECT_EQ(v.TypeWord(), kTypeWideString | kTypeFlag100);
  EXPECT_EQ(WideContent(v), u"7");
  EXPECT_EQ(StandIn().CallCount(kConversionEntryName), 1u);
  EXPECT_EQ(StandIn().CallCount(kFinishConversionEntryName), 1u);
  const auto calls = StandIn().Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].fromType, kTypeInt32);
  EXPECT_EQ(calls[0].toType, kTypeWideString);
  EXPECT_EQ(calls[0].word1, 11u);
  EXPECT_EQ(calls[0].word2, 22u);
  EXPECT_EQ(calls[1].toType, kTypeWideString);
  // The value holds its own copy; the host's temporary is gone.
  EXPECT_EQ(StandIn().LiveTemporaries(), 0);
}

TEST_F(ConvertThroughHostTest, NumbersAndTextsBothWays) {
  HostValue v;
  v.SetType(kTypeInt32);
  int32_t x = -123456;
  v.SetValue(&x);
  v.Converter()->type |= kTypeFlag400;
  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeInt64, 0, 0), 0u);
  EXPECT_EQ(v.TypeWord(), kTypeInt64 | kTypeFlag400);
  EXPECT_EQ(ValueOf<int64_t>(v), -123456);
  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeInt32, 0, 0), 0u);
  EXPECT_EQ(ValueOf<int32_t>(v), -123456);
  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeAnsiString, 0, 0), 0u);
  const char* text = nullptr;
  EXPECT_EQ(v.GetAnsiText(&text), kValueOk);
  EXPECT_EQ(std::string(text), "-123456");

  HostValue w;
  w.SetType(kTypeWideString);
  w.SetWide(u"2024");
  EXPECT_EQ(ConvertValueThroughHost(w.Record(), kTypeInt32, 0, 0), 0u);
  EXPECT_EQ(w.TypeWord(), kTypeInt32);
  EXPECT_EQ(ValueOf<int32_t>(w), 2024);
}

TEST_F(ConvertThroughHostTest, TheSameTypeCodeNeedsNoConversion) {
  HostValue v;
  v.SetType(kTypeInt32);
  v.Converter()->type |= kTypeFlag100;
  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeInt32, 0, 0), 0u);
  EXPECT_EQ(v.TypeWord(), kTypeInt32 | kTypeFlag100);
  EXPECT_EQ(StandIn().Calls().size(), 0u);
}

TEST_F(ConvertThroughHostTest, AHostAnswerOf100OrMoreLeavesTheValueAsItWas) {
  HostValue v;
  v.SetType(kTypeInt32);
  int32_t seven = 7;
  v.SetValue(&seven);
  v.Converter()->type |= kTypeFlag400;
  for (uint32_t answer : {100u, 101u, 250u}) {
    StandIn().AnswerEveryConversion(answer);
    EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeWideString, 0, 0), answer);
    EXPECT_EQ(v.TypeWord(), kTypeInt32 | kTypeFlag400);
    EXPECT_EQ(ValueOf<int32_t>(v), 7);
  }
  EXPECT_EQ(StandIn().CallCount(kFinishConversionEntryName), 0u);

  // The table's own failures too: a value out of the target's range.
  StandIn().AnswerEveryConversion(0);
  HostValue big;
  big.SetType(kTypeInt64);
  int64_t huge = int64_t{1} << 40;
  big.SetValue(&huge);
  EXPECT_EQ(ConvertValueThroughHost(big.Record(), kTypeInt32, 0, 0), ConversionStandIn::kOutOfRange);
  EXPECT_EQ(big.TypeWord(), kTypeInt64);
  EXPECT_EQ(ValueOf<int64_t>(big), huge);
}

TEST_F(ConvertThroughHostTest, WithoutTheHostsEntriesNothingIsConverted) {
  ResetVmEntries();
  HostValue v;
  v.SetType(kTypeInt32);
  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeInt64, 0, 0), kConversionUnavailable);
  EXPECT_EQ(v.TypeWord(), kTypeInt32);
  EXPECT_EQ(StandIn().Calls().size(), 0u);
}

TEST_F(ConvertThroughHostTest, ConversionsOfSeparateValuesOnSeveralThreadsThread) {
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 200; ++i) {
        HostValue v;
        v.SetType(kTypeInt32);
        const int32_t n = t * 1000 + i;
        v.SetValue(&n);
        const std::string digits = std::to_string(n);
        if (ConvertValueThroughHost(v.Record(), kTypeWideString, 0, 0) != 0 ||
            WideContent(v) != std::u16string(digits.begin(), digits.end()))
          ++wrong;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(StandIn().CallCount(kFinishConversionEntryName), 800u);
}

// A host whose conversions fill everything the target's class reads: nine
// UTF-16 characters and their terminator for class 25.
uint32_t ConvertToNineCharacters(const void*, uint32_t, void* result, uint32_t toType, uintptr_t, uintptr_t) {
  if (toType != kTypeFixedWide9) return 100;
  std::memcpy(result, u"123456789", 20);
  return 3;  // answers below 100 are handed back as they are
}
uint32_t FinishNothing(void*, uint32_t) { return 0; }

void* FindNineCharacterHost(void*, const char* name) {
  if (std::strcmp(name, kConversionEntryName) == 0) return reinterpret_cast<void*>(&ConvertToNineCharacters);
  if (std::strcmp(name, kFinishConversionEntryName) == 0) return reinterpret_cast<void*>(&FinishNothing);
  return nullptr;
}

TEST_F(ConvertThroughHostTest, TheResultBufferHoldsWhatTheWidestClassReads) {
  ASSERT_EQ(InitVmConversionEntries(kModule, 2, 0, &FindNineCharacterHost), 1);
  HostValue v;
  v.SetType(kTypeInt32);
  EXPECT_EQ(ConvertValueThroughHost(v.Record(), kTypeFixedWide9, 0, 0), 3u);
  EXPECT_EQ(v.TypeWord(), kTypeFixedWide9);
  EXPECT_EQ(WideContent(v), u"123456789");
}

}  // namespace
}  // namespace vl
