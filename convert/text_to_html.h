// Plain text to HTML: the encoder of the text-to-HTML conversion.
//
// Every character of the text is written so that an HTML reader shows it
// as it stands: the markup characters become entities, line ends become
// "<br />", tabs "&#9;", runs of blanks alternate "&nbsp;" and a blank (so a
// run begins with "&nbsp;" and keeps its width), and characters outside ASCII are
// written as the chosen HighChars mode says. A character the output cannot
// hold is always written as the character reference "&#N;" of its code
// point, never replaced by '?'.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/ref_string_appender.h"

namespace vl {

// The HTML text of one byte, at most 8 characters.
struct HtmlByteText {
  char text[9] = {};
  uint8_t length = 0;
  std::string_view View() const { return {text, length}; }
};

// The text of one byte of code page 1252 (ASCII included): 10, 11 and 13
// give "<br />" and the tab "&#9;" when lineBreaks is set, the four markup
// characters their
// entities, the euro sign, degree sign and the French accented letters
// their entity names, any other byte above 127 "&#N;" with the byte's value,
// the other control characters (DEL included) nothing, apart from the tab
// and, without line breaks, CR and LF, which stand for themselves; any
// other byte itself.
HtmlByteText HtmlEntityOfByte(uint8_t byte, bool lineBreaks);

// How characters outside ASCII are written.
enum class HtmlHighChars {
  // The entity table of code page 1252 for what that page holds, "&#N;"
  // with the code point for the rest.
  kCp1252Entities,
  // "&#N;" with the code point.
  kNumeric,
  // Unchanged when the code page `codePage` holds it, else "&#N;".
  kKeepHoldable,
};

// Appends the HTML of the whole text to out; a zero writes nothing, like
// the other control characters. Throws std::bad_alloc when memory runs out.
void EncodeTextAsHtml(std::u16string_view text, HtmlHighChars mode, uint32_t codePage,
                      std::u16string& out);
// The same into a host string of its own, grown in place.
void EncodeTextAsHtml(std::u16string_view text, HtmlHighChars mode, uint32_t codePage,
                      CRefStringAppender& out);

// Appends "&#N;" with the code point to out.
void AppendCharacterReference(uint32_t codePoint, std::u16string& out);

}  // namespace vl
