// Plain text made safe for an RTF body.
//
// EscapeText writes "\" as "\\", "{" as "\{" and "}" as "\}", each CR LF
// pair as "\par " (followed by "\tab " with kEscapeTabAfterBreak), each TAB
// as "\tab ", and every UTF-16 unit that the target code page cannot hold
// as "\uN?" with N the unit as a signed 16-bit number, so that no character
// is lost when the text is converted to that code page. A lone CR or LF and
// every other character stay as they are.
//
// DoublePercent writes every "%" as "%%", for a text that is to be used as
// a printf format.
//
// Both append to `out` and answer false when memory ran out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vl {

// EscapeText option: a line break is followed by a tab.
inline constexpr uint32_t kEscapeTabAfterBreak = 1;

bool EscapeText(std::u16string_view text, uint32_t options, uint32_t codePage, std::u16string& out);
bool DoublePercent(std::u16string_view text, std::u16string& out);

// True when the code page holds the character c (one UTF-16 unit) without
// a substitute. ASCII is held by every code page.
bool CodePageHolds(uint32_t codePage, char16_t c);

}  // namespace vl
