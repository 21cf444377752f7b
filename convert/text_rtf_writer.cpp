#include "convert/text_rtf_writer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vl {

CTextRtfWriter::CTextRtfWriter(const RtfEncoding& encoding, CRefString& out, size_t reserve)
    : m_encoding(encoding), m_bytes(out, reserve) {}

void CTextRtfWriter::Ascii(std::string_view text) {
  if (!m_run.empty()) FlushRun();
  Put(text);
}

void CTextRtfWriter::Begin() {
  // The document of an empty body is the header, "{}" around nothing and
  // the closing "}": all but that last brace is the header.
  CRefString empty;
  if (!WriteRtfDocument({}, {}, std::u16string_view(), m_encoding, empty)) throw std::bad_alloc();
  const std::string_view document = empty.ByteView();
  Put(document.substr(0, document.size() - 1));
  Ascii('{');
}

void CTextRtfWriter::PlainRun(const char16_t* text, size_t count) {
  size_t i = 0;
  // Characters one by one until the waiting run is written.
  for (; i < count && !m_run.empty(); ++i) {
    if (text[i] == u' ') {
      LiteralBlank();
    } else {
      m_literalBlank = false;
      Unit(text[i]);
    }
  }
  // The rest straight into the buffer: at most an owed blank and two bytes
  // a character.
  const size_t written = m_bytes.size();
  char* const start = m_bytes.Extend(2 * (count - i) + 1);
  char* at = start;
  for (; i < count; ++i) {
    const char16_t c = text[i];
    if (c == u' ') {
      if (m_literalBlank) continue;  // collapsed into the blank before
      m_literalBlank = true;
      if (!m_started) {
        m_started = true;  // the blank after a line end
        continue;
      }
      if (m_blankOwed) *at++ = ' ';
      m_blankOwed = true;
      continue;
    }
    m_literalBlank = false;
    m_started = true;
    if (m_blankOwed) {
      *at++ = ' ';
      m_blankOwed = false;
    }
    if (c == u'\\' || c == u'{' || c == u'}') *at++ = '\\';
    *at++ = static_cast<char>(c);
  }
  m_bytes.Truncate(written + static_cast<size_t>(at - start));  // the room not used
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
  Ascii("\\line ");
}

void CTextRtfWriter::End() {
  EndText();
  Ascii("}}");  // the document group, the document
  m_bytes.Finish();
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
      Ascii("\\tab");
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

bool CTextRtfWriter::HasSurrogate(std::u16string_view run) {
  for (const char16_t c : run) {
    if (c >= 0xD800 && c <= 0xDFFF) return true;
  }
  return false;
}

void CTextRtfWriter::FlushRun() {
  if (HasSurrogate(m_run)) {
    m_runBytes.clear();
    AppendRtfBytes(m_run, m_encoding, m_runBytes);
    m_run.clear();
    Put(m_runBytes);
    return;
  }
  // The pages an RTF document declares keep no state between characters,
  // and none writes a character alone as the lead byte of a pair: the bytes
  // of a run are those of its characters one after the other, whether the
  // page holds all of them or not. Each character's bytes are kept.
  if (!m_unitBytes) m_unitBytes = std::make_unique<UnitBytes[]>(0x10000);
  for (const char16_t c : m_run) {
    UnitBytes& kept = m_unitBytes[c];
    if (kept.length == 0) {
      m_runBytes.clear();
      AppendRtfBytes(std::u16string_view(&c, 1), m_encoding, m_runBytes);
      if (m_runBytes.size() > sizeof kept.bytes) {
        Put(m_runBytes);  // never so long: written, not kept
        continue;
      }
      std::memcpy(kept.bytes, m_runBytes.data(), m_runBytes.size());
      kept.length = static_cast<uint8_t>(m_runBytes.size());
    }
    Put(std::string_view(kept.bytes, kept.length));
  }
  m_run.clear();
}

void CTextRtfWriter::EndText() {
  m_started = false;
  m_blankOwed = false;
  m_literalBlank = false;
  m_references = References::kUnknown;
}

}  // namespace vl
