// Expansion of message templates with numbered inserts, the way
// FormatMessage does it:
//   %1 .. %99        insert n; %n!spec! formats it with a printf spec
//                    (d, i, u, x, X, o, c, s, S, with flags, width,
//                    precision and size prefixes; `*` is not accepted);
//                    without a spec the insert is text (!s!), and so
//                    it is with a spec outside that list
//   %0               ends the output (nothing after it, no line end)
//   %n               CR LF      %r CR      %t tab
//   %% %. %! %space  the character itself; % followed by anything else
//                    gives that character
// Inserted text is copied as it is, never expanded again. An insert number
// beyond the inserts given is left in the output as written ("%3" or
// "%3!d!"), so a missing argument is visible and no memory is read for it.
// The output grows as needed; nothing is cut.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

struct MessageInsert {
  enum class Kind : uint8_t { kText, kNarrowText, kSigned, kUnsigned };
  Kind kind = Kind::kText;
  const char16_t* text = nullptr;  // kText (null prints "(null)")
  const char* narrow = nullptr;    // kNarrowText, in the current code page
  int64_t number = 0;              // kSigned / kUnsigned (bits as given)

  static MessageInsert Text(const char16_t* s) { return {Kind::kText, s, nullptr, 0}; }
  static MessageInsert Narrow(const char* s) { return {Kind::kNarrowText, nullptr, s, 0}; }
  static MessageInsert Signed(int64_t v) { return {Kind::kSigned, nullptr, nullptr, v}; }
  static MessageInsert Unsigned(uint64_t v) {
    return {Kind::kUnsigned, nullptr, nullptr, static_cast<int64_t>(v)};
  }
};

// Flag for ExpandMessage: inserts are copied as written, escapes still apply.
inline constexpr uint32_t kMessageIgnoreInserts = 0x200;

// Expands tmpl (null is empty) with the given inserts into out (replaced).
void ExpandMessage(const char16_t* tmpl, const MessageInsert* inserts, size_t count, std::u16string& out,
                   uint32_t flags = 0);

// The va_list form: the arguments are inserts 1, 2, ... in order, each read
// with the type its spec in the template gives (text when no spec:
// const char16_t*; !S! / !hs! const char*; d i c as int, u x X o as
// unsigned, with I64/ll as 64-bit). Every insert from 1 to the highest
// number the template uses must be passed; one the template never names is
// read as a pointer-sized value and not used.
void ExpandMessageV(const char16_t* tmpl, va_list args, std::u16string& out);

}  // namespace vl
