// Text between the engine's UTF-8 and the host's UTF-16, through the
// platform's conversions: invalid sequences and unpaired surrogates become
// U+FFFD.
#pragma once
#include <string>

#include "hoststub/painter/utf16_text.h"

namespace vl::hoststub {

std::u16string Utf8ToUtf16(const std::string& text);

inline std::string Utf16ToUtf8(const char16_t* text) { return Utf8Of(text); }
inline std::string Utf16ToUtf8(const std::u16string& text) { return Utf8Of(text.c_str()); }

}  // namespace vl::hoststub
