// A one-line picture of an HTML document tree, for tests and diagnostics:
//
//   DOC{P{"a",P{"b",/P},/P}}
//
// the document is DOC{...}; a container NAME{children}; an end tag /NAME;
// an empty element NAME; a declaration !NAME; a text "..." and a comment
// C"..." (with \" \\ \n \r \t and \xHH for other control characters).
// Attributes follow the name in brackets: TR[CLASS="a",NOWRAP]{...}.
// Children are separated by commas. Any depth is fine (no recursion).
#pragma once
#include <string>

namespace vl {

class CHTMLNode;

// The picture as UTF-8.
std::string DumpHTMLTree(const CHTMLNode* top);

}  // namespace vl
