/*
 * Checks a map from 32-bit ids to strings that grows through a shared list of primes. Text passed
 * as characters is copied, while a CRefString is shared by reference count. The host fixture
 * counts live string buffers and can make an allocation fail, which shows whether the map releases
 * its strings and survives a failed Set.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/id_string_map.h"
#include "foundation/primes.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

// Gives every key its own text, such as v42, so a value found under the wrong key shows up.
std::u16string TextOf(uint32_t key) {
  std::u16string s = u"v";
  for (char c : std::to_string(key)) s += static_cast<char16_t>(c);
  return s;
}

TEST(IdStringMap, StartsWithThePrimeAtOrAboveItsSize) {
  CIdStringMap map(7);
  EXPECT_EQ(map.BucketCount(), 17u);
  EXPECT_EQ(map.Capacity(), 7u);
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(map.Find(1), nullptr);
  CIdStringMap larger(100);
  EXPECT_EQ(larger.BucketCount(), 193u);
}

TEST(IdStringMap, ThousandKeysOneReplacedAllFoundAfterGrowth) {
  CIdStringMap map(7);
  for (uint32_t key = 0; key < 1000; ++key) ASSERT_TRUE(map.Set(key * 7919u, TextOf(key).c_str()));
  // An existing key is replaced in place, so the count below stays at 1000.
  ASSERT_TRUE(map.Set(500 * 7919u, u"replaced"));
  EXPECT_EQ(map.Count(), 1000u);
  EXPECT_GE(map.Capacity(), 1000u);
  // The buckets grew with the entries, from the shared list of primes.
  EXPECT_GT(map.BucketCount(), 1000u);
  bool isListed = false;
  for (uint32_t p : kBucketPrimes) isListed = isListed || p == map.BucketCount();
  EXPECT_TRUE(isListed);
  for (uint32_t key = 0; key < 1000; ++key) {
    const char16_t* v = map.Find(key * 7919u);
    ASSERT_NE(v, nullptr) << key;
    EXPECT_EQ(std::u16string(v), key == 500 ? u"replaced" : TextOf(key)) << key;
  }
  EXPECT_EQ(map.Find(1), nullptr);
}

TEST(IdStringMap, KeysOfOneBucketChainApart) {
  CIdStringMap map(7);
  // 17 buckets: these keys share bucket 3.
  for (uint32_t key : {3u, 20u, 37u, 54u}) ASSERT_TRUE(map.Set(key, TextOf(key).c_str()));
  for (uint32_t key : {3u, 20u, 37u, 54u}) EXPECT_EQ(std::u16string(map.Find(key)), TextOf(key));
  // 71 = 4 * 17 + 3 falls into bucket 3 as well, so the search must walk the whole chain before it
  // gives up.
  EXPECT_EQ(map.Find(71), nullptr);
}

TEST(IdStringMap, EmptyAndNullTextsAreStoredAsEmpty) {
  CIdStringMap map;
  ASSERT_TRUE(map.Set(1, u""));
  // The cast picks the overload for characters, since a bare nullptr could be ambiguous. Find
  // answers null only for an absent key, so a null text has to be stored as an empty one.
  ASSERT_TRUE(map.Set(2, static_cast<const char16_t*>(nullptr)));
  ASSERT_NE(map.Find(1), nullptr);
  EXPECT_EQ(std::u16string(map.Find(1)), u"");
  EXPECT_EQ(std::u16string(map.Find(2)), u"");
  EXPECT_TRUE(map.Contains(2));
  EXPECT_FALSE(map.Contains(3));
}

TEST(IdStringMap, StoresACopyAndSharesStrings) {
  CIdStringMap map;
  std::u16string text = u"abc";
  ASSERT_TRUE(map.Set(9, text.c_str()));
  text[0] = u'x';
  EXPECT_EQ(std::u16string(map.Find(9)), u"abc");

  CRefString shared;
  ASSERT_EQ(shared.Assign(u"shared"), 0u);
  ASSERT_TRUE(map.Set(10, shared));
  // The same pointer means no copy was made; the two references are the local string's and the
  // map's.
  EXPECT_EQ(map.Find(10), shared.Text());
  EXPECT_EQ(RefCountOf(shared), 2u);
}

TEST(IdStringMap, ClearReleasesEveryStringAndTheMapStaysUsable) {
  CIdStringMap map(3);
  for (uint32_t key = 0; key < 50; ++key) ASSERT_TRUE(map.Set(key, TextOf(key).c_str()));
  // One buffer for each entry: growing from 3 moved the strings without leaving copies behind.
  EXPECT_EQ(LiveBuffers(), 50);
  map.Clear();
  EXPECT_EQ(LiveBuffers(), 0);
  EXPECT_EQ(map.Count(), 0u);
  EXPECT_EQ(map.Find(7), nullptr);
  ASSERT_TRUE(map.Set(7, u"again"));
  EXPECT_EQ(std::u16string(map.Find(7)), u"again");
}

TEST(IdStringMap, FailedCopyLeavesTheMapAsItWas) {
  CIdStringMap map;
  ASSERT_TRUE(map.Set(1, u"one"));
  Allocator().FailNthCall(1, 8);
  // The new copy must exist before the old string is let go, or this failure would lose "one".
  EXPECT_FALSE(map.Set(1, u"uno"));
  EXPECT_EQ(std::u16string(map.Find(1)), u"one");
  Allocator().FailNthCall(1, 8);
  EXPECT_FALSE(map.Set(2, u"two"));
  // A new key must not leave a half-made entry behind when its text cannot be copied.
  EXPECT_FALSE(map.Contains(2));
  EXPECT_EQ(map.Count(), 1u);
}

}  // namespace
}  // namespace vl::test
