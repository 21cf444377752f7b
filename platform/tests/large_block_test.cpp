#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace vl {
namespace {

TEST(LargeBlock, BlocksOfEverySizeHoldWhatIsWrittenUntilFreed) {
  for (size_t bytes : {size_t{1}, size_t{4096}, kLargeBlockBytes - 1, kLargeBlockBytes, kLargeBlockBytes + 1,
                       3 * kLargeBlockBytes}) {
    std::unique_ptr<uint8_t, LargeBlockFree> block(static_cast<uint8_t*>(AllocateLargeBlock(bytes)),
                                                   LargeBlockFree{bytes});
    ASSERT_NE(block, nullptr) << bytes;
    // A large block is aligned for huge pages.
    if (bytes >= kLargeBlockBytes) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % kLargeBlockBytes, 0u);
    }
    std::memset(block.get(), 0xA5, bytes);
    EXPECT_EQ(block.get()[0], 0xA5);
    EXPECT_EQ(block.get()[bytes - 1], 0xA5);
  }
  FreeLargeBlock(nullptr, kLargeBlockBytes);
  FreeLargeBlock(nullptr, 1);
}

TEST(LargeBlock, ASizeNoMappingCanHoldGivesNull) { EXPECT_EQ(AllocateLargeBlock(SIZE_MAX - 1), nullptr); }

}  // namespace
}  // namespace vl
