// CHtmlTagTreeReader: builds an HTML parser's document tree straight from a
// tag tree, node for node as the parser builds it from the HTML the tag
// tree serialises to, read as bytes in a code page: the same token texts,
// widened alike (CHTMLParser::WidenToken), handed to the same tree builder
// (AddNode). The bytes themselves are never made.
//
// It takes the tags the RTF-to-HTML writer and the text encoder make (a
// name of letters, attributes written name="value", blanks, an optional "/"
// before the ">") and texts without "<", ">" or a zero byte; for any other
// piece Read answers false, and the caller reads the HTML as bytes
// (AppendHtmlBytes gives them as the host's conversion of the whole text
// does).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/html_tag_tree.h"

namespace vl {

class CHTMLAttributeList;
class CHTMLParser;

// Appends the bytes of the serialised tree (or of a text) in the code page
// the host's HTML text is read in, as the conversion of the whole text
// gives them: in UTF-8 a surrogate pair (also one cut between two writes)
// is one character and a lone surrogate becomes U+FFFD; in another page
// every character is converted on its own (the pages offered keep no state
// between characters) and one the page cannot hold becomes "&#N;". A zero
// unit stops the writing (Write answers false).
class CHtmlBytesOutput final : public IHtmlTagOutput {
 public:
  CHtmlBytesOutput(uint32_t codePage, std::string& out) : m_codePage(codePage), m_out(out) {}
  bool Write(const char16_t* text, size_t count) override;
  // The end of the text: a high surrogate still waiting is a lone one.
  void Finish();

 private:
  void Lone();
  void Put(const char16_t* units, int32_t n, char32_t codePoint);
  void PutUtf8(char32_t c);

  uint32_t m_codePage;
  std::string& m_out;
  char16_t m_high = 0;
};

// The bytes of a UTF-16 text as CHtmlBytesOutput gives them, or a single
// zero byte when the text holds a zero unit.
std::string HtmlBytesOf(uint32_t codePage, std::u16string_view text);

// A tag in the form the tree reader takes: "<", a name of ASCII letters,
// then attributes written name="value" between blanks, an optional "/"
// before the ">".
//
// The name, and where the attributes begin; false when the tag does not
// start so.
bool ReadWriterTagName(std::u16string_view tag, std::u16string_view* name, size_t* attributes);
// Each attribute from `from` on: attribute(name, value) with the value's
// bytes in codePage, which hold no '"', line end or zero. False at the
// first piece not of that form (the attributes before it were handed on).
template <class Attribute>
bool ReadWriterTagAttributes(std::u16string_view tag, size_t from, uint32_t codePage, Attribute&& attribute) {
  const auto isLetter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
  const size_t last = tag.size() - 1;
  size_t i = from;
  for (;;) {
    while (i < last && tag[i] == u' ') ++i;
    if (i == last) return true;
    if (tag[i] == u'/' && i + 1 == last) return true;
    const size_t start = i;
    while (i < last && isLetter(tag[i])) ++i;
    if (i == start || i + 1 >= last || tag[i] != u'=' || tag[i + 1] != u'"') return false;
    const std::u16string_view name = tag.substr(start, i - start);
    i += 2;
    const size_t valueStart = i;
    while (i < last && tag[i] != u'"') ++i;
    if (i == last) return false;
    const std::string value = HtmlBytesOf(codePage, tag.substr(valueStart, i - valueStart));
    for (char b : value)
      if (b == '"' || b == '\n' || b == 0) return false;
    ++i;  // the closing quote
    if (tag[i] != u' ' && tag[i] != u'>' && !(tag[i] == u'/' && i + 1 == last)) return false;
    attribute(name, value);
  }
}

class CHtmlTagTreeReader {
 public:
  // parser must have been set up with BeginTree; codePage is the page the
  // HTML's bytes would be in.
  CHtmlTagTreeReader(const CHtmlTagTree& tree, CHTMLParser& parser, uint32_t codePage)
      : m_tree(tree), m_parser(parser), m_codePage(codePage) {}
  // The whole tree into the parser; false at the first piece it does not
  // take (the parser then holds part of the tree). Throws std::bad_alloc.
  bool Read();

 private:
  bool Open(const HtmlTagNode* node);
  bool Close(const HtmlTagNode* node);
  bool FlushText();
  bool Tag(std::u16string_view tag);
  char16_t* Widen(const std::string& bytes);
  void AddElement(char16_t* name, CHTMLAttributeList* attributes);

  const CHtmlTagTree& m_tree;
  CHTMLParser& m_parser;
  uint32_t m_codePage;
  std::u16string m_text;   // texts since the last tag
  bool m_started = false;  // a piece was read
};

}  // namespace vl
