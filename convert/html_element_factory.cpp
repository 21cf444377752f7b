#include "convert/html_element_factory.h"

#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "convert/html_parser.h"
#include "foundation/text_utils.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// The tag text trimmed of "/" at both ends and upper-cased names an element
// that never has content.
bool NamesEmptyElement(const char16_t* tagText) {
  if (tagText == nullptr) return false;
  size_t begin = 0;
  size_t end = 0;
  while (tagText[end] != 0 && end < 6) ++end;  // longer names are never empty elements
  if (end == 6) {
    // Trailing "/"s may still leave a short name.
    end += std::char_traits<char16_t>::length(tagText + end);
  }
  while (end > begin && tagText[end - 1] == u'/') --end;
  while (begin < end && tagText[begin] == u'/') ++begin;
  // The host's case mapping keeps the length, so only short names can match.
  const size_t length = end - begin;
  if (length < 2 || length > 4) return false;
  char16_t name[5] = {};
  bool ascii = true;
  for (size_t i = 0; i < length; ++i) {
    char16_t c = tagText[begin + i];
    ascii = ascii && c < 0x80;
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
    name[i] = c;
  }
  if (!ascii) {
    // Characters beyond ASCII are upper-cased by the host, as ToUpperNameW does.
    std::memcpy(name, tagText + begin, length * sizeof(char16_t));
    ToUpperNameW(name);
  }
  const std::u16string_view upper(name, length);
  for (std::u16string_view empty : {u"BR", u"HR", u"IMG", u"META", u"LINK", u"DT", u"DD"}) {
    if (upper == empty) return true;
  }
  return false;
}

// An element made in the parser's arena, or by new without a parser.
template <typename T>
T* MakeNode(CHTMLParser* parser, char16_t* tagText, CHTMLAttributeList* attributes) {
  return parser != nullptr ? parser->NewNode<T>(tagText, attributes) : new T(tagText, attributes);
}

// The same for a name normalised already.
template <typename T, typename... Extra>
T* MakeNamedNode(CHTMLParser* parser, HTMLNormalisedName name, CHTMLAttributeList* attributes,
                 Extra... extra) {
  return parser != nullptr ? parser->NewNode<T>(name, attributes, extra...)
                           : new T(name, attributes, extra...);
}

}  // namespace

CHTMLElement* CreateHTMLElement(int32_t kind, HTMLNormalisedName name, bool formControl,
                                CHTMLAttributeList* attributes, CHTMLParser* parser) {
  HTMLAttributeListRef held(attributes);
  CHTMLElement* element;
  switch (kind) {
    case kHTMLEmptyElement:
      element = MakeNamedNode<CHTMLEmptyElement>(parser, name, held.get());
      break;
    case kHTMLEndTag:
      element = MakeNamedNode<CHTMLEndTag>(parser, name, held.get());
      break;
    case kHTMLDeclaration:
      element = MakeNamedNode<CHTMLDeclaration>(parser, name, held.get());
      break;
    default:
      element = MakeNamedNode<CHTMLContainer>(parser, name, held.get(), formControl);
      break;
  }
  held.release();
  return element;
}

CHTMLElement* CreateHTMLElement(char16_t* tagText, CHTMLAttributeList* attributes,
                                CHTMLParser* parser) {
  HTMLAttributeListRef held(attributes);
  CHTMLElement* element;
  if (NamesEmptyElement(tagText)) {
    element = MakeNode<CHTMLEmptyElement>(parser, tagText, held.get());
  } else if (tagText != nullptr && tagText[0] == u'/') {
    element = MakeNode<CHTMLEndTag>(parser, tagText, held.get());
  } else if (tagText != nullptr && tagText[0] == u'!') {
    element = MakeNode<CHTMLDeclaration>(parser, tagText, held.get());
  } else {
    element = MakeNode<CHTMLContainer>(parser, tagText, held.get());
  }
  held.release();
  return element;
}

}  // namespace vl
