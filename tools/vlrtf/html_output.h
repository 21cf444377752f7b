// The bytes of an HTML file the front end writes from an HTML result.
#pragma once
#include <string>
#include <string_view>

namespace vl::vlrtf {

// ASCII: every character beyond it becomes a numeric character reference
// "&#N;" of its code point (an unpaired surrogate "&#65533;"), so that a
// browser or `xmllint --html` reads the file right whatever encoding it
// takes a file that declares none to be in, and so does the front end's
// own html2text and html2rtf. The HTML writers put characters only in
// texts and attribute values, where references stand for them.
std::string HtmlFileBytes(std::u16string_view html);

}  // namespace vl::vlrtf
