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
