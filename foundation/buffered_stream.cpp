/*
 * Keeps a growable byte buffer with a current position, whose bytes from pendingStart to the end
 * can be sealed in place: compressed when compression is set, then enciphered when the mode asks
 * for it. The free functions do the resizing, sealing and unsealing on the fields of any buffer
 * object, and CBufferedStream hands its own calls on to them. Setup fixes mode, key and growth
 * step before data is written; Write then unseals by itself when it would touch sealed bytes. Data
 * and scratch come from the malloc family and may move at a size change, so positions are carried
 * across as offsets.
 */
#include "foundation/buffered_stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "foundation/lzw_compressor.h"
#include "foundation/stream_cipher.h"
#include "foundation/stream_cipher_settings.h"
#include "platform/interlocked.h"

namespace vl {

namespace {

// Each scratch allocation adds these bytes to the capacity, so the scratch has to follow when the
// capacity grows.
constexpr uint32_t kScratchExtra = 7;

struct FreeBytes {
  void operator()(void* p) const { std::free(p); }
};
using MallocBytes = std::unique_ptr<uint8_t, FreeBytes>;

// A length of zero still asks for one byte, so a null result can only mean that memory ran out.
MallocBytes AllocateBytes(size_t n) { return MallocBytes(static_cast<uint8_t*>(std::malloc(n ? n : 1))); }

uint32_t OffsetOf(const hostabi::BufferObjectFields& b) {
  return b.data && b.position ? static_cast<uint32_t>(b.position - b.data) : 0;
}

// Size changes of any buffer object. Growing past the capacity reallocates
// by at least the growth step; shrinking by a growth step or more gives the
// memory back. A failed reallocation leaves the buffer as it was.
bool ResizeFields(hostabi::BufferObject& b, uint32_t n) {
  // Taken before any reallocation: position points into the old block and is rebuilt from this
  // offset at the end.
  const uint32_t offset = OffsetOf(b);
  if (n > b.capacity) {
    uint64_t target = static_cast<uint64_t>(b.capacity) + b.growthStep;
    // With a capacity of 100 and a step of 64, asking for 120 gives 164, while asking for 200
    // gives exactly 200. The sum is made in 64 bits, so one beyond 32 bits falls back to n instead
    // of wrapping.
    if (n - b.capacity >= b.growthStep || target > 0xFFFFFFFFu) target = n;
    const uint32_t newCapacity = static_cast<uint32_t>(target);
    void* grown = std::realloc(b.data, newCapacity);
    if (grown == nullptr) return false;
    b.data = static_cast<uint8_t*>(grown);
    b.capacity = newCapacity;
    if (b.scratch != nullptr) {
      void* scratch = std::realloc(b.scratch, static_cast<size_t>(newCapacity) + kScratchExtra);
      if (scratch == nullptr) {
        // Sealing allocates a scratch of the right size when there is none.
        std::free(b.scratch);
        b.scratch = nullptr;
      } else {
        b.scratch = static_cast<uint8_t*>(scratch);
      }
    }
  } else if (n < b.capacity && b.capacity - n >= b.growthStep && n > 0) {
    // Shrinking in place cannot lose data, so a refused reallocation only
    // keeps the larger block.
    if (void* shrunk = std::realloc(b.data, n)) {
      b.data = static_cast<uint8_t*>(shrunk);
      b.capacity = n;
      if (b.scratch != nullptr) {
        if (void* scratch = std::realloc(b.scratch, static_cast<size_t>(n) + kScratchExtra)) {
          b.scratch = static_cast<uint8_t*>(scratch);
        }
      }
    }
  }
  // A shrink that leaves the position at or behind the new end puts it back
  // at the start.
  const bool shrinking = n < b.size;
  // Bytes gained by growing are not cleared, unlike those of SetBufferSize; the caller has to fill
  // them.
  b.size = n;
  b.position = b.data + (shrinking && offset >= n ? 0 : offset);
  if (b.pendingStart > n) b.pendingStart = n;
  return true;
}

bool SetSizeFields(hostabi::BufferObject& b, uint32_t n) {
  if (n == b.size) return true;
  // ResizeFields does not give memory back for a size of zero, so emptying starts a new buffer:
  // capacity zero, yet data not null.
  if (n == 0) {
    b.FreeBuffer();
    return b.SetBufferSize(0) != 0;
  }
  return ResizeFields(b, n);
}

bool EnsureScratch(hostabi::BufferObject& b) {
  if (b.scratch != nullptr) return true;
  b.scratch = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(b.capacity) + kScratchExtra));
  return b.scratch != nullptr;
}

}  // namespace

// Bytes before pendingStart stay readable as they are. Each failure returns before b.data is
// written to and before sealed is set, so the contents survive a refusal and the call can be
// repeated.
bool SealBufferObject(hostabi::BufferObject& b) {
  if (b.sealed) return true;
  const uint32_t start = b.pendingStart < b.size ? b.pendingStart : b.size;
  if (b.compression != 0) {
    if (start < b.size) {
      const uint32_t length = b.size - start;
      if (!EnsureScratch(b)) return false;
      CLzwBlock block(gLzwCompressor);
      block.SetInput(b.data + start, length);
      block.SetOutput(b.scratch, CLzwCompressor::MaxOutputSize(b.capacity));
      const uint32_t blockSize = block.LockedCompress();
      if (blockSize == 0) return false;
      if (blockSize <= length) {
        std::memcpy(b.data + start, b.scratch, blockSize);
        SetSizeFields(b, start + blockSize);  // shrinking cannot fail
      } else {
        // A code block a few bytes longer than its input: the buffer grows,
        // which may move the scratch, so the block is kept aside first.
        MallocBytes saved = AllocateBytes(blockSize);
        if (!saved) return false;
        std::memcpy(saved.get(), b.scratch, blockSize);
        if (!SetSizeFields(b, start + blockSize)) return false;
        std::memcpy(b.data + start, saved.get(), blockSize);
      }
    }
    b.compressed = 1;
  }
  // The size is read again because compression has changed it. Enciphering comes last and keeps
  // the length; UnsealBufferObject relies on this order and deciphers first.
  if (b.mode == kBufferModeEnciphered && start < b.size) {
    CStreamCipher::EncipherBytes(b.data + start, b.size - start, b.key);
    b.enciphered = 1;
  }
  b.sealed = 1;
  return true;
}

// The flags are cleared only once the plain bytes are in place, so a buffer whose unsealing failed
// still counts as sealed.
bool UnsealBufferObject(hostabi::BufferObject& b) {
  if (!b.sealed) return true;
  const uint32_t start = b.pendingStart < b.size ? b.pendingStart : b.size;
  if (start >= b.size) {
    b.enciphered = 0;
    b.compressed = 0;
    b.sealed = 0;
    return true;
  }
  // Everything happens on a copy, so that a block that turns out corrupt
  // leaves the stored bytes exactly as they were.
  const uint32_t length = b.size - start;
  MallocBytes work = AllocateBytes(length);
  if (!work) return false;
  std::memcpy(work.get(), b.data + start, length);
  if (b.mode == kBufferModeEnciphered && b.enciphered) {
    CStreamCipher::DecipherBytes(work.get(), length, b.key);
  }
  const uint8_t* result = work.get();
  uint32_t resultLength = length;
  std::unique_ptr<CLzwGrowingOutput> decoded;
  if (b.compression != 0 && b.compressed) {
    // The decoded bytes go behind start and the size has 32 bits: with start at 16, a claim above
    // 0xFFFFFFEF is refused.
    const int64_t expected = LzwPlausibleLength(work.get(), length);
    if (expected < 0 || static_cast<uint64_t>(expected) > 0xFFFFFFFFu - start) return false;
    // The header's length is a claim: the output grows with what the codes
    // really yield, and a block that yields other than its claim is corrupt.
    decoded.reset(new (std::nothrow) CLzwGrowingOutput(static_cast<uint32_t>(expected)));
    if (!decoded) return false;
    CLzwBlock block(gLzwCompressor);
    block.SetInput(work.get(), length);
    block.SetGrowingOutput(decoded.get());
    const int64_t n = block.LockedDecompress();
    if (n < 0) return false;
    result = decoded->Data();
    resultLength = static_cast<uint32_t>(n);
  }
  // The result lies in work or decoded, outside the buffer, so this resize may move b.data without
  // losing it.
  if (!SetSizeFields(b, start + resultLength)) return false;
  if (resultLength > 0) std::memcpy(b.data + start, result, resultLength);
  b.enciphered = 0;
  b.compressed = 0;
  b.sealed = 0;
  return true;
}

CBufferedStream::CBufferedStream() {
  *static_cast<hostabi::BufferObjectFields*>(this) = hostabi::BufferObjectFields{};
}

CBufferedStream::~CBufferedStream() { ReleaseAll(); }

void CBufferedStream::ReleaseAll() {
  FreeBuffer();
  DeleteBlock();
  DeleteCipher();
}

void* CBufferedStream::DeletingDestructor(uint32_t flags) {
  this->~CBufferedStream();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CBufferedStream::AddRef() { return InterlockedIncrement(&refCount); }

// At zero the object destroys itself and frees its memory, so it must have been made with new. The
// count is returned from a local, as the field is gone by then.
uint32_t CBufferedStream::Release() {
  const uint32_t count = InterlockedDecrement(&refCount);
  if (count == 0) DeletingDestructor(1);
  return count;
}

// Drops the old contents and makes n zero bytes that all count as content: size is n, not 0. After
// a failed allocation the buffer is empty and data is null.
int32_t CBufferedStream::SetBufferSize(uint32_t n) {
  FreeBuffer();
  data = static_cast<uint8_t*>(std::calloc(n ? n : 1, 1));
  if (data == nullptr) return 0;
  capacity = n;
  size = n;
  position = data;
  if (pendingStart > n) pendingStart = n;
  if (compression != 0 && !AllocScratch()) return 0;
  return 1;
}

int32_t CBufferedStream::SetCapacity(uint32_t n) {
  const uint32_t offset = OffsetOf(*this);
  void* grown = std::realloc(data, n ? n : 1);
  if (grown == nullptr) return 0;
  data = static_cast<uint8_t*>(grown);
  capacity = n;
  if (size > n) size = n;
  if (pendingStart > size) pendingStart = size;
  // A position exactly at the new end stays there, whereas ResizeFields puts it back at the start
  // when shrinking to that size.
  position = data + (offset <= n ? offset : 0);
  if (scratch != nullptr || compression != 0) {
    void* s = std::realloc(scratch, static_cast<size_t>(n) + kScratchExtra);
    if (s == nullptr) {
      // Not a failure of the call: the old scratch may be too small, and EnsureScratch allocates
      // another at the next sealing.
      FreeScratch();
    } else {
      scratch = static_cast<uint8_t*>(s);
    }
  }
  return 1;
}

// pendingStart and the seal flags are left alone here; Setup resets them separately.
void CBufferedStream::FreeBuffer() {
  std::free(data);
  FreeScratch();
  data = nullptr;
  position = nullptr;
  capacity = 0;
  size = 0;
}

int32_t CBufferedStream::AllocScratch() {
  FreeScratch();
  scratch = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity) + kScratchExtra));
  return scratch != nullptr;
}

void CBufferedStream::FreeScratch() {
  std::free(scratch);
  scratch = nullptr;
}

int32_t CBufferedStream::CreateBlock() {
  if (block == nullptr) block = new (std::nothrow) CLzwBlock(gLzwCompressor);
  return block != nullptr;
}

void CBufferedStream::DeleteBlock() {
  if (block != nullptr) block->DeletingDestructor(1);
  block = nullptr;
}

// Refuses in any other mode, while SetKey makes the cipher whatever the mode is.
int32_t CBufferedStream::CreateCipher() {
  if (mode != kBufferModeEnciphered) return 0;
  if (cipher == nullptr) cipher = new (std::nothrow) CStreamCipher;
  return cipher != nullptr;
}

void CBufferedStream::DeleteCipher() {
  if (cipher != nullptr) cipher->DeletingDestructor(1);
  cipher = nullptr;
}

bool CBufferedStream::Setup(uint32_t newMode, int32_t newCompression, uint32_t newGrowthStep,
                            uint32_t bufferSize, const char16_t* wideKey, const char* byteKey,
                            const uint8_t* keyBlock) {
  // Has to come before the fields are reset, which would lose the only pointers to the buffer,
  // block and cipher.
  ReleaseAll();
  const uint32_t keepCount = refCount;
  uint8_t keepKey[sizeof(key)];
  std::memcpy(keepKey, key, sizeof(key));
  *static_cast<hostabi::BufferObjectFields*>(this) = hostabi::BufferObjectFields{};
  refCount = keepCount;
  // The count is kept because the holders of the object remain. The key is kept for modes in which
  // SetKey is not called, and so that a keyBlock pointing at this object's own key still reads the
  // same bytes.
  std::memcpy(key, keepKey, sizeof(key));
  mode = newMode;
  compression = newCompression;
  growthStep = newGrowthStep;
  if (mode == kBufferModeEnciphered && !SetKey(wideKey, byteKey, keyBlock)) return false;
  if (compression != 0 && !CreateBlock()) return false;
  return SetBufferSize(bufferSize) != 0;
}

// A key block wins over both phrases, and a wide phrase over a byte one. The default pass phrase
// is used only when none of the three is given.
bool CBufferedStream::SetKey(const char16_t* wideKey, const char* byteKey, const uint8_t* keyBlock) {
  if (cipher == nullptr) {
    cipher = new (std::nothrow) CStreamCipher;
    if (cipher == nullptr) return false;
  }
  CStreamCipher* c = static_cast<CStreamCipher*>(cipher);
  if (wideKey != nullptr) {
    c->DeriveKeyW(key, wideKey);
  } else if (byteKey != nullptr) {
    c->DeriveKeyA(key, byteKey);
  }
  if (keyBlock != nullptr) {
    std::memmove(key, keyBlock, sizeof(key));
  } else if (wideKey == nullptr && byteKey == nullptr) {
    const std::u16string phrase = CurrentDefaultPassPhrase();
    c->DeriveKeyW(key, phrase.c_str());
  }
  return true;
}

// Setup makes a buffer of the other's capacity, which CopyData then empties and fills. The return
// value does not tell whether either succeeded.
CBufferedStream& CBufferedStream::AssignFrom(hostabi::BufferObject& other) {
  if (&other == this) return *this;
  uint8_t otherKey[sizeof(key)];
  std::memcpy(otherKey, other.key, sizeof(key));
  if (Setup(other.mode, other.compression, other.growthStep, other.capacity, nullptr, nullptr, otherKey)) {
    CopyData(other);
  }
  return *this;
}

// Changes the source too: it is left unsealed and with its position at the start. The copy is
// unsealed as well.
bool CBufferedStream::CopyData(hostabi::BufferObject& other) {
  if (&other == this) return true;
  if (other.sealed && !UnsealBufferObject(other)) return false;
  const uint32_t n = other.size;
  if (n > 0 && other.data == nullptr) return false;
  if (n > capacity) {
    // Grow first, so that a refusal leaves this buffer as it was.
    if (!ResizeFields(*this, n)) return false;
  }
  // The flags are cleared before Write, which would otherwise try to unseal bytes about to be
  // replaced. With pendingStart at 0, the next Seal takes in the whole copy.
  size = 0;
  position = data;
  enciphered = 0;
  compressed = 0;
  sealed = 0;
  pendingStart = 0;
  if (n > 0 && !Write(other.data, n)) return false;
  position = data;
  other.position = other.data;
  return true;
}

// Overwrites from the position on and grows the buffer only past its end. The bytes must not lie
// in this buffer, since growing may move it. With pendingStart at 16 and the position at 10, six
// bytes leave the seal alone and a seventh breaks it.
bool CBufferedStream::Write(const void* bytes, uint32_t n) {
  if (sealed && static_cast<uint64_t>(OffsetOf(*this)) + n > pendingStart) {
    if (!Unseal()) return false;
  }
  // Read only now, because unsealing may have moved the data and put the position back at the
  // start.
  const uint32_t offset = OffsetOf(*this);
  const uint64_t end = static_cast<uint64_t>(offset) + n;
  if (end > 0xFFFFFFFFu) return false;
  if (end > size && !SetSize(static_cast<uint32_t>(end))) return false;
  if (n > 0) std::memcpy(data + offset, bytes, n);
  position = data + end;
  return true;
}

bool CBufferedStream::SetSize(uint32_t n) { return SetSizeFields(*this, n); }

// Unlike SetSize, this does not stop when n is already the size, so it can still give back spare
// capacity of a growth step or more.
bool CBufferedStream::Resize(uint32_t n) {
  if (n == 0) return SetSizeFields(*this, 0);
  return ResizeFields(*this, n);
}

bool CBufferedStream::Seal() { return SealBufferObject(*this); }

bool CBufferedStream::Unseal() { return UnsealBufferObject(*this); }

}  // namespace vl
