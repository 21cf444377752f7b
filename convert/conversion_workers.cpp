#include "convert/conversion_workers.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "convert/html_parser.h"
#include "convert/html_stream_writer.h"
#include "convert/html_tag_tree.h"
#include "convert/rtf_html_writer.h"
#include "convert/rtf_to_text_direct.h"
#include "convert/text_to_rtf_direct.h"
#include "convert/text_to_html.h"
#include "foundation/code_pages.h"
#include "foundation/error_table.h"
#include "foundation/host_services.h"
#include "foundation/module_descriptor.h"
#include "foundation/ref_string_appender.h"
#include "host/component_object.h"
#include "host/host_value.h"
#include "platform/codepage.h"
#include "platform/utf16.h"
#include "richtext/rtf_text_tokenizer.h"

namespace vl {
namespace {

using hostabi::HostValueRecord;
using hostabi::IComponentObject;

constexpr uint32_t kUtf8 = 65001;
constexpr uint32_t kCp1252 = 1252;
constexpr const char16_t* kCellSeparator = u"\t";
// Text-writer option: a blank after a line end stays.
constexpr int32_t kKeepLeadingBlanks = 2;

// The host's current code page, as byte strings without a page use it.
uint32_t HostCodePage() {
  hostabi::IHostStringManager* strings = HostStringManager();
  return strings ? strings->CurrentCodePage(0, 0) : kCp1252;
}

// The code page an HTML value is read in and, when asked, the one its RTF
// is written in: the component object answers both; without one, the
// character set's page and -1.
void CodePagesOf(IComponentObject* context, HostValueRecord* value, int32_t charset,
                 int32_t* codePage, int32_t* outputCodePage) {
  if (context) {
    context->ResolveCodePage(value, charset, codePage, outputCodePage);
    return;
  }
  *codePage = static_cast<int32_t>(CharsetToCodePage(ConversionCharset(charset)));
  if (outputCodePage) *outputCodePage = -1;
}

// Appends the bytes of text in codePage to out; characters the page cannot
// hold become "&#N;". Throws std::bad_alloc.
void AppendHtmlBytes(const char16_t* text, int32_t count, uint32_t codePage, std::string& out) {
  int32_t i = 0;
  while (i < count) {
    const char16_t c = text[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    int32_t units = 1;
    char32_t codePoint = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      units = 2;
      codePoint = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    }
    char bytes[16];
    BOOL usedDefault = 0;
    int32_t n = WideCharToMultiByte(codePage, 0, text + i, units, bytes, sizeof bytes, nullptr,
                                    &usedDefault);
    if (n > 0 && !usedDefault) {
      out.append(bytes, static_cast<size_t>(n));
    } else {
      std::u16string reference;
      AppendCharacterReference(codePoint, reference);
      out.append(reference.begin(), reference.end());
    }
    i += units;
  }
}

// holder := the UTF-16 text in codePage as byte text. Throws std::bad_alloc.
void WideToHtmlBytes(const char16_t* text, int32_t count, uint32_t codePage, CRefString& holder) {
  if (count <= 0) return;
  BOOL usedDefault = 0;
  BOOL* askUsed = codePage == kUtf8 ? nullptr : &usedDefault;
  int32_t needed = WideCharToMultiByte(codePage, 0, text, count, nullptr, 0, nullptr, askUsed);
  if (needed > 0 && !usedDefault) {
    // Every character fits: one conversion straight into the string.
    if (holder.AllocBytes(needed) != 0) throw std::bad_alloc();
    int32_t written = WideCharToMultiByte(codePage, 0, text, count, holder.ByteBuffer(), needed,
                                          nullptr, nullptr);
    holder.SetByteLength(static_cast<uint32_t>(written > 0 ? written : 0));
    return;
  }
  if (needed <= 0 && codePage == kUtf8) return;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(count));
  AppendHtmlBytes(text, count, codePage, bytes);
  if (bytes.size() >= kRefStringCountLimit) throw std::bad_alloc();
  if (holder.AssignBytes(bytes.data(), static_cast<int32_t>(bytes.size())) != 0)
    throw std::bad_alloc();
}

// Whether the text opens an RTF document: "{\\rtf" after any white space.
bool OpensRtf(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\r' || text[i] == u'\n')) ++i;
  return text.substr(i, 5) == u"{\\rtf";
}

// RTF that the tokenizer could not read: error 50015 on the calling
// component object, with the tokenizer's reason and the offset of the byte
// where it stopped.
void ReportUnreadableRtf(IComponentObject* context, const CRtfTokenizer& tokenizer) {
  if (!context) return;
  const uint64_t offset = tokenizer.FailOffset();
  CComponentObject::From(context)->SetError(
      gModuleDescriptor, kErrorRtfUnreadable,
      {MessageInsert::Narrow(RtfFailName(tokenizer.FailReason())),
       MessageInsert::Unsigned(offset > UINT32_MAX ? UINT32_MAX : offset)});
}

// A temporary host value of type 16 sharing text.
void HoldText(HostValue& value, const CRefString& text) {
  value.SetType(hostabi::kTypeRefString);
  void* data = text.data;
  value.SetValue(&data);
}

// The segments of a tag tree serialised one after the other into a host
// string grown in place. Past the longest host text nothing more is
// written, only counted, so that the caller decides on the whole length.
class CHtmlSegmentsInto final : public IHtmlTagSegmentSink, private IHtmlTagOutput {
 public:
  // reserve: the characters to make room for with the first write (room
  // never written costs no memory, and a buffer that does not grow keeps
  // its huge pages).
  CHtmlSegmentsInto(CRefString& result, size_t reserve) : m_result(result), m_reserve(reserve) {}
  bool TakeSegment(const CHtmlTagTree& tree) override {
    const size_t length = tree.SerialisedLength(tree.Root());
    if (m_full) {
      m_length += length;
      return true;
    }
    // Room for the whole segment at once, written in one walk; only when
    // the room cannot be had is it written piece by piece as it grows.
    try {
      char16_t* room = Out().Room(length);
      const size_t written = tree.SerialiseTo(tree.Root(), room, length);
      if (written != SIZE_MAX) {
        m_out->Advance(written);
        m_length += written;
        return true;
      }
    } catch (const std::bad_alloc&) {
    }
    return tree.SerialisePieces(tree.Root(), *this);
  }
  size_t Length() const { return m_length; }
  // The string's length := what was written; false when it was not all written.
  bool Finish() {
    if (m_full) return false;
    if (m_out) m_out->Finish();
    return true;
  }

 private:
  bool Write(const char16_t* text, size_t count) override {
    m_length += count;
    if (m_full) return true;
    try {
      Out().append(text, count);
    } catch (const std::bad_alloc&) {
      m_full = true;
    }
    return true;
  }

  CRefStringAppender& Out() {
    if (!m_out) {
      try {
        m_out.emplace(m_result, m_reserve);
      } catch (const std::bad_alloc&) {
        m_out.emplace(m_result, 0);  // grown as it is written
      }
    }
    return *m_out;
  }

  CRefString& m_result;
  size_t m_reserve;
  std::optional<CRefStringAppender> m_out;
  size_t m_length = 0;
  bool m_full = false;
};

}  // namespace

int32_t HostTextMode(IComponentObject* context) {
  if (!context) return 0;
  hostabi::HostCallContext* call = CComponentObject::From(context)->CallContext();
  return call && call->virtualMachine ? call->virtualMachine->TextMode() : 0;
}

int32_t ConversionCharset(int32_t charset) {
  if (charset != -1) return charset;
  hostabi::IHostStringManager* strings = HostStringManager();
  int32_t current = strings ? strings->CurrentCharset() : 0;
  return current == 127 ? 0 : current;
}

bool RunRtfHtmlWriter(IComponentObject* context, std::u16string_view rtf, CRtfHtmlWriter& writer) {
  if (!OpensRtf(rtf)) return false;  // nothing, or no RTF document
  if (rtf.size() >= kRefStringCountLimit / 2) throw std::bad_alloc();  // no host string is as long
  // A document this long fills the tag tree's largest blocks many times.
  constexpr size_t kLargeDocumentChars = size_t{1} << 20;
  if (rtf.size() >= kLargeDocumentChars) writer.ExpectLargeDocument();
  CRtfTextTokenizer tokenizer;
  if (!tokenizer.AddSink(&writer)) throw std::bad_alloc();
  writer.SetAnsiText(HostTextMode(context));
  // The bytes are made from the caller's text itself.
  if (!tokenizer.SetText(rtf.data(), static_cast<int32_t>(rtf.size()))) return false;
  if (!tokenizer.Begin() || !tokenizer.Run()) {
    ReportUnreadableRtf(context, tokenizer);
    return false;
  }
  tokenizer.End();
  return true;
}

CRefString RtfToHtml(IComponentObject* context, std::u16string_view rtf) {
  return RtfToHtmlInSegments(context, rtf, CHtmlTagTree::kSegmentNodes);
}

CRefString RtfToHtmlInSegments(IComponentObject* context, std::u16string_view rtf, size_t segmentNodes) {
  CRefString result;
  CRtfHtmlWriter writer;
  // The tidied tree is written straight into the result, segment by
  // segment as the document is read, so that the finished part of the
  // tree is freed on the way: the writer's own text of it is not made.
  writer.KeepTreeAtEnd();
  CHtmlSegmentsInto segments(result, std::min<size_t>(rtf.size() * 4, kRefStringCountLimit / 8));
  writer.StreamSegmentsTo(&segments, segmentNodes);
  if (!RunRtfHtmlWriter(context, rtf, writer)) {
    result.Release();
    return result;
  }
  const CHtmlTagTree* tree = writer.KeptTree();
  if (tree == nullptr || !segments.TakeSegment(*tree)) {
    result.Release();
    return result;
  }
  const size_t length = segments.Length();
  // The writer gives no text that long.
  if (length == 0 || length >= 0x7FFFFFFF / sizeof(char16_t)) {
    result.Release();
    return result;
  }
  if (length >= kRefStringCountLimit / 2 || !segments.Finish()) throw std::bad_alloc();
  // As the writer's result text, the HTML ends at its first zero (looked
  // for only when a piece of the tree held one).
  const char16_t* text = result.TextBuffer();
  const size_t end =
      tree->HeldZero() ? std::u16string_view(text, length).find(u'\0') : std::u16string_view::npos;
  const size_t kept = end == std::u16string_view::npos ? length : end;
  if (kept == 0) {
    result.Release();
    return result;
  }
  result.SetByteLength(static_cast<uint32_t>(kept * sizeof(char16_t)));
  return result;
}

CRefString TextToHtml(IComponentObject*, int32_t charset, std::u16string_view text) {
  CRefString result;
  if (text.empty()) return result;
  const int32_t cs = ConversionCharset(charset);
  // Written straight into the result: most texts grow by a little.
  CRefStringAppender html(result, text.size() + text.size() / 8 + 16);
  if (cs == 0) {
    const uint32_t page = HostCodePage();
    EncodeTextAsHtml(text, page == kCp1252 ? HtmlHighChars::kCp1252Entities : HtmlHighChars::kNumeric,
                     page, html);
  } else {
    EncodeTextAsHtml(text, HtmlHighChars::kKeepHoldable, CharsetToCodePage(cs), html);
  }
  html.Finish();
  return result;
}

int32_t ReadInputBytes(HostValueRecord* value, const char** bytes, uint32_t* length,
                       int32_t codePage, CRefString& holder) {
  *bytes = nullptr;
  *length = 0;
  if (!value) return 0;
  hostabi::HostValueConverter* converter = &value->converter;
  const hostabi::ValueConverterTable& ops = OpsOf(*converter);
  const uint8_t type = TypeCodeOf(converter);
  switch (type) {
    case hostabi::kTypeRefBuffer:
    case hostabi::kTypeRefAnsiString: {
      void* valueBytes = nullptr;
      if (ops.getValuePointer(converter, &valueBytes) != hostabi::kValueOk || !valueBytes) return 0;
      const char* data = nullptr;
      std::memcpy(&data, valueBytes, sizeof data);
      uint32_t size = 0;
      if (!data || ops.getTextSize(converter, &size) != hostabi::kValueOk) return 0;
      if (type == hostabi::kTypeRefAnsiString && size == 0) return 0;
      *bytes = data;
      *length = size;
      return 1;
    }
    case hostabi::kTypeRefString: {
      const char16_t* text = nullptr;
      uint32_t count = 0;
      if (ops.getWideText(converter, &text) != hostabi::kValueOk) text = nullptr;
      if (text && ops.getCharCount(converter, &count) != hostabi::kValueOk) count = 0;
      if (!text || count == 0 || count >= kRefStringCountLimit) return 0;
      WideToHtmlBytes(text, static_cast<int32_t>(count), static_cast<uint32_t>(codePage), holder);
      if (holder.ByteLength() == 0) return 0;
      *bytes = holder.Bytes();
      *length = holder.ByteLength();
      return 1;
    }
    default:
      return 0;
  }
}

std::unique_ptr<CHTMLParser> ParseHtmlValue(IComponentObject* context, HostValueRecord* value,
                                            int32_t codePage, CHTMLStreamWriter* writer) {
  const char* bytes = nullptr;
  uint32_t length = 0;
  CRefString holder;
  if (!ReadInputBytes(value, &bytes, &length, codePage, holder)) return nullptr;
  // Bytes made here from UTF-16 text are in codePage, whatever the text
  // declares; bytes given as such are the document's own.
  return ParseHtmlBytes(context, bytes, length, codePage,
                        TypeCodeOf(&value->converter) == hostabi::kTypeRefString, writer);
}

std::unique_ptr<CHTMLParser> ParseHtmlBytes(IComponentObject* context, const char* bytes,
                                            uint32_t length, int32_t codePage, bool codePageFixed,
                                            CHTMLStreamWriter* writer) {
  if (length == 0) return nullptr;  // an empty input gives an empty result, RTF included
  // The parser and its writers take the host's text mode as their owner: a
  // null owner or not.
  auto* owner = reinterpret_cast<hostabi::HostValue*>(
      static_cast<uintptr_t>(static_cast<uint32_t>(HostTextMode(context))));
  auto parser = std::make_unique<CHTMLParser>(nullptr, owner);
  parser->SetCodePageFixed(codePageFixed);
  const int32_t parsed = writer != nullptr ? writer->Parse(*parser, codePage, bytes, length)
                                           : parser->Parse(codePage, bytes, length);
  if (parsed) return parser;
  if (context) {
    CComponentObject::From(context)->SetError(
        gModuleDescriptor, kErrorHtmlSyntax,
        {MessageInsert::Signed(parser->ErrorLine()), MessageInsert::Text(parser->ErrorMessage().CStr())});
  }
  return nullptr;
}

CRefString HtmlToText(IComponentObject* context, HostValueRecord* value, int32_t charset,
                      bool leadingBlanks) {
  CRefString result;
  int32_t codePage = 0;
  CodePagesOf(context, value, charset, &codePage, nullptr);
  // The text is written while the HTML is read, so that its tree is never whole.
  CHTMLStreamWriter writer(CHTMLStreamWriter::Output::kText, -1, kCellSeparator,
                           leadingBlanks ? kKeepLeadingBlanks : 0);
  std::unique_ptr<CHTMLParser> parser = ParseHtmlValue(context, value, codePage, &writer);
  if (parser && !writer.Finish(*parser, result)) throw std::bad_alloc();
  return result;
}

CRefString HtmlToRtf(IComponentObject* context, HostValueRecord* value, int32_t charset) {
  CRefString result;
  int32_t codePage = 0;
  int32_t outputCodePage = -1;
  CodePagesOf(context, value, charset, &codePage, &outputCodePage);
  CHTMLStreamWriter writer(CHTMLStreamWriter::Output::kRtf, outputCodePage, kCellSeparator, 0);
  std::unique_ptr<CHTMLParser> parser = ParseHtmlValue(context, value, codePage, &writer);
  if (parser && !writer.Finish(*parser, result)) throw std::bad_alloc();
  return result;
}

CRefString TextToRtf(IComponentObject* context, std::u16string_view text) {
  CRefString rtf;
  if (TextToRtfDirect(context, text, rtf) == TextRtfFallback::kNone) return rtf;
  // A page or character the straight writing does not take: the HTML is made.
  CRefString html = TextToHtml(context, -1, text);
  if (HtmlToRtfDirect(context, html, rtf)) return rtf;
  // A piece the direct reading does not take: the HTML is read as bytes.
  HostValue value;
  HoldText(value, html);
  return HtmlToRtf(context, value.Record(), -1);
}

int32_t HtmlTextCodePage(IComponentObject* context, int32_t* outputCodePage) {
  CRefString none;
  HostValue value;
  HoldText(value, none);
  int32_t codePage = 0;
  CodePagesOf(context, value.Record(), -1, &codePage, outputCodePage);
  return codePage;
}

void RtfToText(IComponentObject* context, std::u16string_view rtf, HostValue& result) {
  CRefString text;
  if (RtfToTextDirect(context, rtf, text) != RtfTextFallback::kNone) {
    // The document holds what the direct reading does not give alike: its
    // HTML is made and read back.
    CRefString html = RtfToHtml(context, rtf);
    HostValue value;
    HoldText(value, html);
    text = HtmlToText(context, value.Record(), -1, true);
  }
  HoldText(result, text);
  result.Converter()->type &= static_cast<uint16_t>(~hostabi::kTypeCarriedFlags);
}

}  // namespace vl
