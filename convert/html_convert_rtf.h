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
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// Bytes written straight into a host byte string, which grows in place by
// the host's reallocation (doubling), so that a long document is made where
// it ends up instead of in a string of its own that is copied at the end.
// Finish sets the length and terminator. Growing throws std::bad_alloc when
// memory runs out or the bytes would reach the longest host string.
class CRtfByteWriter {
 public:
  // out is emptied; reserve: bytes to make room for at once.
  CRtfByteWriter(CRefString& out, size_t reserve);
  CRtfByteWriter(const CRtfByteWriter&) = delete;
  CRtfByteWriter& operator=(const CRtfByteWriter&) = delete;

  void operator+=(char c) {
    if (m_at == m_end) Grow(1);
    *m_at++ = c;
  }
  void operator+=(const char* text) { append(text, std::strlen(text)); }
  void append(const char* bytes, size_t n) {
    if (n != 0) std::memcpy(Extend(n), bytes, n);
  }
  // Room for n more bytes, which the caller writes at the answer.
  char* Extend(size_t n) {
    if (n > static_cast<size_t>(m_end - m_at)) Grow(n);
    char* at = m_at;
    m_at += n;
    return at;
  }
  // Puts bytes in front of what was written.
  void Prepend(std::string_view bytes);
  // Keeps the first n bytes (n at most size()).
  void Truncate(size_t n) { m_at = m_out.ByteBuffer() + n; }
  size_t size() const { return m_at == nullptr ? 0 : static_cast<size_t>(m_at - m_out.Bytes()); }
  const char* Data() const { return m_out.Bytes(); }
  void Finish() { m_out.SetByteLength(static_cast<uint32_t>(size())); }
  // Forgets the string's buffer (after Finish, when the string was taken).
  void Reset() { m_at = m_end = nullptr; }

 private:
  void Grow(size_t more);

  CRefString& m_out;
  char* m_at = nullptr;
  char* m_end = nullptr;
};

// The body of a document as its bytes, written as the text arrives: ASCII
// goes straight in, a run of other characters waits for the next ASCII
// character (or Finish), so that every run is encoded whole, exactly as
// AppendRtfBytes encodes a whole text. The writer answers questions about
// the end of the text written (the ASCII markup the RTF writer looks back
// at) and can take back ASCII from its end. Throws std::bad_alloc.
class CRtfBodyWriter {
 public:
  explicit CRtfBodyWriter(const RtfEncoding& encoding);
  CRtfBodyWriter(const CRtfBodyWriter&) = delete;
  CRtfBodyWriter& operator=(const CRtfBodyWriter&) = delete;

  void Append(std::u16string_view text);
  const RtfEncoding& Encoding() const { return m_encoding; }
  bool IsEmpty() const { return m_writer.size() == 0 && m_run.empty(); }
  // The text, without its last `skip` characters, ends with these ASCII
  // characters (the skipped characters are ASCII the text ends with).
  bool EndsWith(std::string_view ascii, size_t skip = 0) const;
  // The last n characters go when they are ASCII (EndsWith said so), else
  // nothing happens.
  void DropLast(size_t n);
  // The bytes of the body so far, the waiting run encoded.
  std::string Bytes() const;
  // out := header, the body and a closing "}"; the writer is empty after it.
  void Finish(std::string_view header, CRefString& out);

 private:
  void FlushRun();

  RtfEncoding m_encoding;
  CRefString m_bytes;
  CRtfByteWriter m_writer;
  size_t m_asciiFrom = 0;  // the bytes from here on are ASCII characters of the text
  std::u16string m_run;    // characters beyond ASCII not yet encoded
  std::string m_scratch;
};

// The header of a document for these tables, appended to bytes:
// "{\rtf1\ansi\ansicpgN\deff0", the font table (one "{\fN\fcharsetC face;}"
// per face, or "{\f0\froman\fcharsetC Times New Roman;}" when there is
// none), the colour table (only with colours) and the generator group.
// Throws std::bad_alloc.
void AppendRtfHeader(const std::vector<std::u16string>& fonts, const std::vector<COLORREF>& colors,
                     const RtfEncoding& encoding, std::string& bytes);

// The whole document: "{\rtf1\ansi\ansicpgN\deff0", the font table (one
// "{\fN\fcharsetC face;}" per face, or "{\f0\froman\fcharsetC Times New
// Roman;}" when there is none), the colour table (only with colours), the
// generator group, the body and "}". Answers 1, or 0 when memory ran out.
int32_t WriteRtfDocument(const std::vector<std::u16string>& fonts,
                         const std::vector<COLORREF>& colors, std::u16string_view body,
                         const RtfEncoding& encoding, CRefString& out);

}  // namespace vl
