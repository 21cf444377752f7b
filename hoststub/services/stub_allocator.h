// The stand-in for the host's allocator of reference-counted string buffers.
//
// Every buffer is one heap block: the 16-byte header (flags, reference count,
// capacity, length), the data, and two bytes of room behind the capacity that
// are kept zero. The stand-in keeps a registry of its live buffers so that
// tests can check that nothing is left alive, and so that a free or a
// reallocation of a pointer it never handed out traps at once.
//
// Test controls: the answered version (1: plain operations only, 2: hinted
// ones too), failure of the Nth allocate/reallocate call with a given code,
// the growth policy of reallocations, the flags word of new buffers, the
// largest buffer it agrees to make, and whether fresh capacity is filled
// with kFillByte (on by default; a host that only runs conversions, such as
// the front end, turns it off, since the component writes every byte it
// reads back).
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

#include "hostabi/host_allocator.h"

namespace vl::hoststub {

enum class AllocatorGrowth {
  Exact,      // the capacity is what was asked for
  Geometric,  // a reallocation grows the capacity by at least half
};

class StubAllocator final : public hostabi::IHostAllocator {
 public:
  static constexpr uint32_t kOutOfMemory = 8;  // answer when a buffer cannot be made
  static constexpr uint32_t kDefaultVersion = 2;
  static constexpr uint32_t kDefaultMaxBytes = 1u << 30;
  static constexpr uint8_t kFillByte = 0xCD;  // fresh capacity, to catch reads of unwritten data

  StubAllocator() = default;
  StubAllocator(const StubAllocator&) = delete;
  StubAllocator& operator=(const StubAllocator&) = delete;
  ~StubAllocator();

  // IHostAllocator
  uint32_t Version() override;
  uint32_t Allocate(void** holder, uint32_t bytes) override;
  uint32_t Reallocate(void** holder, uint32_t bytes) override;
  void Free(void* data) override;
  uint32_t AllocateHinted(void** holder, uint32_t bytes, uintptr_t hint) override;
  uint32_t ReallocateHinted(void** holder, uint32_t bytes, uintptr_t hint) override;

  // Controls. Reset puts every control back to its default and clears the
  // call counts; it leaves live buffers alone.
  void Reset();
  void SetVersion(uint32_t version) { version_.store(version); }
  void SetGrowth(AllocatorGrowth growth) { growth_.store(growth); }
  void SetInitialFlags(uint32_t flags) { initialFlags_.store(flags); }
  void SetMaxBytes(uint32_t bytes) { maxBytes_.store(bytes); }
  // Whether fresh capacity is filled with kFillByte (else it is left as
  // the heap gave it).
  void SetFillFresh(bool on) { fillFresh_.store(on); }
  bool FillsFresh() const { return fillFresh_.load(); }
  // The nth allocate or reallocate call from now (1: the next one) answers
  // `error` and changes nothing; with `persistent` every later call fails too.
  void FailNthCall(uint64_t nth, uint32_t error, bool persistent = false);
  void ClearFailure();

  // Observations.
  int64_t LiveBuffers() const { return live_.load(); }
  // Forgets the live buffers after a reported leak so that the next test
  // starts from zero (the memory itself stays leaked).
  void ForgetLiveBuffers();
  bool Owns(const void* data) const;
  uint64_t Calls(int slot) const { return calls_.at(static_cast<size_t>(slot)).load(); }
  uintptr_t LastHint() const { return lastHint_.load(); }

 private:
  uint32_t Make(void** holder, uint32_t bytes);
  uint32_t Grow(void** holder, uint32_t bytes);
  uint32_t InjectedFailure();

  std::atomic<uint32_t> version_{kDefaultVersion};
  std::atomic<AllocatorGrowth> growth_{AllocatorGrowth::Geometric};
  std::atomic<uint32_t> initialFlags_{0};
  std::atomic<uint32_t> maxBytes_{kDefaultMaxBytes};
  std::atomic<bool> fillFresh_{true};
  std::atomic<uintptr_t> lastHint_{0};
  std::atomic<int64_t> live_{0};
  std::array<std::atomic<uint64_t>, 6> calls_{};

  mutable std::mutex mutex_;  // guards what follows
  std::unordered_set<const void*> buffers_;
  uint64_t allocCalls_ = 0;  // allocate and reallocate calls, for failure injection
  uint64_t failAt_ = 0;      // 0: no failure armed
  uint32_t failError_ = 0;
  bool failPersistent_ = false;
};

}  // namespace vl::hoststub
