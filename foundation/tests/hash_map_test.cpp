/*
 * Checks a chained hash map from uintptr_t keys to uintptr_t values, and the list of primes used
 * for bucket counts. The map leaves hashing and comparing to virtual methods, so the tests derive
 * a class with a predictable hash and choose keys that collide on purpose.
 */
#include "foundation/hash_map.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/primes.h"

namespace vl {
namespace {

// Keys are numbers; every key with the same value modulo 31 collides.
class NumberMap : public CHashMap {
 public:
  // The 3 and the 1 are stored with the map and read back through Word1 and Word2.
  explicit NumberMap(uint32_t buckets = 31) : CHashMap(buckets, 3, 1) {}
  // The key is its own hash, so with 31 buckets key 36 lands in bucket 36 % 31 = 5.
  uint32_t Hash(uintptr_t key) const override { return static_cast<uint32_t>(key); }
  bool Equals(uintptr_t a, uintptr_t b) const override { return a == b; }
};

TEST(HashMap, CollidingKeysShareABucketAndStayApart) {
  NumberMap map;
  EXPECT_EQ(map.BucketCount(), 31u);
  EXPECT_EQ(map.Word1(), 3u);
  EXPECT_EQ(map.Word2(), 1u);
  const uintptr_t keys[] = {5, 36, 67, 98};  // all in bucket 5
  for (uintptr_t k : keys) ASSERT_TRUE(map.Insert(k, k * 10));
  EXPECT_EQ(map.Bucket(5).Count(), 4);
  EXPECT_EQ(map.Count(), 4);
  for (uintptr_t k : keys) {
    uintptr_t value = 0, stored = 0;
    ASSERT_TRUE(map.Lookup(k, &value, &stored));
    EXPECT_EQ(value, k * 10);
    EXPECT_EQ(stored, k);
  }
}

TEST(HashMap, AnAbsentKeyIsNotFoundAndLeavesTheOutputs) {
  NumberMap map;
  map.Insert(5, 50);
  uintptr_t value = 0, stored = 0;
  EXPECT_FALSE(map.Lookup(36, &value, &stored));  // same bucket, other key
  EXPECT_FALSE(map.Lookup(6, &value, &stored));   // empty bucket
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(stored, 0u);
  EXPECT_TRUE(map.Lookup(5));  // both outputs optional
}

TEST(HashMap, TheFirstEqualEntryAnswersAndSetReplacesIt) {
  NumberMap map;
  map.Insert(7, 1);
  // Insert does not look for an equal key, so there are now two entries for 7, and Lookup answers
  // with the one inserted first.
  map.Insert(7, 2);
  uintptr_t value = 0;
  ASSERT_TRUE(map.Lookup(7, &value));
  EXPECT_EQ(value, 1u);
  ASSERT_TRUE(map.Set(7, 3));
  ASSERT_TRUE(map.Lookup(7, &value));
  EXPECT_EQ(value, 3u);
  ASSERT_TRUE(map.Remove(7, &value));
  EXPECT_EQ(value, 3u);
  ASSERT_TRUE(map.Lookup(7, &value));
  // Remove took out only the first entry, which uncovers the second with its value untouched by
  // Set.
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(map.Count(), 1);
  map.RemoveAll();
  EXPECT_FALSE(map.Lookup(7));
  EXPECT_FALSE(map.Remove(7));
}

TEST(HashMap, ValuesCarryPointers) {
  NumberMap map(kBucketPrimes[0]);
  static int target = 0;
  ASSERT_TRUE(map.Insert(1, reinterpret_cast<uintptr_t>(&target)));
  uintptr_t value = 0;
  ASSERT_TRUE(map.Lookup(1, &value));
  EXPECT_EQ(reinterpret_cast<int*>(value), &target);
}

TEST(HashMap, AMapWithoutBucketsFindsNothing) {
  NumberMap map(0);
  // With no buckets there is nothing to take a remainder by, so Insert has to refuse.
  EXPECT_FALSE(map.Insert(1, 1));
  EXPECT_FALSE(map.Lookup(1));
}

TEST(BucketPrimes, TheSharedListAndItsCapacities) {
  EXPECT_EQ(kBucketPrimeCount, 29u);
  EXPECT_EQ(kBucketPrimes[0], 17u);
  EXPECT_EQ(kBucketPrimes[28], 4294967291u);
  for (size_t i = 1; i < kBucketPrimeCount; ++i) EXPECT_LT(kBucketPrimes[i - 1], kBucketPrimes[i]);
  EXPECT_EQ(BucketPrimeCapacity(0), 8u);
  EXPECT_EQ(BucketPrimeIndexFor(7), 0u);
  EXPECT_EQ(BucketPrimeIndexFor(17), 0u);
  EXPECT_EQ(BucketPrimeIndexFor(18), 1u);
  // No listed prime reaches 4294967295, so the index stops at the last one.
  EXPECT_EQ(BucketPrimeIndexFor(4294967295u), 28u);
}

}  // namespace
}  // namespace vl
