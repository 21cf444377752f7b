// The buffer object shared with the host: a growable byte buffer whose tail
// (the pending range, from pendingStart to size) can be sealed: compressed
// into one block and enciphered in place. The host's buffer objects and the
// component's CBufferedStream have this layout, so either side can read,
// unseal and copy the other's buffers field by field.
//
// Byte offsets on this 64-bit build (the host's 32-bit words that hold
// pointers are pointer-sized here): operation table 0, refCount 8, mode 12,
// compression 16, enciphered 20, compressed 24, sealed 28, capacity 32,
// size 36, pendingStart 40, growthStep 44, data 48, position 56, scratch 64,
// block 72, reserved 80, cipher 88, key 96; 112 bytes in all. The data and
// scratch buffers come from the C library's malloc/realloc/free.
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/deleting_destructor.h"

namespace vl::hostabi {

// The 11 operations of a buffer object, in slot order.
struct IBufferObject {
  virtual void* DeletingDestructor(uint32_t flags) = 0;  // 0
  virtual uint32_t Release() = 0;                        // 1: new count; deletes at 0
  virtual int32_t SetBufferSize(uint32_t n) = 0;         // 2: new data of n bytes, size n
  virtual int32_t SetCapacity(uint32_t n) = 0;           // 3: reallocates the data (scratch n + 7)
  virtual void FreeBuffer() = 0;                         // 4: frees data and scratch
  virtual int32_t AllocScratch() = 0;                    // 5: scratch of capacity + 7 bytes
  virtual void FreeScratch() = 0;                        // 6
  virtual int32_t CreateBlock() = 0;                     // 7: the compression block object
  virtual void DeleteBlock() = 0;                        // 8
  virtual int32_t CreateCipher() = 0;                    // 9: only in mode 1
  virtual void DeleteCipher() = 0;                       // 10
};

struct BufferObjectFields {
  uint32_t refCount;
  uint32_t mode;               // 0 plain, 1 enciphered (a cipher and a key exist)
  int32_t compression;         // 0 none, otherwise LZW blocks
  uint32_t enciphered;         // the pending range is enciphered now
  uint32_t compressed;         // the pending range holds a block now
  uint32_t sealed;             // the buffer is in its stored form
  uint32_t capacity;           // bytes allocated at data
  uint32_t size;               // bytes of data
  uint32_t pendingStart;       // sealing transforms [pendingStart, size)
  uint32_t growthStep;         // a growing buffer grows by at least this
  uint8_t* data;
  uint8_t* position;           // where the next write goes
  uint8_t* scratch;            // compressor output, capacity + 7 bytes; with compression only
  IDeletingDestructor* block;  // the compression block object; with compression only
  uintptr_t reserved;          // 0
  IDeletingDestructor* cipher; // the cipher object; in mode 1 only
  uint8_t key[16];             // the key block of enciphering
};

static_assert(offsetof(BufferObjectFields, mode) == 4);
static_assert(offsetof(BufferObjectFields, sealed) == 20);
static_assert(offsetof(BufferObjectFields, growthStep) == 36);
static_assert(offsetof(BufferObjectFields, data) == 40);
static_assert(offsetof(BufferObjectFields, block) == 64);
static_assert(offsetof(BufferObjectFields, cipher) == 80);
static_assert(offsetof(BufferObjectFields, key) == 88);
static_assert(sizeof(BufferObjectFields) == 104);

// A buffer object: the operation table, then the fields.
struct BufferObject : IBufferObject, BufferObjectFields {};

static_assert(sizeof(BufferObject) == 112);

}  // namespace vl::hostabi
