/*
 * Checks the parameter object from which the driver reads its settings: the block it hands out,
 * the flags taken from that block, the order of its slots and the name it keeps. One test writes
 * the flags through raw byte offsets, so it fixes the layout of the block and not just the names
 * of its fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hoststub/services/raw_slot_call.h"
#include "rtfexport/driver_parameters.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hoststub::CallSlot;

struct Parameters {
  CDriverParameters* p = CDriverParameters::Create();
  ~Parameters() { EXPECT_EQ(p->Release(), 0u); }
};

TEST(DriverParameters, FreshObjectAsksForFlowModeLeftToRight) {
  Parameters params;
  auto* block = CallSlot<hostabi::DriverParameterBlock*>(params.p, 3);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size, 468u);
  EXPECT_EQ(block->version, 56u);
  // Every other byte of the block is zero.
  const auto* bytes = reinterpret_cast<const uint8_t*>(block);
  // Starts behind size and version, which fill the first eight bytes.
  for (size_t i = 8; i < sizeof(*block); ++i) ASSERT_EQ(bytes[i], 0) << i;
  const DriverSettings settings = ReadDriverSettings(params.p);
  EXPECT_FALSE(settings.frames);
  EXPECT_FALSE(settings.rightToLeft);
}

TEST(DriverParameters, FlagsAtTheirByteOffsets) {
  Parameters params;
  auto* bytes = reinterpret_cast<uint8_t*>(params.p->GetBlock());
  const uint32_t one = 1;
  const uint32_t two = 2;
  std::memcpy(bytes + 8, &one, 4);
  std::memcpy(bytes + 0x184, &two, 4);
  DriverSettings settings = ReadDriverSettings(params.p);
  EXPECT_TRUE(settings.frames);
  EXPECT_TRUE(settings.rightToLeft);
  // Only the value 2 means right to left.
  std::memcpy(bytes + 0x184, &one, 4);
  EXPECT_FALSE(ReadDriverSettings(params.p).rightToLeft);
}

TEST(DriverParameters, NullParametersGiveFlowModeLeftToRight) {
  const DriverSettings settings = ReadDriverSettings(nullptr);
  EXPECT_FALSE(settings.frames);
  EXPECT_FALSE(settings.rightToLeft);
}

TEST(DriverParameters, SlotsInOrder) {
  Parameters params;
  // A new object counts 1, so AddRef answers 2 and Release 1, leaving the last reference to
  // Parameters.
  EXPECT_EQ(CallSlot<uint32_t>(params.p, 0), 2u);
  EXPECT_EQ(CallSlot<uint32_t>(params.p, 1), 1u);
  EXPECT_EQ(CallSlot<int32_t>(params.p, 2), 2);
  EXPECT_EQ(CallSlot<void*>(params.p, 4), static_cast<void*>(params.p));
  EXPECT_EQ(CallSlot<int32_t>(params.p, 7), 0);
  EXPECT_EQ(CallSlot<int32_t>(params.p, 8), 0);
}

TEST(DriverParameters, NameIsACopyAndNullOrEmptyGiveTheEmptyName) {
  Parameters params;
  std::u16string name = u"Report";
  CallSlot<void, const char16_t*>(params.p, 5, name.c_str());
  // Changes the caller's buffer after the call, so a kept pointer would read "Xeport".
  name[0] = u'X';
  const char16_t* got = CallSlot<const char16_t*>(params.p, 6);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(std::u16string(got), u"Report");
  params.p->SetName(nullptr);
  EXPECT_EQ(params.p->GetName(), nullptr);
  EXPECT_EQ(params.p->Name().Length(), 0);
  // A name is set in between so that the empty string has something to clear.
  params.p->SetName(u"Again");
  params.p->SetName(u"");
  EXPECT_EQ(params.p->Name().Length(), 0);
}

TEST(DriverParameters, NameThatCannotBeCopiedBecomesEmpty) {
  Parameters params;
  params.p->SetName(u"First");
  // Makes the allocator fail for the second name. The first is not kept as a fallback: the length
  // is 0, not 5.
  Allocator().FailNthCall(1, 8);
  params.p->SetName(u"Second, longer than the first");
  EXPECT_EQ(params.p->Name().Length(), 0);
}

}  // namespace
}  // namespace vl::test
