#include "convert/text_to_rtf_direct.h"

#include <cstdint>
#include <new>

#include "convert/conversion_workers.h"
#include "convert/html_convert_rtf.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/html_tag_tree_reader.h"
#include "convert/text_rtf_chars.h"
#include "convert/text_rtf_writer.h"
#include "foundation/code_pages.h"
#include "foundation/host_services.h"
#include "platform/codepage.h"

namespace vl {
namespace {

constexpr const char16_t* kCellSeparator = u"\t";

// Pages whose conversion keeps state from one character to the next (none
// is offered): their bytes would not be those of each character alone.
bool KeepsState(int32_t codePage) {
  return codePage <= 0 || (codePage >= 50220 && codePage <= 50229);
}

// Pages whose bytes below 0x80 are ASCII, each alone, both for the parser's
// widening and for the writer's decoding again: ASCII reads the same in
// all of them.
bool ReadsAsciiAsIs(uint32_t codePage) {
  switch (codePage) {
    case 65001: case 874: case 932: case 936: case 949: case 950:
      return true;
    default:
      return (codePage >= 1250 && codePage <= 1258) || (codePage >= 28591 && codePage <= 28605);
  }
}

// The pages of the composition for this call, or false when one of them is
// read in a way not reproduced here.
bool FindPages(hostabi::IComponentObject* context, TextRtfPages& pages) {
  // The encoder's (TextToHtml with the host's character set).
  const int32_t charset = ConversionCharset(-1);
  if (charset == 0) {
    hostabi::IHostStringManager* strings = HostStringManager();
    pages.encoderPage = strings ? strings->CurrentCodePage(0, 0) : 1252;
    pages.mode = pages.encoderPage == 1252 ? HtmlHighChars::kCp1252Entities : HtmlHighChars::kNumeric;
  } else {
    pages.encoderPage = CharsetToCodePage(charset);
    pages.mode = HtmlHighChars::kKeepHoldable;
  }
  // The reader's (HtmlToRtf of a host text).
  const int32_t readPage = HtmlTextCodePage(context);
  if (KeepsState(readPage)) return false;
  pages.readPage = static_cast<uint32_t>(readPage);
  pages.hostPage = HostCurrentCodePage();
  if (!ReadsAsciiAsIs(pages.hostPage) || !IsValidCodePage(pages.hostPage)) return false;
  if (pages.readPage != pages.hostPage && !ReadsAsciiAsIs(pages.readPage)) return false;
  return IsValidCodePage(pages.readPage) != 0;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// ASCII that the encoder writes as it is.
bool IsPlain(char16_t c) { return c >= 0x20 && c < 0x7F && c != u'"' && c != u'&' && c != u'<' && c != u'>'; }

// The units of the character at text[i]: a surrogate pair is one.
int32_t CharUnits(std::u16string_view text, size_t i) {
  return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
}

// Whether the encoder writes a reference from text[from] to the end of the
// line (the next line end or the end of the text), where the character
// before from is no blank. A character not reproduced ends the search: the
// writing stops there.
bool ReferenceAhead(std::u16string_view text, size_t from, CTextRtfChars& chars) {
  for (size_t i = from; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u' ') {
      // The first blank of two or more is "&nbsp;".
      if (i + 1 < text.size() && text[i + 1] == u' ') return true;
      continue;
    }
    switch (c) {
      case u'\r': case u'\n': case u'\v':
        return false;
      case u'\t': case u'"': case u'&': case u'<': case u'>':
        return true;
      default:
        break;
    }
    if (c < 0x80) continue;  // as it is, or nothing
    const int32_t n = CharUnits(text, i);
    const TextRtfChar::Kind kind = chars.Of(text.data() + i, n).kind;
    if (kind != TextRtfChar::kItself) return kind == TextRtfChar::kReference;
    i += static_cast<size_t>(n - 1);
  }
  return false;
}

// A character of ASCII that the encoder does not write as itself: true
// when it writes something for it (a reference or a line end).
bool WriteAsciiPiece(const char16_t& c, CTextRtfWriter& writer) {
  switch (c) {
    case u'\t': case u'"': case u'&': case u'<': case u'>':
      writer.Reference(&c, 1);  // each of these references reads as its character
      return true;
    case u'\n': case u'\v': case u'\r':
      writer.LineBreak();
      return true;
    default:
      return false;  // other control characters and DEL: nothing
  }
}

// The character beyond ASCII of the n units at text[i]; false when its
// reading is not reproduced.
bool WriteBeyondAscii(std::u16string_view text, size_t i, int32_t n, CTextRtfChars& chars,
                      CTextRtfWriter& writer) {
  const TextRtfChar one = chars.Of(text.data() + i, n);  // a copy: the look ahead asks again
  if (one.kind == TextRtfChar::kReference) {
    writer.Reference(one.units, one.count);
    return true;
  }
  if (one.kind != TextRtfChar::kItself) return false;
  if (writer.HeldReferences() == CTextRtfWriter::References::kUnknown &&
      CTextRtfWriter::NeedsReferences(one.units, one.count)) {
    writer.SetReferences(ReferenceAhead(text, i + static_cast<size_t>(n), chars)
                             ? CTextRtfWriter::References::kHeld
                             : CTextRtfWriter::References::kNone);
  }
  writer.Itself(one.units, one.count);
  return true;
}

}  // namespace

TextRtfFallback TextToRtfDirect(hostabi::IComponentObject* context, std::u16string_view text, CRefString& rtf) {
  // Beyond this, the writer's text or the document could meet the limit of
  // a host string (a unit gives at most "\\u-12345?" or "\\line ").
  if (text.size() > kRefStringCountLimit / 32) return TextRtfFallback::kLength;
  TextRtfPages pages;
  if (!FindPages(context, pages)) return TextRtfFallback::kPages;
  CTextRtfChars chars(pages);
  CRefString result;
  CTextRtfWriter writer(RtfEncodingForHost(pages.hostPage), result, text.size() + text.size() / 8 + 256);
  writer.Begin();
  // The walk of the encoder (EncodeTextAsHtml), each piece of HTML handed
  // to the writer as the parser and RTF writer read it.
  bool written = false;  // the HTML holds something
  uint32_t blanks = 0;   // blanks of the current run so far
  const size_t size = text.size();
  for (size_t i = 0; i < size; ++i) {
    const char16_t c = text[i];
    if (c == 0) continue;
    const char16_t next = i + 1 < size ? text[i + 1] : u'\0';
    if (c == u' ' && (blanks > 0 || next == u' ')) {
      ++blanks;
      if (blanks % 2) {
        static constexpr char16_t kNoBreakSpace = 0xA0;
        writer.Reference(&kNoBreakSpace, 1);
      } else {
        writer.LiteralBlank();
      }
      written = true;
      continue;
    }
    if (c == u'\r' && next == u'\n') continue;  // the LF writes the line end
    blanks = 0;
    if (IsPlain(c)) {
      size_t end = i + 1;
      while (end < size && IsPlain(text[end]) && !(text[end] == u' ' && end + 1 < size && text[end + 1] == u' '))
        ++end;
      writer.PlainRun(text.data() + i, end - i);
      written = true;
      i = end - 1;
      continue;
    }
    if (c < 0x80) {
      if (WriteAsciiPiece(text[i], writer)) written = true;
      continue;
    }
    const int32_t n = CharUnits(text, i);
    if (!WriteBeyondAscii(text, i, n, chars, writer)) return TextRtfFallback::kCharacter;
    written = true;
    i += static_cast<size_t>(n - 1);
  }
  if (!written) {
    // No HTML: no RTF either.
    rtf.Release();
    return TextRtfFallback::kNone;
  }
  writer.End();
  rtf = std::move(result);
  return TextRtfFallback::kNone;
}

bool HtmlToRtfDirect(hostabi::IComponentObject* context, CRefString& html, CRefString& rtf) {
  int32_t outputCodePage = -1;
  const int32_t codePage = HtmlTextCodePage(context, &outputCodePage);
  if (KeepsState(codePage)) return false;
  const std::u16string_view text = html.View();
  // No HTML is not read: no RTF and no error.
  if (text.empty()) return true;
  if (text.size() >= kRefStringCountLimit) return false;
  // The pieces as the HTML holds them: a text up to each "<", a tag up to
  // its ">".
  CHtmlTagTree tree;
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text[i] == u'<' ? text.find(u'>', i) : text.find(u'<', i);
    if (text[i] == u'<') {
      // The encoder makes no tag but empty ones ("<br />"), which the tree
      // keeps as they are, so that it serialises to this very HTML.
      if (end == std::u16string_view::npos || end - i < 3 || text[end - 1] != u'/' || text[i + 1] == u'/' ||
          text.substr(i + 1, end - i - 1).find(u'<') != std::u16string_view::npos)
        return false;
      ++end;
    } else if (end == std::u16string_view::npos) {
      end = text.size();
    }
    if (!tree.AppendMarkup(text.data() + i, static_cast<int32_t>(end - i))) throw std::bad_alloc();
    i = end;
  }
  html.Release();
  auto* owner = reinterpret_cast<hostabi::HostValue*>(
      static_cast<uintptr_t>(static_cast<uint32_t>(HostTextMode(context))));
  CHTMLParser parser(nullptr, owner);
  // The bytes it stands for are made from UTF-16 text, as a host text value is.
  parser.SetCodePageFixed(true);
  parser.BeginTree(codePage);
  CHtmlTagTreeReader reader(tree, parser, static_cast<uint32_t>(codePage));
  if (!reader.Read()) {
    // The tree serialises to the HTML it was made of: given back.
    const size_t length = tree.SerialisedLength(tree.Root());
    if (html.Alloc(static_cast<int32_t>(length)) != 0) throw std::bad_alloc();
    tree.SerialiseTo(tree.Root(), html.TextBuffer(), length);
    html.SetByteLength(static_cast<uint32_t>(length * sizeof(char16_t)));
    return false;
  }
  if (!parser.ConvertToRtf(rtf, outputCodePage, kCellSeparator)) throw std::bad_alloc();
  return true;
}

}  // namespace vl
