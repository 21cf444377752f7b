// The bytes of an HTML file the front end writes from an HTML result.
#pragma once
#include <cstddef>
#include <string_view>

namespace vl::vlrtf {

// The most bytes one character takes: "&#1114111;".
inline constexpr size_t kHtmlFileCharacterBytes = 10;

// The file bytes of html[*at...], as many whole characters as fit in the
// `room` bytes of `out` (room >= kHtmlFileCharacterBytes); *at moves past
// them and the answer is the bytes written, 0 only at the end of html.
//
// The bytes are ASCII: every character beyond it becomes a numeric
// character reference "&#N;" of its code point (an unpaired surrogate
// "&#65533;"), so that a browser or `xmllint --html` reads the file right
// whatever encoding it takes a file that declares none to be in, and so
// does the front end's own html2text and html2rtf. The HTML writers put
// characters only in texts and attribute values, where references stand
// for them. A surrogate pair is one character: a piece never ends inside
// one, so the pieces together are the file whatever the room.
size_t HtmlFilePiece(std::u16string_view html, size_t* at, char* out, size_t room);

}  // namespace vl::vlrtf
