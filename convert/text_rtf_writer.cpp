#include "convert/text_rtf_writer.h"

#include <new>
#include <vector>

#include "foundation/ref_string.h"

namespace vl {

CTextRtfWriter::CTextRtfWriter(const RtfEncoding& encoding, std::string& out, size_t reserve)
    : m_encoding(encoding), m_out(out) {
  m_out.reserve(reserve);
}

void CTextRtfWriter::Begin() {
  // The document of an empty body is the header, "{}" around nothing and
  // the closing "}": all but that last brace is the header.
  CRefString empty;
  if (!WriteRtfDocument({}, {}, std::u16string_view(), m_encoding, empty)) throw std::bad_alloc();
  const std::string_view document = empty.ByteView();
  m_out.append(document.substr(0, document.size() - 1));
  m_out.push_back('{');
}

void CTextRtfWriter::PlainRun(const char16_t* text, size_t count) {
  size_t i = 0;
  while (i < count) {
    const char16_t c = text[i];
    if (c == u' ') {
      LiteralBlank();
      ++i;
      continue;
    }
    m_literalBlank = false;
    if (!m_started || m_blankOwed || c == u'\\' || c == u'{' || c == u'}') {
      Unit(c);
      ++i;
      continue;
    }
    // Characters that stand for themselves, up to the next blank or escape.
    size_t end = i + 1;
    while (end < count && text[end] != u' ' && text[end] != u'\\' && text[end] != u'{' && text[end] != u'}')
      ++end;
    if (!m_run.empty()) FlushRun();
    const size_t at = m_out.size();
    m_out.resize(at + (end - i));
    char* to = m_out.data() + at;
    for (size_t k = i; k < end; ++k) *to++ = static_cast<char>(text[k]);
    i = end;
  }
}

void CTextRtfWriter::LiteralBlank() {
  if (m_literalBlank) return;  // collapsed into the blank before
  m_literalBlank = true;
  Unit(u' ');
}

void CTextRtfWriter::Reference(const char16_t* units, size_t count) {
  m_references = References::kHeld;
  m_literalBlank = false;
  for (size_t i = 0; i < count; ++i) Unit(units[i]);
}

bool CTextRtfWriter::NeedsReferences(const char16_t* units, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (units[i] == 0xA0 || units[i] == 0x97) return true;
  }
  return false;
}

void CTextRtfWriter::Itself(const char16_t* units, size_t count) {
  m_literalBlank = false;
  const bool held = m_references == References::kHeld;
  for (size_t i = 0; i < count; ++i) {
    char16_t c = units[i];
    if (held && c == 0xA0) {
      c = u' ';
    } else if (held && c == 0x97) {
      c = u'-';
    }
    Unit(c);
  }
}

void CTextRtfWriter::LineBreak() {
  EndText();
  for (const char c : std::string_view("\\line ")) Ascii(c);
}

void CTextRtfWriter::End() {
  EndText();
  Ascii('}');  // the document group
  Ascii('}');  // the document
}

void CTextRtfWriter::Unit(char16_t c) {
  if (!m_started) {
    m_started = true;
    if (c == u' ') return;  // the blank after a line end
  }
  if (m_blankOwed) {
    m_blankOwed = false;
    Ascii(' ');
  }
  switch (c) {
    case u' ':
      m_blankOwed = true;
      return;
    case u'\t':
      for (const char t : std::string_view("\\tab")) Ascii(t);
      m_blankOwed = true;
      return;
    case u'\\':
    case u'{':
    case u'}':
      Ascii('\\');
      Ascii(static_cast<char>(c));
      return;
    default:
      break;
  }
  if (c < 0x80) {
    Ascii(static_cast<char>(c));
  } else {
    m_run.push_back(c);
  }
}

void CTextRtfWriter::FlushRun() {
  AppendRtfBytes(m_run, m_encoding, m_out);
  m_run.clear();
}

void CTextRtfWriter::EndText() {
  m_started = false;
  m_blankOwed = false;
  m_literalBlank = false;
  m_references = References::kUnknown;
}

}  // namespace vl
