// CTextRtfWriter: the RTF document that the HTML-to-RTF writer makes of an
// HTML document of texts and "<br />" tags only, written as the pieces of
// that HTML come, without the HTML, the parser's tree or the writer's text.
//
// Such a document's body is the document group: "{", for each text its
// characters and for each BR "\line ", "}"; the document's own "}" follows
// it. A text is what the HTML writer makes of a text node: blanks written
// as such collapse into one (references do not: "&nbsp;" is U+00A0),
// references are decoded, and in a text that holds any reference a U+00A0
// or U+0097 written as itself becomes a blank or "-"; then \ { } are
// escaped and a tab becomes "\tab ". A text always follows a line end (or
// the start), so a blank it starts with is dropped; the blank it ends with
// (the one of "\tab " included) is owed to a text that never comes, as a
// BR or the end follows.
// The body goes to the bytes as html_convert_rtf.h says: ASCII as it is,
// each run of other characters through AppendRtfBytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "convert/html_convert_rtf.h"
#include "foundation/ref_string.h"

namespace vl {

class CTextRtfWriter {
 public:
  // Whether the text being written holds a reference.
  enum class References : uint8_t { kUnknown, kHeld, kNone };

  // out receives the document (as bytes, grown in place; whatever it held
  // is let go of); reserve is a guess of its size. Throws std::bad_alloc,
  // also for a document that reaches the limit of a host string.
  CTextRtfWriter(const RtfEncoding& encoding, CRefString& out, size_t reserve);

  // The document's header, font table, generator group and "{".
  void Begin();
  // Characters written as themselves: ASCII that the encoder writes as
  // such (never " & < > or a control character), where no two blanks
  // follow each other.
  void PlainRun(const char16_t* text, size_t count);
  // One blank written as such.
  void LiteralBlank();
  // A reference whose decoded text is the count units (the blank and the
  // markup characters' references included).
  void Reference(const char16_t* units, size_t count);
  // A character outside ASCII written as itself, read back as the count
  // units (all outside ASCII). Needs the answer of HeldReferences first when
  // one of them is U+00A0 or U+0097.
  void Itself(const char16_t* units, size_t count);
  // A "<br />".
  void LineBreak();
  // The end of the document, and its length set.
  void End();

  // Whether the current text holds a reference: known once one came, or
  // once SetReferences said what the rest of the text holds.
  References HeldReferences() const { return m_references; }
  void SetReferences(References references) { m_references = references; }
  // Whether units hold a character that HeldReferences decides.
  static bool NeedsReferences(const char16_t* units, size_t count);

 private:
  // The bytes of one character beyond ASCII written alone (at most nine:
  // "\\u-12345?").
  struct UnitBytes {
    uint8_t length;  // 0: not known yet
    char bytes[11];
  };

  // One character of the writer's text.
  void Unit(char16_t c);
  // ASCII bytes: the waiting run goes first.
  void Ascii(char c) {
    if (!m_run.empty()) FlushRun();
    m_bytes += c;
  }
  void Ascii(std::string_view text);
  void Put(std::string_view bytes) { m_bytes.append(bytes.data(), bytes.size()); }
  void FlushRun();
  static bool HasSurrogate(std::u16string_view run);
  void EndText();

  RtfEncoding m_encoding;
  CRtfByteWriter m_bytes;  // the document, in the result's string
  std::u16string m_run;   // characters beyond ASCII waiting for the next ASCII one
  std::string m_runBytes;
  std::unique_ptr<UnitBytes[]> m_unitBytes;  // by unit, made at the first run
  // The text being written.
  bool m_started = false;       // a character of it came
  bool m_blankOwed = false;     // its last character is a blank, not written yet
  bool m_literalBlank = false;  // the last piece was a blank written as such
  References m_references = References::kUnknown;
};

}  // namespace vl
