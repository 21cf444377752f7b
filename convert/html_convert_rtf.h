// HTML to RTF: the parsed tree of a CHTMLParser written by a
// CHTMLRtfVisitor, and the document around the visitor's body.
//
// The document is written in one code page, the one it declares in
// "\ansicpg" and in every font's "\fcharset": the host's current code page
// when it is a Windows ANSI page with an RTF character set, else 1252.
// Characters that page holds are written as its bytes (the bytes of a
// double-byte character whose second byte is \ { or } as "\'hh" escapes);
// every other character, and every character beyond ASCII when the host's
// page is not the page declared, is written as "\uN?".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ref_string.h"
#include "platform/win_types.h"

namespace vl {

class CHTMLParser;

// The generator group written after the tables, with the module's version.
inline constexpr char16_t kRtfGeneratorFormat[] = u"{\\*\\generator Velnor %s;}";

// out := the RTF document of the parser's tree. codePage is the output code
// page (-1: the host's current one); cellSeparator goes between table cells
// (a TAB becomes "\tab ", CR LF "\par "). Without a tree nothing happens.
// Answers 1, or 0 when memory ran out (out is then left as it was).
int32_t ConvertHTMLToRtf(const CHTMLParser& parser, CRefString& out, int32_t codePage,
                         const char16_t* cellSeparator);

// The RTF character set of a code page (the "\fcharset" value): 0 for a
// page not in the table. 65001 answers 65001, which is no character set;
// the documents written here never declare it.
int32_t RtfCharsetOfCodePage(int32_t codePage);

// How a document's characters become bytes.
struct RtfEncoding {
  uint32_t codePage = 1252;  // declared and used for the bytes
  bool bytesBeyondAscii = true;  // characters the page holds are written as bytes
};

// The encoding of a document written for a host whose current code page is
// hostCodePage.
RtfEncoding RtfEncodingForHost(uint32_t hostCodePage);

// Appends text (RTF whose markup is ASCII) as bytes; characters are written
// as described above. Throws std::bad_alloc.
void AppendRtfBytes(std::u16string_view text, const RtfEncoding& encoding, std::string& out);

// The whole document: "{\rtf1\ansi\ansicpgN\deff0", the font table (one
// "{\fN\fcharsetC face;}" per face, or "{\f0\froman\fcharsetC Times New
// Roman;}" when there is none), the colour table (only with colours), the
// generator group, the body and "}". Answers 1, or 0 when memory ran out.
int32_t WriteRtfDocument(const std::vector<std::u16string>& fonts,
                         const std::vector<COLORREF>& colors, std::u16string_view body,
                         const RtfEncoding& encoding, CRefString& out);

}  // namespace vl
