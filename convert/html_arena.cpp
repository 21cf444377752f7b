#include "convert/html_arena.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/large_block.h"

#if defined(__SANITIZE_ADDRESS__)
#define VL_ARENA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_ARENA_ASAN 1
#endif
#endif
#if defined(VL_ARENA_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace vl {

namespace {

// Under AddressSanitizer a block given back stays unreadable until it is
// handed out again, so that a node used after its generation went is caught.
void MarkGivenBack(void* data, size_t size) {
#if defined(VL_ARENA_ASAN)
  ASAN_POISON_MEMORY_REGION(data, size);
#else
  (void)data;
  (void)size;
#endif
}

void MarkHandedOut(void* data, size_t size) {
#if defined(VL_ARENA_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(data, size);
#else
  (void)data;
  (void)size;
#endif
}

constexpr size_t kAlign = alignof(char16_t);
// Headers keep what follows them aligned like max_align_t; large blocks
// start at least that aligned, and blocks are cut from them in steps of
// kHeader + kBlockSize, a multiple of it.
constexpr size_t RoundToMaxAlign(size_t bytes) {
  return (bytes + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
         alignof(std::max_align_t);
}
constexpr size_t kHeader = RoundToMaxAlign(sizeof(void*) + sizeof(size_t) + sizeof(bool));
constexpr size_t kSlabHeader = RoundToMaxAlign(sizeof(void*));
static_assert((kHeader + CHTMLArena::kBlockSize) % alignof(std::max_align_t) == 0);
static_assert(kSlabHeader + kHeader + CHTMLArena::kBlockSize <= kLargeBlockBytes);

size_t RoundUp(size_t size) {
  if (size > SIZE_MAX - (kAlign - 1)) throw std::bad_alloc();
  return (size + kAlign - 1) & ~(kAlign - 1);
}

}  // namespace

CHTMLArena::Block* CHTMLArena::NewBlock(size_t size) {
  if (size == kBlockSize && m_spare != nullptr) {
    // A block given back by an older generation.
    Block* block = m_spare;
    MarkHandedOut(reinterpret_cast<char*>(block) + kHeader, kBlockSize);
    m_spare = block->previous;
    block->previous = m_blocks;
    m_blocks = block;
    return block;
  }
  if (size > SIZE_MAX - kHeader) throw std::bad_alloc();
  const bool cut = size == kBlockSize && m_reserved >= kSlabsFrom;
  void* memory = cut ? CutBlock(kHeader + size) : std::malloc(kHeader + size);
  if (memory == nullptr) throw std::bad_alloc();
  Block* block = static_cast<Block*>(memory);
  block->previous = m_blocks;
  block->size = size;
  block->inSlab = cut;
  m_blocks = block;
  m_reserved += size;
  return block;
}

void* CHTMLArena::CutBlock(size_t bytes) {
  if (static_cast<size_t>(m_slabLimit - m_slabCursor) < bytes) {
    void* memory = AllocateLargeBlock(kLargeBlockBytes);
    if (memory == nullptr) return nullptr;
    Slab* slab = static_cast<Slab*>(memory);
    slab->previous = m_slabs;
    m_slabs = slab;
    m_slabCursor = static_cast<char*>(memory) + kSlabHeader;
    m_slabLimit = static_cast<char*>(memory) + kLargeBlockBytes;
  }
  void* block = m_slabCursor;
  m_slabCursor += bytes;
  return block;
}

void CHTMLArena::Start() {
  if (m_started) return;
  Block* block = NewBlock(kBlockSize);
  m_cursor = reinterpret_cast<char*>(block) + kHeader;
  m_limit = m_cursor + kBlockSize;
  m_started = true;
}

void CHTMLArena::StartGeneration() {
  m_older.push_back(m_blocks);
  m_blocks = nullptr;
  // The rest of the current block belongs to the generation that ends.
  m_cursor = nullptr;
  m_limit = nullptr;
}

void CHTMLArena::ReleaseGeneration(size_t generation) {
  if (generation >= m_older.size()) return;
  Block* block = m_older[generation];
  m_older[generation] = nullptr;
  while (block != nullptr) {
    Block* previous = block->previous;
    if (block->size == kBlockSize) {
      block->previous = m_spare;
      m_spare = block;
      MarkGivenBack(reinterpret_cast<char*>(block) + kHeader, kBlockSize);
    } else {
      // Larger blocks are always the heap's own.
      m_reserved -= block->size;
      std::free(block);
    }
    block = previous;
  }
}

void* CHTMLArena::Alloc(size_t size) {
  size = RoundUp(size);
  if (size > kBlockSize) {
    // A block of its own; the current block stays current.
    Block* block = NewBlock(size);
    return reinterpret_cast<char*>(block) + kHeader;
  }
  if (m_cursor == nullptr || static_cast<size_t>(m_limit - m_cursor) < size) {
    Block* block = NewBlock(kBlockSize);
    m_cursor = reinterpret_cast<char*>(block) + kHeader;
    m_limit = m_cursor + kBlockSize;
  }
  void* result = m_cursor;
  m_cursor += size;
  return result;
}

void* CHTMLArena::AllocObject(size_t size) {
  constexpr size_t kObjectAlign = alignof(void*);
  // Blocks start aligned for any object; the cursor is brought to the next
  // pointer boundary (a fresh block when the rest of this one is too small).
  if (m_cursor != nullptr) {
    const size_t misalign = reinterpret_cast<uintptr_t>(m_cursor) % kObjectAlign;
    const size_t pad = misalign == 0 ? 0 : kObjectAlign - misalign;
    if (static_cast<size_t>(m_limit - m_cursor) >= pad) m_cursor += pad;
    else m_cursor = m_limit;
  }
  if (size > SIZE_MAX - kObjectAlign) throw std::bad_alloc();
  return Alloc((size + kObjectAlign - 1) / kObjectAlign * kObjectAlign);
}

char16_t* CHTMLArena::AllocChars(size_t count) {
  if (count > SIZE_MAX / sizeof(char16_t)) throw std::bad_alloc();
  return static_cast<char16_t*>(Alloc(count * sizeof(char16_t)));
}

void CHTMLArena::FreeBlocks(Block* block) {
  while (block != nullptr) {
    Block* previous = block->previous;
    if (!block->inSlab) std::free(block);
    block = previous;
  }
}

void CHTMLArena::Release() {
  FreeBlocks(m_blocks);
  m_blocks = nullptr;
  for (Block* older : m_older) FreeBlocks(older);
  m_older.clear();
  for (Block* spare = m_spare; spare != nullptr; spare = spare->previous) {
    MarkHandedOut(reinterpret_cast<char*>(spare) + kHeader, kBlockSize);
  }
  FreeBlocks(m_spare);
  m_spare = nullptr;
  m_started = false;
  while (m_slabs != nullptr) {
    Slab* previous = m_slabs->previous;
    FreeLargeBlock(m_slabs, kLargeBlockBytes);
    m_slabs = previous;
  }
  m_cursor = nullptr;
  m_limit = nullptr;
  m_reserved = 0;
  m_slabCursor = nullptr;
  m_slabLimit = nullptr;
}

}  // namespace vl
