// Preparation of the text of an HTML text node for output: white space
// collapsed as a browser would, the text decoded in the document's code
// page, character references replaced.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/plain_string.h"

namespace vl {

class CHTMLNode;

// out := the node's text, prepared:
//  1. with collapse, TAB, LF and CR become blanks and every run of blanks
//     becomes one (a leading or trailing blank stays);
//  2. when documentCodePage differs from outputCodePage, the text is decoded
//     again in documentCodePage from the bytes it was read as: the bytes the
//     reader kept for the node when there are, else the text turned back
//     into bytes in the host's current code page (in which the scanner
//     widened them); a code page without a converter leaves the text as it
//     is;
//  3. character references are decoded.
// Answers 1, or 0 when memory ran out (out is then empty).
int32_t GetHTMLTextForOutput(const CHTMLNode* textNode, int32_t collapse, CPlainString& out,
                             int32_t documentCodePage, int32_t outputCodePage);

// An attribute value prepared for output as a text is, without collapsing:
// decoded again in documentCodePage when that differs from textCodePage
// (the page the writer compares with, see step 2), then its character
// references decoded. Answers 1, or 0 when memory ran out (out is then
// empty).
int32_t GetHTMLAttributeTextForOutput(const char16_t* value, CPlainString& out,
                                      int32_t documentCodePage, int32_t textCodePage);

// Step 2 for a text whose bytes the reader kept (CHTMLText::RawBytes): the
// bytes are decoded in documentCodePage, and white space is collapsed after
// that. out := the decoded bytes; false (out unchanged) when the code page
// has no converter or memory ran out.
bool DecodeHTMLTextBytes(std::string_view bytes, int32_t codePage, CPlainString& out);

// Step 1 on length units in place; answers the new length.
size_t CollapseHTMLWhiteSpace(char16_t* text, size_t length);

// Step 2: text, widened in the host's current code page, decoded again in
// codePage. When that cannot be done (no converter, no memory) the text
// stays as it is.
void RedecodeHTMLText(CPlainString& text, int32_t codePage);

}  // namespace vl
