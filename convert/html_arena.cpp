#include "convert/html_arena.h"

#include <cstdint>
#include <cstdlib>
#include <new>

namespace vl {

namespace {

constexpr size_t kAlign = alignof(char16_t);
constexpr size_t kHeader = (sizeof(void*) + sizeof(size_t) + alignof(std::max_align_t) - 1) /
                           alignof(std::max_align_t) * alignof(std::max_align_t);

size_t RoundUp(size_t size) {
  if (size > SIZE_MAX - (kAlign - 1)) throw std::bad_alloc();
  return (size + kAlign - 1) & ~(kAlign - 1);
}

}  // namespace

CHTMLArena::Block* CHTMLArena::NewBlock(size_t size) {
  if (size > SIZE_MAX - kHeader) throw std::bad_alloc();
  void* memory = std::malloc(kHeader + size);
  if (memory == nullptr) throw std::bad_alloc();
  Block* block = static_cast<Block*>(memory);
  block->previous = m_blocks;
  block->size = size;
  m_blocks = block;
  m_reserved += size;
  return block;
}

void CHTMLArena::Start() {
  if (m_blocks != nullptr) return;
  Block* block = NewBlock(kBlockSize);
  m_cursor = reinterpret_cast<char*>(block) + kHeader;
  m_limit = m_cursor + kBlockSize;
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

void CHTMLArena::Release() {
  while (m_blocks != nullptr) {
    Block* previous = m_blocks->previous;
    std::free(m_blocks);
    m_blocks = previous;
  }
  m_cursor = nullptr;
  m_limit = nullptr;
  m_reserved = 0;
}

}  // namespace vl
