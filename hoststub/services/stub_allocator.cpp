#include "hoststub/services/stub_allocator.h"

#include <malloc.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "hoststub/services/stub_trap.h"

namespace vl::hoststub {
namespace {

using hostabi::RefStringHeader;

constexpr size_t kHeader = sizeof(RefStringHeader);
constexpr size_t kTail = 2;  // room for the two zero bytes behind the capacity
constexpr const char* kName = "IHostAllocator";

uint8_t* BlockOf(void* data) { return static_cast<uint8_t*>(data) - kHeader; }
uint8_t* DataOf(void* block) { return static_cast<uint8_t*>(block) + kHeader; }
RefStringHeader* HeaderOf(void* data) { return reinterpret_cast<RefStringHeader*>(BlockOf(data)); }

void ZeroTail(uint8_t* data, uint32_t capacity) {
  data[capacity] = 0;
  data[capacity + 1] = 0;
}

// A large buffer (the result of a conversion runs to tens of megabytes) is
// advised to use huge pages where the system offers them: its first writes
// then fault once per 2 MB instead of once per 4 KB page. Only advice: the
// buffer works the same without. The advice covers the whole pages of the
// block, so that a block the C library mapped on its own stays one mapping:
// advice on a part of it splits the mapping in two, after which growing
// the block can no longer move its mapping and copies the whole buffer.
void AdviseHugePages(uint8_t* data, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  constexpr uintptr_t kPage = 4096;
  if (bytes < 2 * kHugePage) return;
  // The block as the C library has it: a block mapped on its own ends on a
  // page boundary at its usable end and begins in the page of its start.
  uint8_t* block = BlockOf(data);
  const uintptr_t start = reinterpret_cast<uintptr_t>(block) & ~(kPage - 1);
  const uintptr_t end =
      (reinterpret_cast<uintptr_t>(block) + malloc_usable_size(block) + kPage - 1) & ~(kPage - 1);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace

StubAllocator::~StubAllocator() {
  // Buffers still alive at the end belong to holders that outlive the
  // stand-in (static strings of a test); they are left to the process exit.
}

void StubAllocator::Reset() {
  version_.store(kDefaultVersion);
  growth_.store(AllocatorGrowth::Geometric);
  initialFlags_.store(0);
  maxBytes_.store(kDefaultMaxBytes);
  fillFresh_.store(true);
  lastHint_.store(0);
  for (auto& c : calls_) c.store(0);
  ClearFailure();
}

void StubAllocator::FailNthCall(uint64_t nth, uint32_t error, bool persistent) {
  std::lock_guard lock(mutex_);
  failAt_ = nth == 0 ? 0 : allocCalls_ + nth;
  failError_ = error;
  failPersistent_ = persistent;
}

void StubAllocator::ClearFailure() {
  std::lock_guard lock(mutex_);
  failAt_ = 0;
  failError_ = 0;
  failPersistent_ = false;
}

void StubAllocator::ForgetLiveBuffers() {
  std::lock_guard lock(mutex_);
  buffers_.clear();
  live_.store(0);
}

bool StubAllocator::Owns(const void* data) const {
  std::lock_guard lock(mutex_);
  return buffers_.count(data) != 0;
}

uint32_t StubAllocator::Version() {
  calls_[0]++;
  return version_.load();
}

uint32_t StubAllocator::Allocate(void** holder, uint32_t bytes) {
  calls_[1]++;
  return Make(holder, bytes);
}

uint32_t StubAllocator::Reallocate(void** holder, uint32_t bytes) {
  calls_[2]++;
  return Grow(holder, bytes);
}

void StubAllocator::Free(void* data) {
  calls_[3]++;
  if (data == nullptr) return;
  {
    std::lock_guard lock(mutex_);
    if (buffers_.erase(data) == 0) TrapMisuse(kName, "free of a pointer that is not a live buffer");
  }
  live_--;
  std::free(BlockOf(data));
}

uint32_t StubAllocator::AllocateHinted(void** holder, uint32_t bytes, uintptr_t hint) {
  calls_[4]++;
  if (version_.load() < 2) TrapMisuse(kName, "hinted allocate called on a version 1 allocator");
  lastHint_.store(hint);
  return Make(holder, bytes);
}

uint32_t StubAllocator::ReallocateHinted(void** holder, uint32_t bytes, uintptr_t hint) {
  calls_[5]++;
  if (version_.load() < 2) TrapMisuse(kName, "hinted reallocate called on a version 1 allocator");
  lastHint_.store(hint);
  return Grow(holder, bytes);
}

// Answers the armed error when this call is the one chosen to fail, else 0.
// Called with the mutex held.
uint32_t StubAllocator::InjectedFailure() {
  ++allocCalls_;
  if (failAt_ == 0 || allocCalls_ < failAt_) return 0;
  uint32_t error = failError_;
  if (!failPersistent_) failAt_ = 0;
  return error;
}

uint32_t StubAllocator::Make(void** holder, uint32_t bytes) {
  if (holder == nullptr) TrapMisuse(kName, "allocate without a holder");
  std::lock_guard lock(mutex_);
  if (uint32_t error = InjectedFailure()) return error;
  if (bytes > maxBytes_.load()) return kOutOfMemory;
  void* block = std::malloc(kHeader + size_t{bytes} + kTail);
  if (block == nullptr) return kOutOfMemory;
  uint8_t* data = DataOf(block);
  AdviseHugePages(data, bytes);
  if (fillFresh_.load()) std::memset(data, kFillByte, bytes);
  ZeroTail(data, bytes);
  // Until the component writes a length, the buffer reads as empty text.
  if (bytes >= 2) data[0] = data[1] = 0;
  *HeaderOf(data) = RefStringHeader{initialFlags_.load(), 1, bytes, 0};
  buffers_.insert(data);
  live_++;
  *holder = data;
  return 0;
}

uint32_t StubAllocator::Grow(void** holder, uint32_t bytes) {
  if (holder == nullptr) TrapMisuse(kName, "reallocate without a holder");
  if (*holder == nullptr) return Make(holder, bytes);
  std::lock_guard lock(mutex_);
  void* old = *holder;
  if (buffers_.count(old) == 0) TrapMisuse(kName, "reallocate of a pointer that is not a live buffer");
  RefStringHeader* header = HeaderOf(old);
  if (std::atomic_ref<uint32_t>(header->refCount).load() != 1) {
    TrapMisuse(kName, "reallocate of a shared buffer");
  }
  if (uint32_t error = InjectedFailure()) return error;
  if (bytes > maxBytes_.load()) return kOutOfMemory;

  uint32_t oldCapacity = header->capacity;
  uint64_t capacity = bytes;
  if (growth_.load() == AllocatorGrowth::Geometric && bytes > oldCapacity) {
    uint64_t grown = uint64_t{oldCapacity} + oldCapacity / 2;
    if (grown > capacity) capacity = grown;
    if (capacity > maxBytes_.load()) capacity = bytes;
  }
  void* block = std::realloc(BlockOf(old), kHeader + capacity + kTail);
  if (block == nullptr) return kOutOfMemory;
  buffers_.erase(old);
  uint8_t* data = DataOf(block);
  header = HeaderOf(data);
  auto newCapacity = static_cast<uint32_t>(capacity);
  if (newCapacity > oldCapacity) AdviseHugePages(data, newCapacity);
  if (newCapacity > oldCapacity && fillFresh_.load()) {
    std::memset(data + oldCapacity, kFillByte, newCapacity - oldCapacity);
  }
  ZeroTail(data, newCapacity);
  header->capacity = newCapacity;
  if (header->length > newCapacity) header->length = newCapacity;
  buffers_.insert(data);
  *holder = data;
  return 0;
}

}  // namespace vl::hoststub
