// Blocks for pools that a conversion fills from start to end (the nodes and
// texts of a tag tree). A block of a few megabytes is mapped from the
// system on its own, aligned for huge pages and advised to use them where
// the system offers them: filling fresh memory then costs one page fault
// per 2 MB instead of one per 4 KB page, which for a large document is much
// of the time spent building it. Smaller blocks are plain heap blocks. The
// memory is not initialised.
#pragma once
#include <cstddef>

namespace vl {

// The size from which a block is mapped on its own, and the step in which
// such a block is rounded up.
inline constexpr size_t kLargeBlockBytes = size_t{2} << 20;

// A block of at least bytes bytes, or null when memory ran out.
void* AllocateLargeBlock(size_t bytes);
// Frees a block of AllocateLargeBlock(bytes) (null: nothing).
void FreeLargeBlock(void* block, size_t bytes);

// The deleter of a block, which knows its size.
struct LargeBlockFree {
  size_t bytes = 0;
  void operator()(void* block) const { FreeLargeBlock(block, bytes); }
};

}  // namespace vl
