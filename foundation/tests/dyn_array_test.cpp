#include "foundation/dyn_array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "allocation_failure.h"

namespace vl {
namespace {

// Counts the growths of an array.
class CountingArray : public CDynArray {
 public:
  using CDynArray::CDynArray;
  bool Grow() override {
    ++grows;
    return CDynArray::Grow();
  }
  int grows = 0;
};

// Fills an array to exactly `capacity` elements (count == capacity).
void FillTo(CDynArray& a, int32_t capacity) {
  ASSERT_TRUE(a.ReserveMore(capacity));
  ASSERT_EQ(a.Capacity(), capacity);
  std::vector<uint8_t> element(a.ElementSize(), 0xAB);
  while (a.Count() < capacity) ASSERT_TRUE(a.Append(element.data()));
  ASSERT_EQ(a.Capacity(), capacity);
}

struct GrowCase {
  uint32_t elementSize;
  int32_t growBy;
  int32_t capacity;
  int32_t expected;  // capacity after one more append
};

class DynArrayGrowth : public testing::TestWithParam<GrowCase> {};

TEST_P(DynArrayGrowth, NextAppendGrowsByTheRule) {
  const GrowCase& c = GetParam();
  CountingArray a(c.elementSize, c.growBy);
  FillTo(a, c.capacity);
  a.grows = 0;
  std::vector<uint8_t> element(c.elementSize, 0xCD);
  ASSERT_TRUE(a.Append(element.data()));
  EXPECT_EQ(a.grows, 1);
  EXPECT_EQ(a.Capacity(), c.expected);
  EXPECT_EQ(a.Count(), c.capacity + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DynArrayGrowth,
    testing::Values(GrowCase{8, 1, 101, 121},    // many small elements: steps of 20
                    GrowCase{300, 1, 101, 102},  // large elements keep steps of 1
                    GrowCase{256, 1, 101, 121},  // 256 bytes still count as small
                    GrowCase{8, 1, 100, 101},    // not above 100 yet
                    GrowCase{8, 2, 102, 104},    // grow-by other than 1 is kept
                    GrowCase{8, 10, 10, 20},
                    GrowCase{4, 0, 5, 6}));      // grow-by 0 counts as 1

TEST(DynArray, AppendCopiesElementsInOrder) {
  CDynArrayOf<uint64_t> a(3);
  for (uint64_t i = 0; i < 50; ++i) ASSERT_TRUE(a.Append(i * 7));
  ASSERT_EQ(a.Count(), 50);
  for (int32_t i = 0; i < 50; ++i) EXPECT_EQ(a[i], static_cast<uint64_t>(i) * 7);
  EXPECT_EQ(a.AtOrNull(50), nullptr);
  EXPECT_EQ(a.AtOrNull(-1), nullptr);
}

TEST(DynArray, ReserveMoreMakesRoomInOneGrowth) {
  CountingArray a(4, 10);
  FillTo(a, 10);
  a.grows = 0;
  ASSERT_TRUE(a.ReserveMore(25));
  EXPECT_EQ(a.grows, 1);
  EXPECT_EQ(a.Capacity(), 40);
  EXPECT_EQ(a.GrowBy(), 10);  // restored after the call
}

TEST(DynArray, ReserveMoreWithinRoomOrNonPositiveDoesNothing) {
  CountingArray a(4, 10);
  ASSERT_TRUE(a.ReserveMore(5));
  a.grows = 0;
  EXPECT_TRUE(a.ReserveMore(5));
  EXPECT_TRUE(a.ReserveMore(0));
  EXPECT_TRUE(a.ReserveMore(-3));
  EXPECT_EQ(a.grows, 0);
  EXPECT_EQ(a.Capacity(), 10);
}

TEST(DynArray, AssignFromCopiesIntoAnExactBlockAndShrinkFits) {
  CDynArrayOf<int32_t> a(5);
  const int32_t values[] = {4, 5, 6};
  ASSERT_TRUE(a.AssignFrom(values, 3));
  EXPECT_EQ(a.Count(), 3);
  EXPECT_EQ(a.Capacity(), 3);
  EXPECT_EQ(a[2], 6);
  ASSERT_TRUE(a.Append(7));
  EXPECT_EQ(a.Capacity(), 8);
  a.Shrink();
  EXPECT_EQ(a.Capacity(), 4);
  a.RemoveAll();
  a.Shrink();
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.Data(), nullptr);
  ASSERT_TRUE(a.AssignFrom(values, 0));
  EXPECT_EQ(a.Count(), 0);
}

TEST(DynArray, InsertAndRemoveInsideTheRangeOnly) {
  CDynArrayOf<int32_t> a;
  for (int32_t v : {1, 2, 4}) a.Append(v);
  EXPECT_TRUE(a.InsertAt(2, 3));
  EXPECT_TRUE(a.InsertAt(4, 5));  // count: appends
  EXPECT_TRUE(a.InsertAt(0, 0));
  EXPECT_FALSE(a.InsertAt(7, 9));
  EXPECT_FALSE(a.InsertAt(-1, 9));
  EXPECT_TRUE(a.RemoveAt(5));
  EXPECT_FALSE(a.RemoveAt(5));
  EXPECT_FALSE(a.RemoveAt(-1));
  EXPECT_EQ(std::vector<int32_t>(a.begin(), a.end()), (std::vector<int32_t>{0, 1, 2, 3, 4}));
}

TEST(DynArray, FailedGrowthLeavesTheArrayUnchanged) {
  // 2 GiB elements grown 2^15 at a time: far more memory than any machine has.
  CDynArray a(0x80000000u, 1 << 15);
  uint8_t element = 0;
  EXPECT_FALSE(a.Append(&element));
  EXPECT_FALSE(a.ReserveMore(1));
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.Count(), 0);
  EXPECT_EQ(a.Data(), nullptr);
  EXPECT_EQ(a.GrowBy(), 1 << 15);
}

TEST(DynArray, ReserveMoreBeyondTheCountRangeFails) {
  CDynArray a(1, 10);
  EXPECT_FALSE(a.ReserveMore(INT32_MAX));
  EXPECT_EQ(a.Capacity(), 0);
  EXPECT_EQ(a.GrowBy(), 10);
}

}  // namespace
}  // namespace vl
