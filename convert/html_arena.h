// CHTMLArena: the bump allocator that holds the token texts of one parse.
//
// Requests are served from 8192-byte blocks; a request larger than a block
// gets a block of its own. Once a parse has filled kSlabsFrom bytes of
// blocks, further blocks are cut from large blocks of the system
// (AllocateLargeBlock: huge pages where the system offers them), so that a
// large document's tree costs a page fault per 2 MB rather than per 4 KB.
// Nothing is freed one by one: Release frees every block at once. Memory is aligned for char16_t (the texts it holds), or
// for pointers when asked with AllocObject (the tree's nodes).
// Exhaustion throws std::bad_alloc, which the parser turns into a failed
// parse; a request never answers null.
#pragma once
#include <cstddef>

namespace vl {

class CHTMLArena {
 public:
  static constexpr size_t kBlockSize = 8192;
  // Bytes of blocks from the heap before blocks are cut from large blocks.
  static constexpr size_t kSlabsFrom = 512 * 1024;

  CHTMLArena() = default;
  CHTMLArena(const CHTMLArena&) = delete;
  CHTMLArena& operator=(const CHTMLArena&) = delete;
  ~CHTMLArena() { Release(); }

  // Takes the first block at once, so that small requests of a parse never
  // wait for it. Throws std::bad_alloc when memory ran out.
  void Start();
  // size bytes, valid until Release.
  void* Alloc(size_t size);
  // Room for count UTF-16 units (the byte size is checked for overflow).
  char16_t* AllocChars(size_t count);
  // size bytes aligned for objects of pointers and smaller words (the
  // tree's nodes), valid until Release.
  void* AllocObject(size_t size);
  // Frees every block.
  void Release();

  // Bytes held in blocks (the block headers not counted).
  size_t BytesReserved() const { return m_reserved; }
  bool IsStarted() const { return m_blocks != nullptr; }

 private:
  struct Block {
    Block* previous;
    size_t size;
    bool inSlab;  // cut from a large block, freed with it
    // data follows, aligned like max_align_t
  };
  // A large block that blocks are cut from; they follow this header.
  struct Slab {
    Slab* previous;
  };
  Block* NewBlock(size_t size);
  // Memory for a block of kBlockSize bytes cut from the current large block
  // (a new one when it is full).
  void* CutBlock(size_t bytes);

  Block* m_blocks = nullptr;  // every block, most recent first
  char* m_cursor = nullptr;
  char* m_limit = nullptr;
  size_t m_reserved = 0;
  Slab* m_slabs = nullptr;    // every large block, most recent first
  char* m_slabCursor = nullptr;
  char* m_slabLimit = nullptr;
};

}  // namespace vl
