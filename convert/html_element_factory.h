// CreateHTMLElement: the element a tag makes.
#pragma once

#include "convert/html_node.h"

namespace vl {

class CHTMLParser;

// tagText is the tag name as scanned; it is normalised in place and becomes
// the element's name (so it must outlive the element: the parse arena).
// The element takes over the caller's reference to attributes (null for
// none), also when the element cannot be made. Throws std::bad_alloc.
//   - BR, HR, IMG, META, LINK, DT, DD (after trimming "/" at both ends and
//     upper-casing): an empty element, so "/br" is one too;
//   - else a text beginning with "/": an end tag; with "!": a declaration;
//   - else a container.
// With a parser, the element is built in the parser's arena and dies with
// it; without one it is made by new.
CHTMLElement* CreateHTMLElement(char16_t* tagText, CHTMLAttributeList* attributes,
                                CHTMLParser* parser = nullptr);

// An element of that kind (kHTMLContainer, kHTMLEndTag, kHTMLEmptyElement or
// kHTMLDeclaration) with a name normalised already, as CreateHTMLElement
// made one before from the same tag text: formControl is that element's
// IsFormControl. Takes over the reference to attributes as it does.
CHTMLElement* CreateHTMLElement(int32_t kind, HTMLNormalisedName name, bool formControl,
                                CHTMLAttributeList* attributes, CHTMLParser* parser);

}  // namespace vl
