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

}  // namespace

RtfTextFallback RtfToTextDirect(hostabi::IComponentObject* context, std::u16string_view rtf, CRefString& text,
                                RtfTextReading* reading, TagTreeTextDecline* declined,
                                RtfTextStart start) {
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

}  // namespace vl
