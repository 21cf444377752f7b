/*
 * Hands out memory by size: requests below kLargeBlockBytes come from malloc, larger ones from a
 * mapping of their own. Nothing records which way a block was made, so freeing must be given the
 * byte count that was asked for. The stock sits on top and recycles blocks of exactly one step.
 */
#include "platform/large_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace vl {

namespace {

size_t Rounded(size_t bytes) { return (bytes + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes; }

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  // malloc(0) may answer null, which a caller would take for memory running out.
  if (bytes < kLargeBlockBytes) return std::malloc(bytes != 0 ? bytes : 1);
  // Keeps the rounding and the extra step added for alignment from wrapping round.
  if (bytes > SIZE_MAX / 2) return nullptr;
  const size_t size = Rounded(bytes);
  // Mapped with room to align it, and what lies outside the aligned block
  // given back.
  void* mapped = mmap(nullptr, size + kLargeBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  // A 2 MB request mapped at 5 MB spans 5 to 9 MB: the block is 6 to 8, and 1 MB goes back at each
  // end.
  const uintptr_t aligned = (start + kLargeBlockBytes - 1) / kLargeBlockBytes * kLargeBlockBytes;
  if (aligned > start) munmap(mapped, aligned - start);
  const uintptr_t end = start + size + kLargeBlockBytes;
  if (end > aligned + size) munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
  void* block = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
  // Only advice: without huge pages the block works as any other.
  madvise(block, size, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kLargeBlockBytes)
    std::free(block);
  else
    munmap(block, Rounded(bytes));
}

void* CLargeBlockStock::Take(size_t bytes) {
  if (bytes == kLargeBlockBytes && !m_kept.empty()) {
    void* block = m_kept.back();
    m_kept.pop_back();
    return block;
  }
  return AllocateLargeBlock(bytes);
}

void CLargeBlockStock::Give(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (bytes == kLargeBlockBytes && m_kept.size() < m_limit) {
    try {
      m_kept.push_back(block);
      return;
    } catch (const std::bad_alloc&) {
      // No room to keep it: it is freed.
    }
  }
  FreeLargeBlock(block, bytes);
}

void CLargeBlockStock::Clear() {
  for (void* block : m_kept) FreeLargeBlock(block, kLargeBlockBytes);
  m_kept.clear();
}

}  // namespace vl
