#include "convert/text_to_rtf_direct.h"

#include <cstdint>

#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/html_tag_tree_reader.h"

namespace vl {
namespace {

constexpr const char16_t* kCellSeparator = u"\t";

// Pages whose conversion keeps state from one character to the next (none
// is offered): their bytes would not be those of each character alone.
bool KeepsState(int32_t codePage) {
  return codePage <= 0 || (codePage >= 50220 && codePage <= 50229);
}

}  // namespace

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
