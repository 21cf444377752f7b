// Blocks for pools that a conversion fills from start to end (the nodes and
// texts of a tag tree). A block of a few megabytes is mapped from the
// system on its own, aligned for huge pages and advised to use them where
// the system offers them: filling fresh memory then costs one page fault
// per 2 MB instead of one per 4 KB page, which for a large document is much
// of the time spent building it. Smaller blocks are plain heap blocks. The
// memory is not initialised.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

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

// An allocator of large blocks for a container that holds a large input
// at once (a file read whole): its memory then fills a huge page at a
// time. Throws std::bad_alloc as std::allocator does.
template <typename T>
struct LargeBlockAllocator {
  using value_type = T;
  LargeBlockAllocator() = default;
  template <typename U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    void* block = n <= SIZE_MAX / sizeof(T) ? AllocateLargeBlock(n * sizeof(T)) : nullptr;
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t n) noexcept { FreeLargeBlock(block, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

// Blocks of exactly kLargeBlockBytes, kept when given back, up to `limit`
// of them, for the next Take: a pool that frees blocks while it goes on
// taking new ones (a tree handed on in segments) then reuses memory that is
// mapped and touched already instead of having the system clear fresh
// pages for it. Blocks of other sizes come from AllocateLargeBlock and go
// straight back. The stock frees what it keeps when it is destroyed.
class CLargeBlockStock {
 public:
  explicit CLargeBlockStock(size_t limit) : m_limit(limit) {}
  CLargeBlockStock(const CLargeBlockStock&) = delete;
  CLargeBlockStock& operator=(const CLargeBlockStock&) = delete;
  ~CLargeBlockStock() { Clear(); }

  // A block of at least bytes bytes (see AllocateLargeBlock), or null when
  // memory ran out. A kept block holds what was last written in it.
  void* Take(size_t bytes);
  // Keeps or frees a block of Take(bytes) (null: nothing).
  void Give(void* block, size_t bytes);
  // Frees the blocks kept.
  void Clear();
  size_t Kept() const { return m_kept.size(); }

 private:
  size_t m_limit;
  std::vector<void*> m_kept;
};

}  // namespace vl
