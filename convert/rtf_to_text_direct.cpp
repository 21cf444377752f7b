#include "convert/rtf_to_text_direct.h"

#include <memory>
#include <string>

#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/rtf_html_writer.h"
#include "convert/text_to_html.h"
#include "platform/codepage.h"

namespace vl {
namespace {

constexpr uint32_t kUtf8 = 65001;
constexpr const char16_t* kCellSeparator = u"\t";
constexpr int32_t kKeepLeadingBlanks = 2;  // the text writer's option

// The serialised tree as the bytes the host's HTML text gives in the code
// page it is read in, unit for unit as the conversion of the whole text
// gives them. In UTF-8 a surrogate pair (also one cut between two writes)
// is one character and a lone surrogate becomes U+FFFD. In another page
// every character is converted on its own (the pages offered keep no state
// from one character to the next) and one the page cannot hold becomes
// "&#N;". A zero unit stops the writing.
class HtmlBytesOutput final : public IHtmlTagOutput {
 public:
  HtmlBytesOutput(uint32_t codePage, std::string& out) : m_codePage(codePage), m_out(out) {}

  bool Write(const char16_t* text, size_t count) override {
    for (size_t i = 0; i < count; ++i) {
      const char16_t c = text[i];
      if (c < 0x80) {
        if (m_high != 0) Lone();
        if (c == 0) return false;
        m_out.push_back(static_cast<char>(c));
      } else if (c >= 0xD800 && c <= 0xDBFF) {
        if (m_high != 0) Lone();
        m_high = c;
      } else if (c >= 0xDC00 && c <= 0xDFFF && m_high != 0) {
        const char16_t pair[2] = {m_high, c};
        m_high = 0;
        Put(pair, 2, 0x10000 + ((static_cast<char32_t>(pair[0]) - 0xD800) << 10) + (c - 0xDC00));
      } else {
        if (m_high != 0) Lone();
        Put(&c, 1, c);
      }
    }
    return true;
  }
  // The end of the text: a high surrogate still waiting is a lone one.
  void Finish() {
    if (m_high != 0) Lone();
  }

 private:
  void Lone() {
    const char16_t unit = m_high;
    m_high = 0;
    Put(&unit, 1, unit);
  }
  // One character of n units (a lone surrogate stands for itself).
  void Put(const char16_t* units, int32_t n, char32_t codePoint) {
    if (m_codePage == kUtf8) {
      PutUtf8(n == 1 && codePoint >= 0xD800 && codePoint <= 0xDFFF ? 0xFFFD : codePoint);
      return;
    }
    char bytes[16];
    BOOL usedDefault = 0;
    const int32_t written =
        WideCharToMultiByte(m_codePage, 0, units, n, bytes, sizeof bytes, nullptr, &usedDefault);
    if (written > 0 && !usedDefault) {
      m_out.append(bytes, static_cast<size_t>(written));
      return;
    }
    std::u16string reference;
    AppendCharacterReference(codePoint, reference);
    m_out.append(reference.begin(), reference.end());
  }
  void PutUtf8(char32_t c) {
    if (c < 0x80) {
      m_out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      m_out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      m_out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      m_out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      m_out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      m_out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      m_out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      m_out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      m_out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      m_out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }

  uint32_t m_codePage;
  std::string& m_out;
  char16_t m_high = 0;
};

}  // namespace

RtfTextFallback RtfToTextDirect(hostabi::IComponentObject* context, std::u16string_view rtf, CRefString& text) {
  const int32_t codePage = HtmlTextCodePage(context);
  // Stateful pages (none is offered today) would not convert character by character.
  if (codePage == 50220 || codePage == 50221 || codePage == 50222 || codePage == 50225 ||
      codePage == 50227 || codePage == 50229 || codePage <= 0)
    return RtfTextFallback::kCodePage;
  std::string html;
  {
    CRtfHtmlWriter writer;
    writer.KeepTreeAtEnd();
    // No document, a stopped parse or a failed writer: no HTML, so no text.
    if (!RunRtfHtmlWriter(context, rtf, writer)) return RtfTextFallback::kNone;
    const CHtmlTagTree* tree = writer.KeptTree();
    if (tree == nullptr) return RtfTextFallback::kNone;
    const size_t length = tree->SerialisedLength(tree->Root());
    // The composition's host strings decide what happens to such a text.
    if (length >= kRefStringCountLimit / 2) return RtfTextFallback::kTooLong;
    html.reserve(length + length / 8);
    HtmlBytesOutput out(static_cast<uint32_t>(codePage), html);
    if (!tree->Serialise(tree->Root(), out)) return RtfTextFallback::kZero;
    out.Finish();
  }  // the writer and its tree are gone before the HTML is read
  if (html.size() >= kRefStringCountLimit) return RtfTextFallback::kTooLong;
  std::unique_ptr<CHTMLParser> parser =
      ParseHtmlBytes(context, html.data(), static_cast<uint32_t>(html.size()), codePage, true);
  if (parser && !parser->ConvertToText(text, -1, kCellSeparator, kKeepLeadingBlanks)) throw std::bad_alloc();
  return RtfTextFallback::kNone;
}

}  // namespace vl
