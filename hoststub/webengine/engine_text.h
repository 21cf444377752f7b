// Text conversions between the engine's UTF-8 and the host's UTF-16.
// Invalid sequences become U+FFFD; nothing is ever dropped silently.
#pragma once
#include <string>

namespace vl::hoststub {

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const char16_t* text);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace vl::hoststub
