// The character set an HTML document declares for itself: a byte-order mark
// at the start of its bytes, or a META element of its HEAD:
//   <meta charset="...">
//   <meta http-equiv="Content-Type" content="text/html; charset=...">
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vl {

class CHTMLContainer;
class CHTMLTextVisitor;

// Looks at the META elements among the container's children, in order, when
// the visitor still reads a declared charset (see
// CHTMLTextVisitor::ReadsDeclaredCharset). The first declaration ends the
// search and the visitor reads no other: a CHARSET attribute, or a META
// marked HTTP-EQUIV="Content-Type" (any case) whose CONTENT (the last such
// attribute) holds a part beginning with "charset=". The code page of the
// name becomes the visitor's document code page. Answers 1 when the document
// code page was set, else 0 (no declaration, or a name without a code page).
int32_t DetectHtmlCharset(const CHTMLContainer* container, CHTMLTextVisitor* visitor);

// The code page of a charset name, compared without regard to case; -1 for
// a name not in the table, or whose code page has no converter here (the
// document's code page is then left as it is).
int32_t CharsetNameToCodePage(const char16_t* name);

// Code pages a byte-order mark names.
inline constexpr int32_t kUtf16LittleEndian = 1200;
inline constexpr int32_t kUtf16BigEndian = 1201;

// The encoding named by a byte-order mark at the start of the bytes: 65001
// (EF BB BF), kUtf16LittleEndian (FF FE) or kUtf16BigEndian (FE FF), with
// *markLength its length; -1 and 0 without one.
int32_t ByteOrderMarkCodePage(const uint8_t* bytes, size_t length, size_t* markLength);

// Appends UTF-16 bytes (without their mark) in the given byte order to out
// as UTF-8. An odd last byte is dropped; an unpaired surrogate becomes
// U+FFFD. Throws std::bad_alloc.
void AppendUtf16BytesAsUtf8(const uint8_t* bytes, size_t length, bool bigEndian, std::string& out);

}  // namespace vl
