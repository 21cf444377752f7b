#include "convert/rtf_to_text_direct.h"

#include <memory>
#include <string>

#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/rtf_html_writer.h"

namespace vl {
namespace {

constexpr int32_t kUtf8 = 65001;
constexpr const char16_t* kCellSeparator = u"\t";
constexpr int32_t kKeepLeadingBlanks = 2;  // the text writer's option

// The serialised tree as UTF-8, unit for unit as the code-page conversion
// gives it for the whole text: a surrogate pair (also one cut between two
// writes) is one character, a lone surrogate becomes U+FFFD. A zero unit
// stops the writing.
class Utf8Output final : public IHtmlTagOutput {
 public:
  explicit Utf8Output(std::string& out) : m_out(out) {}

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
      } else if (c >= 0xDC00 && c <= 0xDFFF) {
        if (m_high == 0) {
          Put(0xFFFD);
        } else {
          Put(0x10000 + ((static_cast<char32_t>(m_high) - 0xD800) << 10) + (c - 0xDC00));
          m_high = 0;
        }
      } else {
        if (m_high != 0) Lone();
        Put(c);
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
    m_high = 0;
    Put(0xFFFD);
  }
  void Put(char32_t c) {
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

  std::string& m_out;
  char16_t m_high = 0;
};

}  // namespace

RtfTextFallback RtfToTextDirect(hostabi::IComponentObject* context, std::u16string_view rtf, CRefString& text) {
  if (HtmlTextCodePage(context) != kUtf8) return RtfTextFallback::kCodePage;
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
    Utf8Output out(html);
    if (!tree->Serialise(tree->Root(), out)) return RtfTextFallback::kZero;
    out.Finish();
  }  // the writer and its tree are gone before the HTML is read
  if (html.size() >= kRefStringCountLimit) return RtfTextFallback::kTooLong;
  std::unique_ptr<CHTMLParser> parser =
      ParseHtmlBytes(context, html.data(), static_cast<uint32_t>(html.size()), kUtf8, true);
  if (parser && !parser->ConvertToText(text, -1, kCellSeparator, kKeepLeadingBlanks)) throw std::bad_alloc();
  return RtfTextFallback::kNone;
}

}  // namespace vl
