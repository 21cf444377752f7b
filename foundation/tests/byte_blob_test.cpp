#include "foundation/byte_blob.h"

#include <gtest/gtest.h>

#include <cstring>

#include "allocation_failure.h"

namespace vl {
namespace {

TEST(ByteBlob, ResizeGivesAFreshBufferOfTheNewSize) {
  CByteBlob blob;
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_EQ(blob.Data(), nullptr);
  ASSERT_TRUE(blob.Assign("abcdef", 6));
  EXPECT_EQ(std::memcmp(blob.Data(), "abcdef", 6), 0);
  const uint8_t* before = blob.Data();
  ASSERT_TRUE(blob.Resize(6));  // same size: nothing happens
  EXPECT_EQ(blob.Data(), before);
  ASSERT_TRUE(blob.Resize(3));
  EXPECT_EQ(blob.Size(), 3u);
  ASSERT_NE(blob.Data(), nullptr);
  ASSERT_TRUE(blob.Resize(0));
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_EQ(blob.Data(), nullptr);
}

TEST(ByteBlob, AFailedResizeLeavesAnEmptyBlob) {
#if VL_TEST_UNDER_ASAN
  CByteBlob blob;
  ASSERT_TRUE(blob.Assign("xyz", 3));
  // Above the sanitizer's allocation limit set for this program.
  EXPECT_FALSE(blob.Resize(0xFFFFFFF0u));
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_EQ(blob.Data(), nullptr);
  ASSERT_TRUE(blob.Resize(2));
  EXPECT_EQ(blob.Size(), 2u);
#else
  GTEST_SKIP() << "needs the sanitizer's allocation limit";
#endif
}

}  // namespace
}  // namespace vl
