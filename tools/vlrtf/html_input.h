// How the front end hands an HTML file to a conversion: as bytes, which the
// component reads in the encoding the document names (a byte-order mark, a
// META charset) or else in the host's code page, or as UTF-8 text turned
// into a host text value.
#pragma once
#include <cstddef>
#include <string_view>

namespace vl::vlrtf {

// How far into a file a charset declaration is looked for.
inline constexpr size_t kCharsetDeclarationWindow = 4096;

// True when the file is best read as UTF-8 text: it is valid UTF-8, holds
// characters beyond ASCII, has no byte-order mark and declares no charset
// (a META naming one) in its first kCharsetDeclarationWindow bytes: most
// pages saved by hand. Any other file goes as bytes.
bool ReadsHtmlAsText(std::string_view bytes);

// Whether a META of the first window bytes names a charset (the "charset"
// of <meta charset=...> or of a Content-Type content), ASCII case ignored.
bool DeclaresCharset(std::string_view bytes, size_t window = kCharsetDeclarationWindow);

}  // namespace vl::vlrtf
