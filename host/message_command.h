// The host's command entry: message texts (command 3) and message kinds
// (command 4) by id, from the component's message table.
#pragma once
#include <cstdint>

namespace vl {

// Writes the text of a message into buffer (capacity in characters, the
// terminator included). Answers the characters written: the text's length,
// capacity - 1 when the text was cut, 0 when there is no such message or
// nothing can be written (no buffer, capacity 0).
uint32_t GetMessageText(uint32_t messageId, char16_t* buffer, uint32_t capacity);

// Command 3: argument is a hostabi::MessageTextRequest*, filled and its
// answer field set; command 4: argument is a message id, the answer its
// kind or 0xFFFFFFFF when there is none. Any other command answers 0.
uint32_t CommandeComposante(uint32_t command, uintptr_t argument);

}  // namespace vl
