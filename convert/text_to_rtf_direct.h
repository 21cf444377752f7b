// Text to RTF without its HTML, or without reading that HTML as bytes.
//
// The RTF of a plain text is by definition HtmlToRtf of the HTML that
// TextToHtml makes of it, handed over as UTF-16 text. That HTML is texts
// and "<br />" tags only. TextToRtfDirect writes the RTF straight from the
// text, as the encoder, parser and RTF writer would make it of each
// character (CTextRtfWriter, CTextRtfChars). HtmlToRtfDirect, for the texts
// it leaves, puts the HTML's pieces into a tag tree, from which the
// parser's tree is built straight (CHtmlTagTreeReader) instead of from the
// HTML's bytes, and the RTF writer writes that tree. Both results are the
// composition's, byte for byte.
#pragma once
#include <cstdint>
#include <string_view>

#include "foundation/ref_string.h"

namespace vl::hostabi {
struct IComponentObject;
}

namespace vl {

// Why TextToRtfDirect left a text to the composition.
enum class TextRtfFallback : uint8_t {
  kNone,       // written
  kPages,      // a code page whose reading is not reproduced
  kCharacter,  // a character whose reading is not reproduced
  kLength,     // a text long enough to meet the limits of the writer's text
};

// rtf := TextToRtf of the text (HtmlToRtf of its HTML) and kNone, written
// as the text is read: the HTML, the parser's tree and the RTF writer's
// text are never made. Any other answer leaves rtf untouched: the caller
// makes the HTML. Throws std::bad_alloc.
TextRtfFallback TextToRtfDirect(hostabi::IComponentObject* context, std::u16string_view text, CRefString& rtf);

// rtf := HtmlToRtf of the HTML (UTF-16 text, as TextToHtml gave it) read
// as the host's HTML text, and true. The HTML is let go of once its pieces
// are in the tag tree, before the tree is read. false when the page the
// HTML would be read in keeps state between characters, with html and rtf
// untouched, or when the HTML holds a piece the tree reader does not take,
// with html given back as it was: the caller then reads it as bytes.
// Throws std::bad_alloc.
bool HtmlToRtfDirect(hostabi::IComponentObject* context, CRefString& html, CRefString& rtf);

}  // namespace vl
