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
// The tables below are the LALR(1) automaton of this grammar with default
// reductions (the shift/reduce choice after TOK_TEXT '=' goes to the
// shift). A state whose only action is its default reduction reduces
// without reading a token, so a node reaches the tree before the next token
// is read. The list of elements is left-recursive, so the stack stays a few
// entries deep whatever the input.
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "convert/html_element_factory.h"
#include "convert/html_parser.h"
#include "foundation/text_utils.h"

namespace vl {

namespace {

enum Symbol : uint8_t {
  kSymEnd,
  kSymError,
  kSymUndefined,
  kSymStartTag,
  kSymEndTag,
  kSymComment,
  kSymText,
  kSymQuoted,
  kSymEquals,
  kSymbolCount
};

const char* const kSymbolNames[kSymbolCount] = {
    "$",      "error",    "$undefined.", "TOK_STARTTAG", "TOK_ENDTAG", "TOK_COMMENTAIRES",
    "TOK_TEXT", "TOK_TEXT_ENTRE_GUILLEMETS", "'='"};

Symbol SymbolOf(int32_t token) {
  switch (token) {
    case CHTMLScanner::kEndOfInput: return kSymEnd;
    case CHTMLScanner::TOK_STARTTAG: return kSymStartTag;
    case CHTMLScanner::TOK_ENDTAG: return kSymEndTag;
    case CHTMLScanner::TOK_COMMENTAIRES: return kSymComment;
    case CHTMLScanner::TOK_TEXT: return kSymText;
    case CHTMLScanner::TOK_TEXT_ENTRE_GUILLEMETS: return kSymQuoted;
    case CHTMLScanner::kEquals: return kSymEquals;
    default: return kSymUndefined;
  }
}

enum Nonterminal : uint8_t {
  kParseHTML,
  kListeElements,
  kElement,
  kAnytext,
  kBalise,
  kAttributsOpt,
  kListeAttributs,
  kAttribut,
  kNonterminalCount
};

struct Rule {
  Nonterminal lhs;
  uint8_t length;
};

constexpr Rule kRules[] = {
    {kParseHTML, 0},                                                             // unused
    {kParseHTML, 1},     {kParseHTML, 1},     {kListeElements, 1}, {kListeElements, 2},
    {kElement, 1},       {kElement, 1},       {kElement, 1},       {kAnytext, 1},
    {kBalise, 4},        {kBalise, 2},        {kAttributsOpt, 0},  {kAttributsOpt, 1},
    {kListeAttributs, 1}, {kListeAttributs, 2}, {kAttribut, 1},    {kAttribut, 1},
    {kAttribut, 2},      {kAttribut, 3},      {kAttribut, 3},
};

// Actions: s > 0 shifts to state s, -r reduces by rule r, kAccept accepts,
// 0 is an error unless the state has a default reduction.
constexpr int8_t kAccept = 127;

struct State {
  int8_t action[kSymbolCount];  // by Symbol
  int8_t defaultRule;           // 0: none
  int8_t go[kNonterminalCount]; // by Nonterminal
};

//                        $  err und  <   >  cmt txt quo  =      default  gotos
constexpr State kStates[] = {
    /* 0  start                  */ {{0, 1, 0, 2, 0, 3, 4, 0, 0}, 0, {5, 6, 7, 8, 9, 0, 0, 0}},
    /* 1  error .                */ {{}, 2, {}},
    /* 2  < .                    */ {{0, 0, 0, 0, 10, 0, 11, 0, 0}, 0, {}},
    /* 3  comment .              */ {{}, 7, {}},
    /* 4  text .                 */ {{}, 8, {}},
    /* 5  parseHTML .            */ {{kAccept, 0, 0, 0, 0, 0, 0, 0, 0}, 0, {}},
    /* 6  listeElements .        */ {{0, 0, 0, 2, 0, 3, 4, 0, 0}, 1, {0, 0, 12, 8, 9, 0, 0, 0}},
    /* 7  element .              */ {{}, 3, {}},
    /* 8  anytext .              */ {{}, 5, {}},
    /* 9  balise .               */ {{}, 6, {}},
    /* 10 < > .                  */ {{}, 10, {}},
    /* 11 < name .               */ {{0, 0, 0, 0, 0, 0, 13, 14, 0}, 11, {0, 0, 0, 0, 0, 15, 16, 17}},
    /* 12 listeElements element .*/ {{}, 4, {}},
    /* 13 attr name .            */ {{0, 0, 0, 0, 0, 0, 0, 0, 18}, 15, {}},
    /* 14 attr quoted .          */ {{}, 16, {}},
    /* 15 < name attrs .         */ {{0, 0, 0, 0, 19, 0, 0, 0, 0}, 0, {}},
    /* 16 listeAttributs .       */ {{0, 0, 0, 0, 0, 0, 13, 14, 0}, 12, {0, 0, 0, 0, 0, 0, 0, 20}},
    /* 17 attribut .             */ {{}, 13, {}},
    /* 18 name = .               */ {{0, 0, 0, 0, 0, 0, 21, 22, 0}, 17, {}},
    /* 19 < name attrs > .       */ {{}, 9, {}},
    /* 20 list attribut .        */ {{}, 14, {}},
    /* 21 name = text .          */ {{}, 18, {}},
    /* 22 name = quoted .        */ {{}, 19, {}},
};

constexpr size_t kStateCount = sizeof(kStates) / sizeof(kStates[0]);

// States that act on the lookahead; the others reduce without reading one.
struct LookaheadStates {
  bool reads[kStateCount] = {};
  constexpr LookaheadStates() {
    for (size_t s = 0; s < kStateCount; ++s) {
      for (int8_t action : kStates[s].action) reads[s] = reads[s] || action != 0;
    }
  }
};
constexpr LookaheadStates kReadsLookahead;

// A semantic value: a token text, a node, an attribute list or an attribute
// record. Owned values (nodes, lists) are freed when the stack drops them.
// Values are written and read field by field, as words.
struct Value {
  enum Kind : uint8_t { kNone, kText, kNode, kList, kAttribute };
  Kind kind;
  void* a;  // the text, the node, the list or the attribute's name
  void* b;  // the attribute's value; for a text, the record of its bytes (or null)

  char16_t* Text() const { return static_cast<char16_t*>(a); }
  CHTMLAttribute Attribute() const { return {static_cast<char16_t*>(a), static_cast<char16_t*>(b)}; }
  CHTMLAttributeList* List() const { return static_cast<CHTMLAttributeList*>(a); }

  void Discard() {
    if (kind == kNode) delete static_cast<CHTMLNode*>(a);
    if (kind == kList) List()->Release();
    kind = kNone;
  }
  CHTMLNode* TakeNode() {
    CHTMLNode* n = kind == kNode ? static_cast<CHTMLNode*>(a) : nullptr;
    kind = kNone;
    return n;
  }
  CHTMLAttributeList* TakeList() {
    CHTMLAttributeList* l = kind == kList ? List() : nullptr;
    kind = kNone;
    return l;
  }
};
static_assert(std::is_trivially_copyable_v<Value>);  // the stack moves values with realloc

// What a reduction makes, as the words of a Value.
struct Result {
  Value::Kind kind = Value::kNone;
  void* a = nullptr;
  void* b = nullptr;

  void Node(CHTMLNode* node) {
    kind = node ? Value::kNode : Value::kNone;
    a = node;
  }
  void List(CHTMLAttributeList* list) {
    kind = list ? Value::kList : Value::kNone;
    a = list;
  }
  void Attribute(char16_t* name, char16_t* value) {
    kind = Value::kAttribute;
    a = name;
    b = value;
  }
};

class GrammarStack {
 public:
  explicit GrammarStack(int32_t limit) : m_limit(limit < 1 ? 1 : limit) {
    Reserve(CHTMLParser::kInitialGrammarStack < m_limit ? CHTMLParser::kInitialGrammarStack
                                                         : m_limit);
  }
  GrammarStack(const GrammarStack&) = delete;
  GrammarStack& operator=(const GrammarStack&) = delete;
  ~GrammarStack() {
    Clear();
    std::free(m_states);
    std::free(m_values);
  }

  // False when the stack would need more entries than its limit; an owned
  // value is then freed.
  bool Push(int32_t state, Value::Kind kind, void* a, void* b) {
    if (m_size == m_capacity) {
      Value value{kind, a, b};
      if (m_capacity >= m_limit) {
        value.Discard();
        return false;
      }
      try {
        Reserve(m_capacity > m_limit / 2 ? m_limit : m_capacity * 2);
      } catch (...) {
        value.Discard();
        throw;
      }
    }
    m_states[m_size] = static_cast<int8_t>(state);
    Value& slot = m_values[m_size];
    slot.kind = kind;
    slot.a = a;
    slot.b = b;
    ++m_size;
    return true;
  }
  void Pop(int32_t count) {
    for (; count > 0; --count) m_values[--m_size].Discard();
  }
  int32_t Top() const { return m_states[m_size - 1]; }
  // The value `back` entries below the top (0: the top).
  Value& At(int32_t back) { return m_values[m_size - 1 - back]; }
  void Clear() { Pop(m_size); }

 private:
  void Reserve(int32_t capacity) {
    int8_t* states = static_cast<int8_t*>(std::realloc(m_states, static_cast<size_t>(capacity)));
    if (states == nullptr) throw std::bad_alloc();
    m_states = states;
    Value* values = static_cast<Value*>(
        std::realloc(static_cast<void*>(m_values), static_cast<size_t>(capacity) * sizeof(Value)));
    if (values == nullptr) throw std::bad_alloc();
    m_values = values;
    m_capacity = capacity;
  }

  int32_t m_limit;
  int32_t m_capacity = 0;
  int32_t m_size = 0;
  int8_t* m_states = nullptr;  // both arrays hold m_capacity entries
  Value* m_values = nullptr;
};

char16_t* UpperName(char16_t* name) {
  if (name != nullptr && name[0] != 0) ToUpperNameW(name);
  return name;
}

// "parse error", and when fewer than five tokens would do, the ones the
// state expects, in token order.
std::u16string SyntaxErrorMessage(const State& state) {
  int count = 0;
  for (int8_t action : state.action) count += action != 0;
  std::string message = "parse error";
  if (count < 5) {
    bool first = true;
    for (int symbol = 0; symbol < kSymbolCount; ++symbol) {
      if (state.action[symbol] == 0) continue;
      message += first ? ", expecting `" : " or `";
      message += kSymbolNames[symbol];
      message += "'";
      first = false;
    }
  }
  return std::u16string(message.begin(), message.end());  // ASCII
}

}  // namespace

int32_t CHTMLParser::ParseGrammar() {
  GrammarStack stack(m_grammarStackLimit);
  if (!stack.Push(0, Value::kNone, nullptr, nullptr)) {
    ReportParseError(u"parser stack overflow");
    return 2;
  }
  int32_t lookahead = -1;  // the token read and not yet shifted, as a Symbol
  char16_t* lookaheadText = nullptr;
  const void* lookaheadBytes = nullptr;  // the bytes kept for a text token
  for (;;) {
    const State& state = kStates[stack.Top()];
    int32_t action = -state.defaultRule;
    if (kReadsLookahead.reads[stack.Top()]) {
      if (lookahead < 0) lookahead = SymbolOf(ReadGrammarToken(&lookaheadText, &lookaheadBytes));
      if (state.action[lookahead] != 0) action = state.action[lookahead];
    }
    if (action == kAccept) return 0;
    if (action > 0) {
      lookahead = -1;
      if (!stack.Push(action, Value::kText, lookaheadText, const_cast<void*>(lookaheadBytes))) {
        ReportParseError(u"parser stack overflow");
        return 2;
      }
      continue;
    }
    if (action == 0) {
      ReportParseError(SyntaxErrorMessage(state).c_str());
      // Recovery pops to the start state, the only one that shifts the
      // error token; reducing "parseHTML : error" ends the parse.
      stack.Clear();
      return 1;
    }

    const int32_t rule = -action;
    Result result;
    switch (rule) {
      case 3:
        AddNode(std::unique_ptr<CHTMLNode>(stack.At(0).TakeNode()));
        break;
      case 4:
        AddNode(std::unique_ptr<CHTMLNode>(stack.At(0).TakeNode()));
        break;
      case 5:
      case 6:
        result.Node(stack.At(0).TakeNode());
        break;
      case 7:
        result.Node(NewNode<CHTMLComment>(stack.At(0).Text()));
        break;
      case 8:
        result.Node(NewNode<CHTMLText>(stack.At(0).Text(), TokenBytes(stack.At(0).b)));
        break;
      case 9: {
        CHTMLAttributeList* list = stack.At(1).TakeList();
        result.Node(CreateHTMLElement(stack.At(2).Text(), list, this));
        break;
      }
      case 12:
        result.List(stack.At(0).TakeList());
        break;
      case 13: {
        HTMLAttributeListRef list(CHTMLAttributeList::Create());
        list->Append(stack.At(0).Attribute());
        result.List(list.release());
        break;
      }
      case 14: {
        stack.At(1).List()->Append(stack.At(0).Attribute());
        result.List(stack.At(1).TakeList());
        break;
      }
      case 15:
      case 16:
        result.Attribute(UpperName(stack.At(0).Text()), nullptr);
        break;
      case 17:
        result.Attribute(UpperName(stack.At(1).Text()), nullptr);
        break;
      case 18:
      case 19:
        result.Attribute(UpperName(stack.At(2).Text()), stack.At(0).Text());
        break;
      default:  // 1, 2, 10, 11: no value
        break;
    }
    if (rule == 2) return 1;
    stack.Pop(kRules[rule].length);
    const int32_t next = kStates[stack.Top()].go[kRules[rule].lhs];
    if (!stack.Push(next, result.kind, result.a, result.b)) {
      ReportParseError(u"parser stack overflow");
      return 2;
    }
  }
}

}  // namespace vl
