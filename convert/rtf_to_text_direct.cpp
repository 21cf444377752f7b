#include "convert/rtf_to_text_direct.h"

#include <memory>
#include <string>

#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/html_tag_tree_reader.h"
#include "convert/html_tag_tree_text.h"
#include "convert/rtf_html_writer.h"

namespace vl {
namespace {

constexpr const char16_t* kCellSeparator = u"\t";
constexpr int32_t kKeepLeadingBlanks = 2;  // the text writer's option

// The text writer of the tag tree, fed the tree's segments as the document
// is read. Once it declines a piece, it takes nothing more.
class CTagTreeTextSegments final : public IHtmlTagSegmentSink {
 public:
  explicit CTagTreeTextSegments(uint32_t codePage) : m_codePage(codePage) {}
  bool TakeSegment(const CHtmlTagTree& tree) override {
    if (m_declined) return true;
    if (!m_text) {
      m_text = std::make_unique<CHtmlTagTreeText>(tree, m_codePage);
      m_text->Begin();
    }
    try {
      if (!m_text->WritePart()) m_declined = true;
    } catch (const std::bad_alloc&) {
      return false;
    }
    return true;
  }
  // text := the text of every segment and of the rest, the tree's root's
  // children; false when the writer declined a piece. Throws std::bad_alloc.
  bool Finish(const CHtmlTagTree& tree, CRefString& text) {
    if (!TakeSegment(tree)) throw std::bad_alloc();
    return !m_declined && m_text->Finish(text);
  }

 private:
  uint32_t m_codePage;
  std::unique_ptr<CHtmlTagTreeText> m_text;
  bool m_declined = false;
};

// The text of the whole tag tree, kept to the end of the document.
RtfTextFallback FromWholeTree(hostabi::IComponentObject* context, std::u16string_view rtf, CRefString& text,
                              RtfTextReading* reading, TagTreeTextDecline* declined, RtfTextStart start,
                              int32_t codePage) {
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
    // An empty HTML text is not read: no text and no error.
    if (length == 0) return RtfTextFallback::kNone;
    if (start == RtfTextStart::kTagTreeText) {
      CHtmlTagTreeText writer(*tree, static_cast<uint32_t>(codePage));
      if (writer.Write(text)) {
        *reading = RtfTextReading::kTagTreeText;
        return RtfTextFallback::kNone;
      }
      // A piece the text writer is not made for: the parser's tree is built,
      // unless the piece is one the tree reader does not take either.
      *declined = writer.Declined();
    }
    if (*declined != TagTreeTextDecline::kTagSyntax && *declined != TagTreeTextDecline::kText) {
      auto* owner = reinterpret_cast<hostabi::HostValue*>(
          static_cast<uintptr_t>(static_cast<uint32_t>(HostTextMode(context))));
      CHTMLParser parser(nullptr, owner);
      // The bytes it stands for are made from UTF-16 text, as a host text value is.
      parser.SetCodePageFixed(true);
      parser.BeginTree(codePage);
      CHtmlTagTreeReader reader(*tree, parser, static_cast<uint32_t>(codePage));
      if (reader.Read()) {
        if (!parser.ConvertToText(text, -1, kCellSeparator, kKeepLeadingBlanks)) throw std::bad_alloc();
        *reading = RtfTextReading::kTree;
        return RtfTextFallback::kNone;
      }
      // A piece the tree reader is not made for: the HTML is read as bytes.
    }
    html.reserve(length + length / 8);
    CHtmlBytesOutput out(static_cast<uint32_t>(codePage), html);
    if (!tree->Serialise(tree->Root(), out)) return RtfTextFallback::kZero;
    out.Finish();
  }  // the writer and its tree are gone before the HTML is read
  if (html.size() >= kRefStringCountLimit) return RtfTextFallback::kTooLong;
  *reading = RtfTextReading::kBytes;
  std::unique_ptr<CHTMLParser> parser =
      ParseHtmlBytes(context, html.data(), static_cast<uint32_t>(html.size()), codePage, true);
  if (parser && !parser->ConvertToText(text, -1, kCellSeparator, kKeepLeadingBlanks)) throw std::bad_alloc();
  return RtfTextFallback::kNone;
}

}  // namespace

RtfTextFallback RtfToTextDirect(hostabi::IComponentObject* context, std::u16string_view rtf, CRefString& text,
                                RtfTextReading* reading, TagTreeTextDecline* declined,
                                RtfTextStart start, size_t segmentNodes) {
  RtfTextReading unused;
  if (reading == nullptr) reading = &unused;
  *reading = RtfTextReading::kNone;
  TagTreeTextDecline unusedDecline;
  if (declined == nullptr) declined = &unusedDecline;
  *declined = TagTreeTextDecline::kNone;
  const int32_t codePage = HtmlTextCodePage(context);
  // Stateful pages (none is offered today) would not convert character by character.
  if (codePage == 50220 || codePage == 50221 || codePage == 50222 || codePage == 50225 ||
      codePage == 50227 || codePage == 50229 || codePage <= 0)
    return RtfTextFallback::kCodePage;
  if (start == RtfTextStart::kTagTreeText) {
    // The text is written segment by segment as the document is read, and
    // the finished part of the tree is freed on the way. A document the
    // text writer declines is read again, its whole tree kept for the
    // other ways.
    CRtfHtmlWriter writer;
    writer.KeepTreeAtEnd();
    CTagTreeTextSegments segments(static_cast<uint32_t>(codePage));
    writer.StreamSegmentsTo(&segments, segmentNodes);
    if (!RunRtfHtmlWriter(context, rtf, writer)) return RtfTextFallback::kNone;
    const CHtmlTagTree* tree = writer.KeptTree();
    if (tree == nullptr) return RtfTextFallback::kNone;
    const size_t length = tree->StreamedLength() + tree->SerialisedLength(tree->Root());
    if (length >= kRefStringCountLimit / 2) return RtfTextFallback::kTooLong;
    if (length == 0) return RtfTextFallback::kNone;
    if (segments.Finish(*tree, text)) {
      *reading = RtfTextReading::kTagTreeText;
      return RtfTextFallback::kNone;
    }
  }
  return FromWholeTree(context, rtf, text, reading, declined, start, codePage);
}

}  // namespace vl
