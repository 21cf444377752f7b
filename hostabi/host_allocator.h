// The host's allocator of reference-counted string buffers (host service 13).
// Every CRefString buffer comes from here: the allocator writes the 16-byte
// header (flags, reference count, capacity, length) in front of the data and
// leaves two bytes of room behind the capacity.
#pragma once
#include <cstdint>

namespace vl::hostabi {

// Offsets of the header words, counted back from the data pointer.
struct RefStringHeader {
  uint32_t flags;
  uint32_t refCount;
  uint32_t capacity;  // bytes; the two zero bytes after the data lie beyond it
  uint32_t length;    // bytes
};
static_assert(sizeof(RefStringHeader) == 16);

struct IHostAllocator {
  // slot 0: interface version; 2 and later offer the hinted operations.
  virtual uint32_t Version() = 0;
  // slot 1: allocates `bytes` into *holder (data pointer); 0 or an error.
  virtual uint32_t Allocate(void** holder, uint32_t bytes) = 0;
  // slot 2: reallocates *holder to `bytes`, keeping the content.
  virtual uint32_t Reallocate(void** holder, uint32_t bytes) = 0;
  // slot 3: frees a buffer by its data pointer.
  virtual void Free(void* data) = 0;
  // slot 4 and 5: as 1 and 2 with the caller's placement hint (version >= 2).
  virtual uint32_t AllocateHinted(void** holder, uint32_t bytes, uintptr_t hint) = 0;
  virtual uint32_t ReallocateHinted(void** holder, uint32_t bytes, uintptr_t hint) = 0;
};

}  // namespace vl::hostabi
