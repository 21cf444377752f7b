// Text to RTF without reading the HTML back as bytes.
//
// The RTF of a plain text is by definition HtmlToRtf of the HTML that
// TextToHtml makes of it, handed over as UTF-16 text. That HTML is texts
// and "<br />" tags only: its pieces go into a tag tree, from which the
// parser's tree is built straight (CHtmlTagTreeReader) instead of from the
// HTML's bytes, and the RTF writer writes that tree. The result is the
// composition's, byte for byte.
#pragma once
#include <string_view>

#include "foundation/ref_string.h"

namespace vl::hostabi {
struct IComponentObject;
}

namespace vl {

// rtf := HtmlToRtf of the HTML (UTF-16 text, as TextToHtml gave it) read
// as the host's HTML text, and true. The HTML is let go of once its pieces
// are in the tag tree, before the tree is read. false when the page the
// HTML would be read in keeps state between characters, with html and rtf
// untouched, or when the HTML holds a piece the tree reader does not take,
// with html given back as it was: the caller then reads it as bytes.
// Throws std::bad_alloc.
bool HtmlToRtfDirect(hostabi::IComponentObject* context, CRefString& html, CRefString& rtf);

}  // namespace vl
