// The call frame of a language function. The host calls an entry of the
// language-function table with its call block, the calling component object
// and one argument record per parameter; the entry computes its result,
// hands it to the host through the call block's host interface with the
// result's type code, releases its own reference to it and answers 0.
// Failures are raised on the component object, never answered.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/ref_string.h"
#include "hostabi/call_block.h"

namespace vl {

// Hands the string `result` to the host (operation 149 of the host
// interface, with the call block's result handle) and then releases the
// entry's reference: the string is empty afterwards. Answers 1 when the host
// received it, 0 when the call block has no host interface.
uint32_t DeliverResult(hostabi::HostCallBlock* block, CRefString& result, uint32_t typeCode);

// The same for a result that is not a string (a host value record): the
// caller releases it after the call.
uint32_t DeliverResultValue(hostabi::HostCallBlock* block, const void* result, uint32_t typeCode);

// The data word of argument `index`: for a text parameter its UTF-16 text.
// Null when the array or the record is missing.
inline const void* ArgumentData(hostabi::HostArgument* const* args, size_t index) {
  return args && args[index] ? args[index]->data : nullptr;
}
inline const char16_t* ArgumentText(hostabi::HostArgument* const* args, size_t index) {
  return static_cast<const char16_t*>(ArgumentData(args, index));
}
// The whole text of a text parameter: the host hands its own string, whose
// header before the data holds the length, so zeros inside the text are
// part of it. Empty when the record or its data is missing.
inline std::u16string_view ArgumentTextView(hostabi::HostArgument* const* args, size_t index) {
  const char16_t* text = ArgumentText(args, index);
  if (text == nullptr) return {};
  const auto* header = reinterpret_cast<const hostabi::RefStringHeader*>(text) - 1;
  return {text, header->length / sizeof(char16_t)};
}

}  // namespace vl
