// The HTML grammar: an LALR(1) parser with explicit state and value stacks.
//
//  1 parseHTML      : listeElements
//  2 parseHTML      : error                    the parse ends with 1
//  3 listeElements  : element                  AddNode (when a node)
//  4 listeElements  : listeElements element    AddNode (when a node)
//  5 element        : anytext
//  6 element        : balise
//  7 element        : TOK_COMMENTAIRES         a comment node
//  8 anytext        : TOK_TEXT                 a text node
//  9 balise         : TOK_STARTTAG TOK_TEXT attributs_opt TOK_ENDTAG
//                                              CreateHTMLElement
// 10 balise         : TOK_STARTTAG TOK_ENDTAG  no element
// 11 attributs_opt  : (empty)
// 12 attributs_opt  : listeAttributs
// 13 listeAttributs : attribut                 a new list
// 14 listeAttributs : listeAttributs attribut  appended
// 15 attribut       : TOK_TEXT                 {NAME, no value}
// 16 attribut       : TOK_TEXT_ENTRE_GUILLEMETS  {QUOTED TEXT as the name, no value}
// 17 attribut       : TOK_TEXT '='             {NAME, no value}
// 18 attribut       : TOK_TEXT '=' TOK_TEXT    {NAME, value}
// 19 attribut       : TOK_TEXT '=' TOK_TEXT_ENTRE_GUILLEMETS  {NAME, value}
//
// The reader below is the LALR(1) automaton of this grammar with default
// reductions (the shift/reduce choice after TOK_TEXT '=' goes to the
// shift), written out as code: each state is a place in the code and the
// stack holds nothing but the attribute list being gathered, as the list of
// elements is left-recursive. A state whose only action is its default
// reduction reduces without reading a token, so a node reaches the tree
// before the next token is read. The automaton's stack depth is still
// counted at every shift, so that a stack limit ends the parse where the
// automaton's stack would overflow; it is never more than eight entries.
#include <cstring>
#include <memory>
#include <string_view>

#include "convert/html_element_factory.h"
#include "convert/html_parser.h"
#include "foundation/text_utils.h"

namespace vl {

namespace {

// The messages of the states that can meet a token they have no action
// for: "parse error, expecting" and the tokens they shift (with the error
// token of the start state, which only recovery uses).
constexpr const char16_t* kExpectingElement =
    u"parse error, expecting `error' or `TOK_STARTTAG' or `TOK_COMMENTAIRES' or `TOK_TEXT'";
constexpr const char16_t* kExpectingTagName = u"parse error, expecting `TOK_ENDTAG' or `TOK_TEXT'";
constexpr const char16_t* kExpectingEnd = u"parse error, expecting `$'";
constexpr const char16_t* kExpectingTagEnd = u"parse error, expecting `TOK_ENDTAG'";

char16_t* UpperName(char16_t* name) {
  if (name != nullptr && name[0] != 0) ToUpperNameW(name);
  return name;
}

// What a part of the reader answers while the parse goes on (else it
// answers what ParseGrammar does).
constexpr int32_t kGrammarGoOn = -1;

constexpr const char16_t* kOverflow = u"parser stack overflow";

}  // namespace

int32_t CHTMLParser::GrammarError(const char16_t* message, int32_t answer) {
  ReportParseError(message);
  return answer;
}

int32_t CHTMLParser::ParseGrammar() {
  const int32_t limit = m_grammarStackLimit < 1 ? 1 : m_grammarStackLimit;
  // The automaton's stack holds its start state; an element is read on top
  // of it and, from the second on, on top of the list of elements before.
  bool listed = false;
  for (;;) {
    const int32_t base = listed ? 2 : 1;
    const char16_t* text = nullptr;
    const void* bytes = nullptr;
    const int32_t token = ReadElementToken(&text, &bytes);
    switch (token) {
      case TOK_TEXT:
      case TOK_COMMENTAIRES:
        if (base + 1 > limit) return GrammarError(kOverflow, 2);
        if (token == TOK_TEXT) {
          AddNode(std::unique_ptr<CHTMLNode>(NewNode<CHTMLText>(text, HTMLRawRecord{bytes})));
        } else {
          AddNode(std::unique_ptr<CHTMLNode>(NewNode<CHTMLComment>(text)));
        }
        break;
      case TOK_STARTTAG: {
        const int32_t answer = ParseGrammarTag(base, limit);
        if (answer != kGrammarGoOn) return answer;
        break;
      }
      case kEndOfInput:
        // "parseHTML : listeElements" and the end of the input: accepted.
        if (listed) return 0;
        return GrammarError(kExpectingElement, 1);
      default:
        return GrammarError(listed ? kExpectingEnd : kExpectingElement, 1);
    }
    listed = true;
    // Between two elements the tree is whole: a streaming parse may cut.
    if (m_stream != nullptr && --m_untilCut == 0) CutStream();
  }
}

int32_t CHTMLParser::ParseGrammarTag(int32_t base, int32_t limit) {
  // base: the stack depth in front of the element; the "<" is shifted.
  if (base + 1 > limit) return GrammarError(kOverflow, 2);
  // After "<" the scanner gives a name, ">" or "/>" or the end: the name
  // (no line end, no zero byte) is widened only when its text is new.
  int32_t token = NextToken();
  if (token == TOK_ENDTAG) {
    // "<>": no element.
    return base + 2 > limit ? GrammarError(kOverflow, 2) : kGrammarGoOn;
  }
  if (token != TOK_TEXT) return GrammarError(kExpectingTagName, 1);
  if (base + 2 > limit) return GrammarError(kOverflow, 2);
  const std::string_view tagText(TokenText(), TokenLength());
  const HTMLTagName* tagName = m_tagNames.Find(tagText);
  char16_t* name = nullptr;
  std::string_view newTagText;
  if (tagName == nullptr) {
    // The name is learnt for the elements after this one, which share it.
    m_allocLasting = m_stream != nullptr;
    name = WidenToken(tagText.data(), tagText.size(), tagText.size(), nullptr, nullptr);
    m_allocLasting = false;
    char* kept = static_cast<char*>(LastingAlloc(tagText.size()));
    std::memcpy(kept, tagText.data(), tagText.size());
    newTagText = {kept, tagText.size()};
  }
  char16_t* text = nullptr;
  const void* bytes = nullptr;

  // The attributes: the first is read at base + 3, the others on top of
  // the list at base + 3.
  HTMLAttributeListRef list;
  token = ReadGrammarToken(&text, &bytes);
  while (token == TOK_TEXT || token == TOK_TEXT_ENTRE_GUILLEMETS) {
    const int32_t depth = list ? base + 4 : base + 3;
    if (depth > limit) return GrammarError(kOverflow, 2);
    CHTMLAttribute attribute{text, nullptr};
    bool read = true;  // the lookahead after the attribute is still to read
    if (token == TOK_TEXT) {
      token = ReadGrammarToken(&text, &bytes);
      read = false;
      if (token == kEquals) {
        if (depth + 1 > limit) return GrammarError(kOverflow, 2);
        token = ReadGrammarToken(&text, &bytes);
        if (token == TOK_TEXT || token == TOK_TEXT_ENTRE_GUILLEMETS) {
          if (depth + 2 > limit) return GrammarError(kOverflow, 2);
          attribute.value = text;
          read = true;
        }
      }
    }
    UpperName(attribute.name);
    if (!list) list.reset(CHTMLAttributeList::Create());
    list->Append(attribute);
    if (read) token = ReadGrammarToken(&text, &bytes);
  }
  // "attributs_opt : (empty)" adds an entry; a list stands in its place.
  if (!list && base + 3 > limit) return GrammarError(kOverflow, 2);
  if (token != TOK_ENDTAG) return GrammarError(kExpectingTagEnd, 1);
  if (base + 4 > limit) return GrammarError(kOverflow, 2);
  if (tagName != nullptr) {
    AddGrammarElement(CreateHTMLElement(tagName->kind, {tagName->name}, tagName->formControl,
                                        list.release(), this),
                      {}, tagName->openCount);
  } else {
    AddGrammarElement(CreateHTMLElement(name, list.release(), this), newTagText, nullptr);
  }
  return kGrammarGoOn;
}

void CHTMLParser::AddGrammarElement(CHTMLElement* element, std::string_view newTagText,
                                    int32_t* openCount) {
  std::unique_ptr<CHTMLNode> node(element);
  const int32_t kind = element->GetKind();
  if (!newTagText.empty()) {
    if (kind == kHTMLContainer || kind == kHTMLEndTag) {
      openCount = &m_openNames.try_emplace(std::u16string_view(element->Name()), 0).first->second;
    }
    const CHTMLContainer* container = element->AsContainer();
    m_tagNames.Add(newTagText, {element->Name(), kind,
                                container != nullptr && container->IsFormControl() != 0, openCount});
  }
  // AddNode counts and closes by the name's entry, known here.
  struct KnownNode {
    CHTMLParser& parser;
    ~KnownNode() {
      parser.m_knownNode = nullptr;
      parser.m_knownCount = nullptr;
    }
  } forget{*this};
  if (openCount != nullptr) {
    m_knownNode = element;
    m_knownCount = openCount;
  }
  AddNode(std::move(node));
}

}  // namespace vl
