// The stand-in for the host's side of a language-function call: the host
// interface whose result operation (slot 149) captures what the entry hands
// over, the virtual-machine object that answers the string-mode and
// text-mode queries, the call block and call context that hold them, and the
// argument records.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "hostabi/call_block.h"
#include "hostabi/host_call_context.h"
#include "hoststub/services/stub_trap_slots.h"

namespace vl::hoststub {

// One result as the host received it. String results are copied out of the
// string buffer during the call (the stand-in keeps no reference).
struct CapturedResult {
  void* resultHandle = nullptr;
  uint32_t typeCode = 0;
  const void* value = nullptr;  // the pointer the entry handed over
  bool nullString = false;      // a string result without a buffer (empty)
  std::u16string text;          // the buffer as UTF-16
  std::string bytes;            // the buffer as bytes
};

// Type codes whose results are host value records rather than strings.
bool IsHostValueResult(uint32_t typeCode);

class StubCallInterface final : public hostabi::IHostCallInterface {
 public:
  uint32_t DeliverResult(void* resultHandle, const void* result, uint32_t typeCode) override;

  const std::vector<CapturedResult>& Results() const { return results_; }
  void Clear() { results_.clear(); }

#define VL_SLOT VL_TRAP_SLOT
  VL_SLOTS_100()
  VL_SLOTS_10(10) VL_SLOTS_10(11) VL_SLOTS_10(12) VL_SLOTS_10(13)
  VL_SLOT(140) VL_SLOT(141) VL_SLOT(142) VL_SLOT(143) VL_SLOT(144)
  VL_SLOT(145) VL_SLOT(146) VL_SLOT(147) VL_SLOT(148)
#undef VL_SLOT

 private:
  [[noreturn]] static void TrapSlot(int slot) { TrapUnusedSlot("IHostCallInterface", slot); }
  std::vector<CapturedResult> results_;
};

class StubVirtualMachine final : public hostabi::IHostVirtualMachine {
 public:
  int32_t StringMode() override { return stringMode_; }
  int32_t TextMode() override { return textMode_; }
  void SetStringMode(int32_t mode) { stringMode_ = mode; }
  void SetTextMode(int32_t mode) { textMode_ = mode; }

#define VL_SLOT VL_TRAP_SLOT
  VL_SLOTS_100() VL_SLOTS_100(1)
  VL_SLOTS_10(20) VL_SLOTS_10(21) VL_SLOTS_10(22)
  VL_SLOT(230) VL_SLOT(231) VL_SLOT(232) VL_SLOT(233) VL_SLOT(234)
  VL_SLOT(235) VL_SLOT(236) VL_SLOT(237)
  VL_SLOT(239) VL_SLOT(240) VL_SLOT(241) VL_SLOT(242) VL_SLOT(243)
  VL_SLOT(244) VL_SLOT(245)
#undef VL_SLOT

 private:
  [[noreturn]] static void TrapSlot(int slot) { TrapUnusedSlot("IHostVirtualMachine", slot); }
  int32_t stringMode_ = 1;
  int32_t textMode_ = 0;
};

// A whole call: block, context and arguments, ready to pass to an entry.
class StubCallFrame {
 public:
  StubCallFrame();
  StubCallFrame(const StubCallFrame&) = delete;
  StubCallFrame& operator=(const StubCallFrame&) = delete;

  hostabi::HostCallBlock* Block() { return &block_; }
  hostabi::HostCallContext* Context() { return &context_; }
  StubCallInterface& Host() { return host_; }
  StubVirtualMachine& VirtualMachine() { return vm_; }
  // The handle the block carries for the result; the host interface is
  // expected to receive exactly this.
  void* ResultHandle() const { return block_.resultHandle; }

  // Arguments: a text (kept by the frame) or any data word.
  void AddText(std::u16string text);
  void AddData(const void* data);
  hostabi::HostArgument* const* Arguments() { return argumentPointers_.data(); }

 private:
  StubCallInterface host_;
  StubVirtualMachine vm_;
  hostabi::HostCallBlock block_{};
  hostabi::HostCallContext context_{};
  int resultSlot_ = 0;
  std::deque<std::u16string> texts_;
  std::deque<hostabi::HostArgument> arguments_;
  std::vector<hostabi::HostArgument*> argumentPointers_;
};

}  // namespace vl::hoststub
