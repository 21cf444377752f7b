// A rich-text fragment placed in a frame or a table cell starts its own
// paragraphs with \pard, which would also reset the frame position or the
// table flag that the export wrote before it. These helpers write those
// words again after every \pard of the fragment.
#pragma once
#include <string>
#include <string_view>

namespace vl {

// Copies the ASCII RTF bytes of a fragment (as the range copy writes it),
// with `words` written right after each \pard control word; the word's own
// delimiter then ends the last of `words`. Escaped backslashes, braces and
// words that only begin with "pard" are left as they are.
std::string KeepParagraphWords(std::string_view rtf, std::string_view words);

}  // namespace vl
