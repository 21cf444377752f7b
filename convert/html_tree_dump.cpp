/*
 * Builds the picture as one UTF-16 string while WalkHTMLTree drives two callbacks, then converts
 * the finished string to UTF-8 in one go. The first callback writes the separating comma, the
 * node's own form and, for the document and for containers, an opening brace. The second writes
 * the brace that closes it, so the order of the output is the order of the walk.
 */
#include "convert/html_tree_dump.h"

#include "convert/html_node.h"
#include "convert/html_tree_walk.h"
#include "platform/codepage.h"

namespace vl {

namespace {

// A null text reads as an empty one and gives just the two quotes.
void AppendQuoted(std::u16string& out, const char16_t* text) {
  static const char kHex[] = "0123456789ABCDEF";
  out += u'"';
  for (const char16_t* p = text ? text : u""; *p; ++p) {
    switch (*p) {
      case u'"': out += u"\\\""; break;
      case u'\\': out += u"\\\\"; break;
      case u'\n': out += u"\\n"; break;
      case u'\r': out += u"\\r"; break;
      case u'\t': out += u"\\t"; break;
      default:
        // Two hex digits are enough below 0x20: 0x1F gives 1 and F, so \x1F.
        if (*p < 0x20) {
          out += u"\\x";
          out += static_cast<char16_t>(kHex[*p >> 4]);
          out += static_cast<char16_t>(kHex[*p & 15]);
        } else {
          out += *p;
        }
    }
  }
  out += u'"';
}

void AppendElement(std::u16string& out, const char16_t* prefix, const CHTMLElement& element) {
  out += prefix;
  out += element.Name();
  const CHTMLAttributeList* attributes = element.Attributes();
  if (attributes == nullptr || attributes->Count() == 0) return;
  out += u'[';
  for (int32_t i = 0; i < attributes->Count(); ++i) {
    const CHTMLAttribute* attribute = attributes->At(i);
    if (i) out += u',';
    out += attribute->name ? attribute->name : u"";
    // A null value leaves the bare name, as in NOWRAP; an empty value still shows as NAME="".
    if (attribute->value) {
      out += u'=';
      AppendQuoted(out, attribute->value);
    }
  }
  out += u']';
}

}  // namespace

// A null top gives an empty string. The const_cast only serves the walk's signature: both
// callbacks read.
std::string DumpHTMLTree(const CHTMLNode* top) {
  std::u16string out;
  CHTMLNode* start = const_cast<CHTMLNode*>(top);
  WalkHTMLTree(
      start,
      [&](CHTMLNode* node) {
        // The siblings of the top node are outside the picture, so it gets no comma.
        if (node != start && node->Previous() != nullptr) out += u',';
        switch (node->GetKind()) {
          case kHTMLDocument: out += u"DOC{"; break;
          case kHTMLContainer:
            AppendElement(out, u"", *node->AsElement());
            out += u'{';
            break;
          case kHTMLEndTag: AppendElement(out, u"/", *node->AsElement()); break;
          case kHTMLEmptyElement: AppendElement(out, u"", *node->AsElement()); break;
          case kHTMLDeclaration: AppendElement(out, u"!", *node->AsElement()); break;
          case kHTMLText: AppendQuoted(out, node->GetName()); break;
          case kHTMLComment:
            out += u'C';
            AppendQuoted(out, node->GetName());
            break;
        }
        return true;
      },
      [&](CHTMLContainer*) { out += u'}'; });
  std::string bytes;
  if (out.empty()) return bytes;
  const int32_t count = static_cast<int32_t>(out.size());
  // The explicit count keeps a terminator out of the size.
  const int32_t needed = WideCharToMultiByte(65001, 0, out.data(), count, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return bytes;
  bytes.resize(static_cast<size_t>(needed));
  const int32_t got =
      WideCharToMultiByte(65001, 0, out.data(), count, bytes.data(), needed, nullptr, nullptr);
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

}  // namespace vl
