// Texts of the system error numbers the component reports (the messages that
// FormatMessage gives for them), in UTF-16.
#pragma once

#include <string>

#include "platform/win_types.h"

namespace vl {

// The message for code, without a line end; null for a number without text.
const char16_t* SystemMessageText(DWORD code);

// The message as the system formats it: the text followed by CR LF. Answers
// false (out unchanged) for a number without text.
bool FormatSystemMessage(DWORD code, std::u16string& out);

}  // namespace vl
