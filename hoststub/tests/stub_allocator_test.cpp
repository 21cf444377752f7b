#include "hoststub/services/stub_allocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "testsupport/heap_watch.h"
#include "testsupport/host_fixture.h"

namespace vl::hoststub {
namespace {

using test::HeaderOf;

// Each test uses its own allocator, so the shared one stays at zero.
class StubAllocatorTest : public testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(alloc_.LiveBuffers(), 0); }
  StubAllocator alloc_;
};

TEST_F(StubAllocatorTest, NewBufferHasTheHeaderAndZeroRoomBehindTheCapacity) {
  alloc_.SetInitialFlags(0x5);
  void* data = nullptr;
  ASSERT_EQ(alloc_.Allocate(&data, 10), 0u);
  ASSERT_NE(data, nullptr);
  const auto& h = HeaderOf(data);
  EXPECT_EQ(h.flags, 0x5u);
  EXPECT_EQ(h.refCount, 1u);
  EXPECT_GE(h.capacity, 10u);
  EXPECT_EQ(h.length, 0u);
  auto* bytes = static_cast<uint8_t*>(data);
  EXPECT_EQ(bytes[h.capacity], 0);
  EXPECT_EQ(bytes[h.capacity + 1], 0);
  EXPECT_EQ(alloc_.LiveBuffers(), 1);
  EXPECT_TRUE(alloc_.Owns(data));
  alloc_.Free(data);
  EXPECT_EQ(alloc_.LiveBuffers(), 0);
  EXPECT_FALSE(alloc_.Owns(data));
}

TEST_F(StubAllocatorTest, ZeroBytesStillMakesABuffer) {
  void* data = nullptr;
  ASSERT_EQ(alloc_.Allocate(&data, 0), 0u);
  EXPECT_EQ(HeaderOf(data).capacity, 0u);
  EXPECT_EQ(static_cast<uint8_t*>(data)[0], 0);
  alloc_.Free(data);
}

TEST_F(StubAllocatorTest, ReallocateKeepsContentLengthAndFlags) {
  for (auto growth : {AllocatorGrowth::Exact, AllocatorGrowth::Geometric}) {
    alloc_.SetGrowth(growth);
    void* data = nullptr;
    ASSERT_EQ(alloc_.Allocate(&data, 4), 0u);
    std::memcpy(data, "abcd", 4);
    auto* h = const_cast<hostabi::RefStringHeader*>(&HeaderOf(data));
    h->length = 4;
    h->flags = 1;
    ASSERT_EQ(alloc_.Reallocate(&data, 100), 0u);
    EXPECT_EQ(std::memcmp(data, "abcd", 4), 0);
    EXPECT_EQ(HeaderOf(data).length, 4u);
    EXPECT_EQ(HeaderOf(data).flags, 1u);
    EXPECT_EQ(HeaderOf(data).refCount, 1u);
    EXPECT_GE(HeaderOf(data).capacity, 100u);
    auto* bytes = static_cast<uint8_t*>(data);
    EXPECT_EQ(bytes[HeaderOf(data).capacity], 0);
    EXPECT_EQ(bytes[HeaderOf(data).capacity + 1], 0);
    alloc_.Free(data);
  }
}

// Fresh capacity is filled with the fill byte unless the fill is turned
// off; either way a new buffer reads as empty text with zero room behind
// its capacity, and Reset turns the fill back on.
TEST_F(StubAllocatorTest, FreshCapacityIsFilledUnlessTheFillIsOff) {
  auto filled = [](const void* data, uint32_t from, uint32_t to) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = from; i < to; ++i)
      if (bytes[i] != StubAllocator::kFillByte) return false;
    return true;
  };
  for (bool fill : {true, false}) {
    if (!fill) alloc_.SetFillFresh(false);
    alloc_.SetGrowth(AllocatorGrowth::Exact);
    void* data = nullptr;
    ASSERT_EQ(alloc_.Allocate(&data, 64), 0u);
    auto* bytes = static_cast<uint8_t*>(data);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[64], 0);
    EXPECT_EQ(bytes[65], 0);
    if (fill) {
      EXPECT_TRUE(filled(data, 2, 64));
    }
    std::memset(data, 'a', 64);
    ASSERT_EQ(alloc_.Reallocate(&data, 4096), 0u);
    bytes = static_cast<uint8_t*>(data);
    EXPECT_EQ(bytes[63], 'a');
    EXPECT_EQ(bytes[4096], 0);
    EXPECT_EQ(bytes[4097], 0);
    if (fill) {
      EXPECT_TRUE(filled(data, 64, 4096));
    }
    alloc_.Free(data);
  }
  alloc_.Reset();
  void* data = nullptr;
  ASSERT_EQ(alloc_.Allocate(&data, 16), 0u);
  EXPECT_TRUE(filled(data, 2, 16));
  alloc_.Free(data);
}

TEST_F(StubAllocatorTest, GrowthPolicyDecidesTheCapacity) {
  void* data = nullptr;
  ASSERT_EQ(alloc_.Allocate(&data, 100), 0u);
  alloc_.SetGrowth(AllocatorGrowth::Exact);
  ASSERT_EQ(alloc_.Reallocate(&data, 102), 0u);
  EXPECT_EQ(HeaderOf(data).capacity, 102u);
  alloc_.SetGrowth(AllocatorGrowth::Geometric);
  ASSERT_EQ(alloc_.Reallocate(&data, 104), 0u);
  EXPECT_EQ(HeaderOf(data).capacity, 153u);  // 102 + 102 / 2
  alloc_.Free(data);
}

TEST_F(StubAllocatorTest, ReallocatingNothingAllocates) {
  void* data = nullptr;
  ASSERT_EQ(alloc_.Reallocate(&data, 8), 0u);
  EXPECT_EQ(HeaderOf(data).refCount, 1u);
  EXPECT_EQ(alloc_.LiveBuffers(), 1);
  alloc_.Free(data);
}

TEST_F(StubAllocatorTest, FailsTheNthCallWithTheGivenCodeOnce) {
  alloc_.FailNthCall(2, 1234);
  void* a = nullptr;
  void* b = nullptr;
  EXPECT_EQ(alloc_.Allocate(&a, 4), 0u);
  EXPECT_EQ(alloc_.Reallocate(&a, 40), 1234u);  // the second call
  EXPECT_GE(HeaderOf(a).capacity, 4u);
  EXPECT_EQ(alloc_.Allocate(&b, 4), 0u);  // only once
  alloc_.Free(a);
  alloc_.Free(b);
}

TEST_F(StubAllocatorTest, PersistentFailureFailsEveryLaterCall) {
  alloc_.FailNthCall(1, 77, true);
  void* a = nullptr;
  EXPECT_EQ(alloc_.Allocate(&a, 4), 77u);
  EXPECT_EQ(alloc_.AllocateHinted(&a, 4, 9), 77u);
  EXPECT_EQ(a, nullptr);
  alloc_.ClearFailure();
  EXPECT_EQ(alloc_.Allocate(&a, 4), 0u);
  alloc_.Free(a);
}

TEST_F(StubAllocatorTest, RefusesBuffersAboveItsLimit) {
  alloc_.SetMaxBytes(64);
  void* a = nullptr;
  EXPECT_EQ(alloc_.Allocate(&a, 65), StubAllocator::kOutOfMemory);
  EXPECT_EQ(a, nullptr);
  ASSERT_EQ(alloc_.Allocate(&a, 64), 0u);
  EXPECT_EQ(alloc_.Reallocate(&a, 65), StubAllocator::kOutOfMemory);
  alloc_.Free(a);
}

TEST_F(StubAllocatorTest, HintedOperationsRecordTheHintAndCountTheirSlot) {
  EXPECT_EQ(alloc_.Version(), 2u);
  void* a = nullptr;
  ASSERT_EQ(alloc_.AllocateHinted(&a, 4, 0x1234), 0u);
  EXPECT_EQ(alloc_.LastHint(), 0x1234u);
  ASSERT_EQ(alloc_.ReallocateHinted(&a, 8, 0x99), 0u);
  EXPECT_EQ(alloc_.LastHint(), 0x99u);
  alloc_.Free(a);
  EXPECT_EQ(alloc_.Calls(0), 1u);
  EXPECT_EQ(alloc_.Calls(4), 1u);
  EXPECT_EQ(alloc_.Calls(5), 1u);
  EXPECT_EQ(alloc_.Calls(3), 1u);
  EXPECT_EQ(alloc_.Calls(1), 0u);
}

using StubAllocatorDeathTest = StubAllocatorTest;

TEST_F(StubAllocatorDeathTest, MisuseTraps) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  static char notABuffer[32];
  EXPECT_DEATH(alloc_.Free(notABuffer + 16), "not a live buffer");
  alloc_.SetVersion(1);
  void* a = nullptr;
  EXPECT_DEATH(alloc_.AllocateHinted(&a, 4, 0), "version 1");
  ASSERT_EQ(alloc_.Allocate(&a, 4), 0u);
  const_cast<hostabi::RefStringHeader&>(HeaderOf(a)).refCount = 2;
  EXPECT_DEATH(alloc_.Reallocate(&a, 8), "shared buffer");
  const_cast<hostabi::RefStringHeader&>(HeaderOf(a)).refCount = 1;
  alloc_.Free(a);
}

// The memory mapping that holds address p, as [start, end), from the
// process's map; {0, 0} when none does.
std::pair<uintptr_t, uintptr_t> MappingOf(const void* p) {
  std::FILE* maps = std::fopen("/proc/self/maps", "r");
  if (maps == nullptr) return {0, 0};
  const auto at = reinterpret_cast<uintptr_t>(p);
  char line[512];
  std::pair<uintptr_t, uintptr_t> found{0, 0};
  while (std::fgets(line, sizeof line, maps) != nullptr) {
    unsigned long start = 0, end = 0;
    if (std::sscanf(line, "%lx-%lx", &start, &end) == 2 && start <= at && at < end) found = {start, end};
  }
  std::fclose(maps);
  return found;
}

// A large buffer is advised to use huge pages as a whole: advice on a part
// of the C library's own mapping of the block would split it, and growing
// the block would then copy it instead of moving its mapping.
TEST_F(StubAllocatorTest, ALargeBufferStaysOneMapping) {
  if (VL_HEAP_WATCH) GTEST_SKIP() << "the sanitizer's allocator maps its blocks its own way";
  constexpr uint32_t kBytes = 24u << 20;
  void* data = nullptr;
  ASSERT_EQ(alloc_.Allocate(&data, kBytes), 0u);
  const auto [start, end] = MappingOf(data);
  ASSERT_NE(end, 0u);
  EXPECT_GE(end, reinterpret_cast<uintptr_t>(data) + kBytes) << "the block's mapping was split";
  alloc_.Free(data);
}

}  // namespace
}  // namespace vl::hoststub
