// CHTMLArena: the bump allocator that holds the token texts of one parse.
//
// Requests are served from 8192-byte blocks; a request larger than a block
// gets a block of its own. Once a parse has filled kSlabsFrom bytes of
// blocks, further blocks are cut from large blocks of the system
// (AllocateLargeBlock: huge pages where the system offers them), so that a
// large document's tree costs a page fault per 2 MB rather than per 4 KB.
// Nothing is freed one by one: Release frees every block at once. Memory is aligned for char16_t (the texts it holds), or
// for pointers when asked with AllocObject (the tree's nodes).
//
// Generations: StartGeneration ends the current generation, so that the
// next request takes a block of the new one; ReleaseGeneration gives back
// the blocks of an older generation at once (what it handed out must no
// longer be used): blocks of kBlockSize are kept and handed out again before
// any new one is made, larger ones are freed. A parse that writes its tree
// while it reads it (see CHTMLParser::SetStream) lets its arena grow no
// larger than the part of the tree not yet written.
// Exhaustion throws std::bad_alloc, which the parser turns into a failed
// parse; a request never answers null.
#pragma once
#include <cstddef>
#include <vector>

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

  // The generation requests are served from (0 after Start).
  size_t Generation() const { return m_older.size(); }
  // Ends the current generation. Throws std::bad_alloc.
  void StartGeneration();
  // Gives back the blocks of an older generation (nothing for the current
  // one or one given back already).
  void ReleaseGeneration(size_t generation);

  // Bytes held in blocks (the block headers not counted).
  size_t BytesReserved() const { return m_reserved; }
  bool IsStarted() const { return m_started; }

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
  // Frees a list of blocks (those cut from large blocks go with them).
  static void FreeBlocks(Block* block);

  Block* m_blocks = nullptr;  // every block of the current generation, most recent first
  std::vector<Block*> m_older;  // the blocks of each older generation (null: given back)
  Block* m_spare = nullptr;     // blocks of kBlockSize given back, to be handed out again
  bool m_started = false;
  char* m_cursor = nullptr;
  char* m_limit = nullptr;
  size_t m_reserved = 0;
  Slab* m_slabs = nullptr;    // every large block, most recent first
  char* m_slabCursor = nullptr;
  char* m_slabLimit = nullptr;
};

}  // namespace vl
