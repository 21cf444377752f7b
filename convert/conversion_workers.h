// The workers of the six conversion functions. Each takes the call context
// of the language function (the calling component object; null: no host to
// ask, text mode 0, nothing raised), builds its own tokenizer, writer,
// parser and visitor for the call and keeps no state after it, so calls on
// different threads share nothing.
//
// Results are CRefString texts, null (empty) when the input is missing,
// empty or unreadable. Two inputs raise an error on the component object:
// HTML that the grammar rejects (50001, with the parser's line and message)
// and an RTF document that the tokenizer cannot read to its end (50015,
// with the tokenizer's reason and the byte offset where it stopped); a text
// that is no RTF document at all gives an empty result without error.
// Memory running out gives std::bad_alloc, which the entries turn into an
// empty result.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/ref_string.h"
#include "hostabi/component_object.h"
#include "hostabi/host_value.h"

namespace vl {

class CHTMLParser;
class CHTMLStreamWriter;
class HostValue;

// The answer of the call context's host object to its text-mode query; 0
// without a context.
int32_t HostTextMode(hostabi::IComponentObject* context);

// The character set a conversion works in: charset, or for -1 the host's
// current one, where 127 counts as 0.
int32_t ConversionCharset(int32_t charset);

// RTF (UTF-16 text whose characters are the RTF bytes in the host's code
// page) to an HTML body fragment, UTF-16. RTF the tokenizer cannot read
// gives an empty text and raises 50015 on the context (when there is one).
// The whole text is read, zeros included (the binary data of a picture
// holds them).
CRefString RtfToHtml(hostabi::IComponentObject* context, std::u16string_view rtf);
// The same, with the writer's tag tree handed over in segments once they
// hold segmentNodes nodes (RtfToHtml's own choice is the tree's
// kSegmentNodes; SIZE_MAX keeps the tree whole to the end): every choice
// gives the same text, which the tests and fuzz targets hold it to.
CRefString RtfToHtmlInSegments(hostabi::IComponentObject* context, std::u16string_view rtf, size_t segmentNodes);

// Plain UTF-16 text to HTML, UTF-16. With character set 0 (also what -1
// resolves to when the host's is 0) every character outside ASCII becomes
// an entity: the Latin-1 names where the host's code page is 1252, "&#N;"
// otherwise; with another character set the characters of its code page
// stay as they are and only the others become "&#N;". The whole text is
// converted; a zero writes nothing, like the other control characters.
CRefString TextToHtml(hostabi::IComponentObject* context, int32_t charset, std::u16string_view text);

// HTML in a host value (UTF-16 text, or bytes of type 19 or 28) to plain
// UTF-16 text; leadingBlanks keeps a blank that follows a line end.
CRefString HtmlToText(hostabi::IComponentObject* context, hostabi::HostValueRecord* value,
                      int32_t charset, bool leadingBlanks);

// HTML in a host value to an RTF document (bytes).
CRefString HtmlToRtf(hostabi::IComponentObject* context, hostabi::HostValueRecord* value,
                     int32_t charset);

// Plain UTF-16 text to an RTF document: the HTML of TextToHtml read back
// by HtmlToRtf.
CRefString TextToRtf(hostabi::IComponentObject* context, std::u16string_view text);

// RTF to plain text, through its HTML: result becomes a host value of type
// 16 holding the text, with the carried flags clear. A blank after a line
// end stays in the text.
void RtfToText(hostabi::IComponentObject* context, std::u16string_view rtf, HostValue& result);

// The bytes of an HTML value. Type 28: its data and length (no data: 0);
// type 19: the same, and empty data also answers 0; type 16: the UTF-16 text
// converted into holder in codePage, with the characters that page cannot
// hold written as "&#N;" (an empty result answers 0); any other type 0.
// Answers 1 with *bytes and *length set.
int32_t ReadInputBytes(hostabi::HostValueRecord* value, const char** bytes, uint32_t* length,
                       int32_t codePage, CRefString& holder);

// A parser that has read the HTML of the value, or null: when the value
// gives no bytes or none at all (nothing reported; an empty input gives an
// empty result), or when the grammar rejected the HTML (error 50001 raised
// on the context). A text value is read in codePage, the page its bytes were
// made in; the bytes of a byte value are the document's own, read in the
// encoding their byte-order mark or META charset names, else in codePage.
// With a writer, the document is written while it is read (see
// CHTMLStreamWriter), whose Finish then makes the result.
std::unique_ptr<CHTMLParser> ParseHtmlValue(hostabi::IComponentObject* context,
                                            hostabi::HostValueRecord* value, int32_t codePage,
                                            CHTMLStreamWriter* writer = nullptr);

// The same for HTML bytes in codePage; codePageFixed: the bytes were made
// from UTF-16 text in that page (see CHTMLParser::SetCodePageFixed).
std::unique_ptr<CHTMLParser> ParseHtmlBytes(hostabi::IComponentObject* context, const char* bytes,
                                            uint32_t length, int32_t codePage, bool codePageFixed,
                                            CHTMLStreamWriter* writer = nullptr);

class CRtfHtmlWriter;

// Runs the writer over the RTF as RtfToHtml does (text mode from the
// context); false when there is no RTF document or the tokenizer stopped
// before its end (the writer then holds no result, and the context has
// error 50015 with the reason).
bool RunRtfHtmlWriter(hostabi::IComponentObject* context, std::u16string_view rtf, CRtfHtmlWriter& writer);

// The code page in which HtmlToText and HtmlToRtf read HTML handed over as
// UTF-16 text with the host's character set (charset -1), and (when asked)
// the output code page HtmlToRtf writes its RTF in.
int32_t HtmlTextCodePage(hostabi::IComponentObject* context, int32_t* outputCodePage = nullptr);

}  // namespace vl
