/*
 * Exercises large blocks at three levels: the raw allocate and free calls, a standard allocator
 * that feeds a string, and a stock that keeps freed blocks for reuse. The size kLargeBlockBytes is
 * the dividing line: from it upwards blocks are aligned to that size, and only blocks of exactly
 * that size stay in the stock.
 */
#include "platform/large_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace vl {
namespace {

TEST(LargeBlock, BlocksOfEverySizeHoldWhatIsWrittenUntilFreed) {
  // The sizes straddle kLargeBlockBytes by one byte on either side, where the alignment promise
  // begins.
  for (size_t bytes : {size_t{1}, size_t{4096}, kLargeBlockBytes - 1, kLargeBlockBytes, kLargeBlockBytes + 1,
                       3 * kLargeBlockBytes}) {
    // The deleter carries the size because FreeLargeBlock takes it along with the pointer.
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

TEST(LargeBlockAllocator, AStringGrowsThroughLargeBlocksAndKeepsItsText) {
  using Bytes = std::basic_string<char, std::char_traits<char>, LargeBlockAllocator<char>>;
  Bytes text;
  std::string expected;
  // From a short text through several growths past the size of a large block.
  for (size_t piece = 0; expected.size() < 3 * kLargeBlockBytes; ++piece) {
    // Lengths cycle from 4096 to 4102 and letters from a to z, so a piece lost or misplaced during
    // a growth breaks the comparison.
    const std::string part(4096 + piece % 7, static_cast<char>('a' + piece % 26));
    text.append(part);
    expected.append(part);
  }
  ASSERT_EQ(text.size(), expected.size());
  EXPECT_TRUE(std::string_view(text) == expected);
  Bytes copy = text;
  // The temporary takes over the buffer of text and frees it at the end of the statement, so the
  // copy compares equal below only if it has storage of its own.
  Bytes().swap(text);
  EXPECT_TRUE(text.empty());
  EXPECT_TRUE(std::string_view(copy) == expected);
  Bytes sized;
  sized.reserve(kLargeBlockBytes);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(sized.data()) % kLargeBlockBytes, 0u);
}

TEST(LargeBlockStock, KeepsLargeBlocksUpToItsLimitAndHandsThemOutAgain) {
  CLargeBlockStock stock(2);
  void* a = stock.Take(kLargeBlockBytes);
  void* b = stock.Take(kLargeBlockBytes);
  void* c = stock.Take(kLargeBlockBytes);
  ASSERT_TRUE(a && b && c);
  std::memset(a, 0x5A, kLargeBlockBytes);
  stock.Give(a, kLargeBlockBytes);
  stock.Give(b, kLargeBlockBytes);
  stock.Give(c, kLargeBlockBytes);  // past the limit: freed
  EXPECT_EQ(stock.Kept(), 2u);
  void* again = stock.Take(kLargeBlockBytes);
  void* first = stock.Take(kLargeBlockBytes);
  // The block given last comes out first: c found the stock full, so b is on top and a follows.
  EXPECT_EQ(again, b);
  EXPECT_EQ(first, a);
  // The byte written before Give is still there: a kept block is not cleared, so a caller of Take
  // cannot count on zeros.
  EXPECT_EQ(static_cast<uint8_t*>(first)[kLargeBlockBytes - 1], 0x5A);
  EXPECT_EQ(stock.Kept(), 0u);
  // Other sizes are never kept.
  void* small = stock.Take(4096);
  void* large = stock.Take(2 * kLargeBlockBytes);
  ASSERT_TRUE(small && large);
  stock.Give(small, 4096);
  stock.Give(large, 2 * kLargeBlockBytes);
  stock.Give(nullptr, kLargeBlockBytes);
  EXPECT_EQ(stock.Kept(), 0u);
  stock.Give(again, kLargeBlockBytes);
  stock.Give(first, kLargeBlockBytes);
  EXPECT_EQ(stock.Kept(), 2u);
  // The destructor frees what is kept.
}

}  // namespace
}  // namespace vl
