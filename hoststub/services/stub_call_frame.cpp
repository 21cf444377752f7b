/*
 * Plays the host in a call: it builds the block and context that an entry receives, lines up the
 * arguments and copies out each result the entry delivers.
 */
#include "hoststub/services/stub_call_frame.h"

#include "hostabi/host_allocator.h"

namespace vl::hoststub {

bool IsHostValueResult(uint32_t typeCode) { return typeCode == 31; }

uint32_t StubCallInterface::DeliverResult(void* resultHandle, const void* result,
                                          uint32_t typeCode) {
  CapturedResult captured;
  captured.resultHandle = resultHandle;
  captured.typeCode = typeCode;
  captured.value = result;
  if (!result) TrapMisuse("IHostCallInterface", "result operation without a result");
  if (!IsHostValueResult(typeCode)) {
    // A string holder: one pointer to the data, the header in front of it.
    const void* data = *static_cast<const void* const*>(result);
    if (!data) {
      captured.nullString = true;
    } else {
      // The header sits directly before the data, so one header back from the data pointer reaches
      // it. Its length counts bytes: a length of 6 gives 6 chars in bytes and 3 units in text.
      auto* header = static_cast<const hostabi::RefStringHeader*>(data) - 1;
      captured.bytes.assign(static_cast<const char*>(data), header->length);
      captured.text.assign(static_cast<const char16_t*>(data), header->length / 2);
    }
  }
  results_.push_back(std::move(captured));
  return 0;
}

StubCallFrame::StubCallFrame() {
  block_.host = &host_;
  block_.resultHandle = &resultSlot_;
  context_.virtualMachine = &vm_;
}

void StubCallFrame::AddText(std::u16string text) {
  // A deque leaves its elements in place as it grows at the end, so pointers taken to earlier
  // texts and argument records stay valid.
  texts_.push_back(std::move(text));
  AddData(texts_.back().c_str());
}

void StubCallFrame::AddData(const void* data) {
  arguments_.push_back({data});
  argumentPointers_.push_back(&arguments_.back());
}

}  // namespace vl::hoststub
