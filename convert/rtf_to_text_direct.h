// RTF to plain text without the HTML text in between.
//
// The plain text of an RTF document is by definition the text of the HTML
// that the RTF-to-HTML writer makes of it, read back as the host reads
// HTML given as UTF-16 text: as bytes. The direct reading takes the
// writer's tidied tag tree and writes it straight into those bytes, which
// the HTML parser reads in place; the UTF-16 HTML, its copy as a host
// string and its conversion to bytes are never made, so the document costs
// a fraction of the memory and time, with the same result.
//
// Most documents need not even the parser's tree: their text is written
// straight from the tag tree (CHtmlTagTreeText), as the text writer would
// write it from the tree the parser would build, for the markup the writer
// makes. A document with another piece has the parser's tree built
// straight from the tag tree, node for node as the parser would build it
// from those bytes (the same token texts, widened alike, handed to the same
// tree builder), for the tags the writer makes and texts without "<", ">"
// or zero bytes; a document with any other piece is read as bytes.
//
// The bytes are those of the host's HTML text in the code page it is read
// in: UTF-8 outside the host's string modes 1 and 2, else the page of the
// host's character set, with "&#N;" for what that page cannot hold.
// Documents it cannot give alike are left to the composition (RtfToHtml,
// then HtmlToText): HTML that would be read in a page that keeps state
// from one character to the next (none is offered), HTML that holds a zero
// character (the host string would end there), and HTML too long for a
// host string.
#pragma once
#include <cstdint>
#include <string_view>

#include "convert/html_tag_tree_text.h"
#include "foundation/ref_string.h"

namespace vl::hostabi {
struct IComponentObject;
}

namespace vl {

// Why the direct reading left a document to the composition.
enum class RtfTextFallback : int32_t {
  kNone = 0,
  kCodePage,  // the HTML would be read in a page that keeps state
  kZero,      // the HTML holds a zero character
  kTooLong,   // the HTML is too long for a host string
};

// How the direct reading read the HTML of a document.
enum class RtfTextReading : int32_t {
  kNone = 0,     // not at all: there was none, or the composition makes the text
  kTagTreeText,  // the text written straight from the tag tree, no parser's tree made
  kTree,         // the parser's tree built straight from the tag tree
  kBytes,        // the HTML's bytes parsed (a tag or text the tree reader does not take)
};

// Where the direct reading starts: the text writer of the tag tree, or
// (for tests that hold the tree reader to the composition) the parser's tree.
enum class RtfTextStart : int32_t { kTagTreeText, kParserTree };

// text := the plain text of the RTF, as RtfToHtml then HtmlToText (with
// leading blanks kept) give it, and kNone; or, with text untouched, the
// reason why the composition must make it. *reading (when asked) says how
// the HTML was read, and *declined (when asked) why the text was not
// written straight from the tag tree. The text writer takes the tag tree
// in segments once they hold segmentNodes nodes (SIZE_MAX: the whole tree
// at the end; every choice gives the same text). Throws std::bad_alloc.
RtfTextFallback RtfToTextDirect(hostabi::IComponentObject* context, std::u16string_view rtf, CRefString& text,
                                RtfTextReading* reading = nullptr, TagTreeTextDecline* declined = nullptr,
                                RtfTextStart start = RtfTextStart::kTagTreeText,
                                size_t segmentNodes = CHtmlTagTree::kSegmentNodes);

}  // namespace vl
