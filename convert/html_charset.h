// The character set an HTML document declares for itself, in a META element
// of its HEAD:  <meta http-equiv="Content-Type" content="text/html; charset=...">
#pragma once
#include <cstdint>

namespace vl {

class CHTMLContainer;
class CHTMLTextVisitor;

// Looks at the META elements among the container's children, in order. The
// first one marked HTTP-EQUIV="Content-Type" (any case) whose CONTENT (the
// last such attribute) holds a part beginning with "charset=" ends the
// search: the code page of the name after it becomes the visitor's document
// code page, except that UTF-8 is taken only when the visitor has an owner.
// Answers 1 when the document code page was set, else 0.
int32_t DetectHtmlCharset(const CHTMLContainer* container, CHTMLTextVisitor* visitor);

// The code page of a charset name, compared without regard to case; -1 for
// a name not in the table, or whose code page has no converter here (the
// document's code page is then left as it is).
int32_t CharsetNameToCodePage(const char16_t* name);

}  // namespace vl
