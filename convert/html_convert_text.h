// HTML to plain text: the parsed tree of a CHTMLParser written by a
// CHTMLTextVisitor.
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"

namespace vl {

class CHTMLParser;

// out := the plain text of the parser's tree. codePage is the output code
// page (-1: the host's current one); cellSeparator goes between table cells
// (null or empty: nothing); options are the text writer's bits (1 inline
// spacing, 2 keep a blank after a line end). Without a tree nothing happens.
// Answers 1, or 0 when memory ran out (out is then left as it was).
int32_t ConvertHTMLToText(const CHTMLParser& parser, CRefString& out, int32_t codePage,
                          const char16_t* cellSeparator, int32_t options);

// The host's current code page as the conversions resolve -1: the string
// service's character set (127 counted as 0) turned into a code page.
int32_t HostConversionCodePage();

}  // namespace vl
