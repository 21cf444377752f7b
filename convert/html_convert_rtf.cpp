#include "convert/html_convert_rtf.h"

#include <cstring>
#include <new>

#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "convert/html_rtf_visitor.h"
#include "convert/html_text_prep.h"
#include "foundation/module_descriptor.h"
#include "platform/codepage.h"
#include "platform/format.h"

namespace vl {

namespace {

struct CharsetRow {
  int32_t codePage;
  int32_t charset;
};

constexpr CharsetRow kCharsets[] = {
    {0, 1},      {1, 255},    {874, 222},  {932, 128},  {936, 134},  {949, 129},
    {950, 136},  {1361, 130}, {65001, 65001}, {1250, 238}, {1251, 204}, {1252, 0},
    {1253, 161}, {1254, 162}, {1255, 177}, {1256, 178}, {1257, 186}, {1258, 163},
};

// Windows ANSI pages with a character set of their own, which a document
// can declare for its bytes.
bool IsDeclarablePage(uint32_t codePage) {
  switch (codePage) {
    case 874: case 932: case 936: case 949: case 950: case 1361:
      return true;
    default:
      return codePage >= 1250 && codePage <= 1258;
  }
}

bool IsRtfSpecial(uint8_t b) { return b == '\\' || b == '{' || b == '}'; }

char* ExtendBy(std::string& out, size_t n) {
  const size_t start = out.size();
  out.resize(start + n);
  return out.data() + start;
}

template <class Out>
void AppendHexByte(uint8_t b, Out& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\'";
  out += kHex[b >> 4];
  out += kHex[b & 15];
}

template <class Out>
void AppendUnicodeEscape(char16_t unit, Out& out) {
  char buffer[16];
  const size_t n = FormatA(buffer, sizeof(buffer), "\\u%d?", static_cast<int32_t>(static_cast<int16_t>(unit)));
  out.append(buffer, n < sizeof(buffer) ? n : sizeof(buffer) - 1);
}

// Bytes of the code page: a double-byte character whose second byte reads
// as \ { or } is written as two hexadecimal escapes, so that a reader that
// does not know the page keeps the group structure.
template <class Out>
void AppendPageBytes(const char* bytes, size_t count, uint32_t codePage, Out& out) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]);
    if (i + 1 < count && IsDBCSLeadByteEx(codePage, b)) {
      const uint8_t trail = static_cast<uint8_t>(bytes[i + 1]);
      if (IsRtfSpecial(trail)) {
        AppendHexByte(b, out);
        AppendHexByte(trail, out);
      } else {
        out += static_cast<char>(b);
        out += static_cast<char>(trail);
      }
      ++i;
      continue;
    }
    out += static_cast<char>(b);
  }
}

// Bytes of the characters in the page, or false when the page cannot hold
// one of them.
bool EncodeInPage(std::u16string_view text, uint32_t codePage, std::string& bytes) {
  if (text.size() > static_cast<size_t>(INT32_MAX / 4)) return false;
  const int32_t count = static_cast<int32_t>(text.size());
  bytes.resize(text.size() * 4);
  BOOL usedDefault = 0;
  const int32_t n = WideCharToMultiByte(codePage, 0, text.data(), count, bytes.data(),
                                        static_cast<int32_t>(bytes.size()), nullptr, &usedDefault);
  if (n <= 0 || usedDefault) return false;
  bytes.resize(static_cast<size_t>(n));
  return true;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A run of characters beyond ASCII.
template <class Out>
void AppendRun(std::u16string_view run, const RtfEncoding& encoding, std::string& bytes,
               Out& out) {
  if (!encoding.bytesBeyondAscii) {
    for (char16_t unit : run) AppendUnicodeEscape(unit, out);
    return;
  }
  if (EncodeInPage(run, encoding.codePage, bytes)) {
    AppendPageBytes(bytes.data(), bytes.size(), encoding.codePage, out);
    return;
  }
  // Character by character: what the page holds as bytes, the rest escaped.
  for (size_t i = 0; i < run.size();) {
    const size_t length =
        i + 1 < run.size() && IsHighSurrogate(run[i]) && IsLowSurrogate(run[i + 1]) ? 2 : 1;
    const std::u16string_view one = run.substr(i, length);
    if (EncodeInPage(one, encoding.codePage, bytes)) {
      AppendPageBytes(bytes.data(), bytes.size(), encoding.codePage, out);
    } else {
      for (char16_t unit : one) AppendUnicodeEscape(unit, out);
    }
    i += length;
  }
}

template <class Out>
void AppendTextBytes(std::u16string_view text, const RtfEncoding& encoding, Out& out) {
  std::string bytes;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    size_t j = i;
    while (j < n && text[j] < 0x80) ++j;
    if (j > i) {
      char* at = ExtendBy(out, j - i);
      for (size_t k = i; k < j; ++k) at[k - i] = static_cast<char>(text[k]);
      i = j;
    }
    while (j < n && text[j] >= 0x80) ++j;
    if (j > i) {
      AppendRun(text.substr(i, j - i), encoding, bytes, out);
      i = j;
    }
  }
}

void AppendAscii(std::string& out, const char* format, int32_t a, int32_t b = 0, int32_t c = 0) {
  char buffer[96];
  const size_t n = FormatA(buffer, sizeof(buffer), format, a, b, c);
  out.append(buffer, n < sizeof(buffer) ? n : sizeof(buffer) - 1);
}

}  // namespace

int32_t RtfCharsetOfCodePage(int32_t codePage) {
  for (const CharsetRow& row : kCharsets) {
    if (row.codePage == codePage) return row.charset;
  }
  return 0;
}

RtfEncoding RtfEncodingForHost(uint32_t hostCodePage) {
  RtfEncoding encoding;
  if (IsDeclarablePage(hostCodePage) && IsValidCodePage(hostCodePage)) {
    encoding.codePage = hostCodePage;
    encoding.bytesBeyondAscii = true;
  } else {
    // No page of its own to declare (UTF-8 among others): the bytes are
    // ASCII, which every host page reads the same, under a declared 1252.
    encoding.codePage = 1252;
    encoding.bytesBeyondAscii = false;
  }
  return encoding;
}

void AppendRtfBytes(std::u16string_view text, const RtfEncoding& encoding, std::string& out) {
  AppendTextBytes(text, encoding, out);
}

// ---- CRtfByteWriter ----

CRtfByteWriter::CRtfByteWriter(CRefString& out, size_t reserve) : m_out(out) {
  m_out.Release();
  if (reserve != 0) Grow(reserve);
}

void CRtfByteWriter::Grow(size_t more) {
  const size_t used = size();
  const size_t limit = kRefStringCountLimit;
  if (more >= limit - used) throw std::bad_alloc();
  size_t capacity = static_cast<size_t>(m_end - m_at) + used;
  capacity = capacity < limit / 2 ? capacity * 2 : limit - 1;
  if (capacity < used + more) capacity = used + more;
  // What was written counts as the bytes, which the reallocation keeps.
  if (used != 0) m_out.SetByteLength(static_cast<uint32_t>(used));
  if (m_out.ReserveBytes(static_cast<int32_t>(capacity)) != 0) throw std::bad_alloc();
  char* start = m_out.ByteBuffer();
  m_at = start + used;
  m_end = start + m_out.Capacity();
}

void CRtfByteWriter::Prepend(std::string_view bytes) {
  const size_t used = size();
  Extend(bytes.size());
  char* start = m_out.ByteBuffer();
  std::memmove(start + bytes.size(), start, used);
  if (!bytes.empty()) std::memcpy(start, bytes.data(), bytes.size());
}

// ---- CRtfBodyWriter ----

CRtfBodyWriter::CRtfBodyWriter(const RtfEncoding& encoding)
    : m_encoding(encoding), m_writer(m_bytes, 0) {}

void CRtfBodyWriter::Append(std::u16string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    size_t j = i;
    while (j < n && text[j] >= 0x80) ++j;
    if (j > i) {
      m_run.append(text.data() + i, j - i);
      i = j;
    }
    while (j < n && text[j] < 0x80) ++j;
    if (j > i) {
      FlushRun();
      char* at = m_writer.Extend(j - i);
      for (size_t k = i; k < j; ++k) at[k - i] = static_cast<char>(text[k]);
      i = j;
    }
  }
}

void CRtfBodyWriter::FlushRun() {
  if (m_run.empty()) return;
  AppendRun(m_run, m_encoding, m_scratch, m_writer);
  m_run.clear();
  m_asciiFrom = m_writer.size();
}

bool CRtfBodyWriter::EndsWith(std::string_view ascii, size_t skip) const {
  if (!m_run.empty()) return false;
  const size_t size = m_writer.size();
  // Only the bytes after the last run beyond ASCII are characters of
  // their own: a run's bytes never match ASCII markup of the text.
  if (size < m_asciiFrom + skip + ascii.size()) return false;
  return std::string_view(m_writer.Data() + size - skip - ascii.size(), ascii.size()) == ascii;
}

void CRtfBodyWriter::DropLast(size_t n) {
  const size_t size = m_writer.size();
  if (!m_run.empty() || n > size - m_asciiFrom) return;
  m_writer.Truncate(size - n);
}

std::string CRtfBodyWriter::Bytes() const {
  std::string bytes(m_writer.Data() != nullptr ? m_writer.Data() : "", m_writer.size());
  std::string scratch;
  if (!m_run.empty()) AppendRun(m_run, m_encoding, scratch, bytes);
  return bytes;
}

void CRtfBodyWriter::Finish(std::string_view header, CRefString& out) {
  FlushRun();
  m_writer += '}';
  m_writer.Prepend(header);
  m_writer.Finish();
  out = std::move(m_bytes);
  m_asciiFrom = 0;
  m_writer.Reset();
}

void AppendRtfHeader(const std::vector<std::u16string>& fonts, const std::vector<COLORREF>& colors,
                     const RtfEncoding& encoding, std::string& bytes) {
  const int32_t codePage = static_cast<int32_t>(encoding.codePage);
  const int32_t charset = RtfCharsetOfCodePage(codePage);
  bytes.reserve(bytes.size() + 256 + fonts.size() * 40 + colors.size() * 24);
  AppendAscii(bytes, "{\\rtf1\\ansi\\ansicpg%d\\deff0", codePage);
  bytes += "{\\fonttbl";
  if (fonts.empty()) {
    AppendAscii(bytes, "{\\f0\\froman\\fcharset%d Times New Roman;}", charset);
  } else {
    for (size_t i = 0; i < fonts.size(); ++i) {
      AppendAscii(bytes, "{\\f%d\\fcharset%d ", static_cast<int32_t>(i), charset);
      AppendRtfBytes(fonts[i], encoding, bytes);
      bytes += ";}";
    }
  }
  bytes += '}';
  if (!colors.empty()) {
    bytes += "{\\colortbl;";
    for (COLORREF color : colors) {
      AppendAscii(bytes, "\\red%d\\green%d\\blue%d;", static_cast<int32_t>(color & 0xFF),
                  static_cast<int32_t>((color >> 8) & 0xFF),
                  static_cast<int32_t>((color >> 16) & 0xFF));
    }
    bytes += '}';
  }
  char16_t generator[64];
  const size_t g = FormatW(generator, 64, kRtfGeneratorFormat, kModuleVersionText);
  AppendRtfBytes(std::u16string_view(generator, g < 64 ? g : 63), encoding, bytes);
}

int32_t WriteRtfDocument(const std::vector<std::u16string>& fonts,
                         const std::vector<COLORREF>& colors, std::u16string_view body,
                         const RtfEncoding& encoding, CRefString& out) {
  try {
    std::string header;
    AppendRtfHeader(fonts, colors, encoding, header);
    CRtfBodyWriter writer(encoding);
    writer.Append(body);
    CRefString result;
    writer.Finish(header, result);
    out = std::move(result);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int32_t ConvertHTMLToRtf(const CHTMLParser& parser, CRefString& out, int32_t codePage,
                         const char16_t* cellSeparator) {
  CHTMLDocument* root = parser.Root();
  if (root == nullptr) return 1;
  if (codePage == -1) codePage = HostConversionCodePage();
  try {
    CHTMLRtfVisitor visitor(parser.CodePage(), codePage, cellSeparator, parser.Owner());
    visitor.SetReadsDeclaredCharset(parser.ReadsDeclaredCharset());
    root->Accept(&visitor);
    return visitor.WriteDocument(out);
  } catch (const std::bad_alloc&) {
    return 0;  // the visitor's tables or stacks could not grow
  }
}

int32_t CHTMLParser::ConvertToRtf(CRefString& out, int32_t codePage,
                                  const char16_t* cellSeparator) const {
  return ConvertHTMLToRtf(*this, out, codePage, cellSeparator);
}

}  // namespace vl
