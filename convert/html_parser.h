// CHTMLParser: reads an HTML text into a document tree.
//
// The scanner cuts the bytes into tokens, the token reader widens each
// token's text into the parse arena, and the grammar's actions hand every
// element to the tree builder as soon as it is complete, so the tree grows
// in document order. The tree is loose: apart from the table rules, no
// element is closed implicitly; an element stays open until an end tag of
// its name arrives.
//
// Table rules: a TR closes what is open inside its table, a cell (TD or TH)
// what is open inside its row (and gets a row made for it when there is none, with the
// attributes of the row before); anything else that arrives while a table
// or row, not a cell, is the nearest of the three is put in front of the
// table, and a container arriving there wraps the table instead.
//
// The builder keeps, for the path from the root to the current element, a
// count of open elements per name and, per container, the nearest cell, TR
// or TABLE, so that end tags that close nothing and table checks cost the same
// at any depth.
//
// Streaming (SetStream, which only the conversions ask for): while the
// parser builds the tree it hands the finished children of the document's
// body to a writer and destroys them, so that the tree is never held whole.
// The body is a BODY whose ancestors are the document, or the document and
// an HTML element. The builder changes only the last two children of the
// body (a text merged into the node in front of an open table, a node put
// there, the table wrapped), and what the writers read of the tree beyond
// a node is its next sibling and, for a child of the body, its previous
// one: so a child with two siblings after it is written, and the child
// written last stays (without its children) for the next one's previous.
// Every kCutInterval nodes the written children go; their nodes and texts
// are in generations of the arena (one from each cut to the next) that are
// given back once no child left holds a part of them, while what later nodes share
// (short texts, tag names and the names the builder makes) lives in an
// arena that is never cut. A META among the children of the document or
// of that HTML, read by the writers before anything else, that comes once
// writing began makes the stream fall back (StreamFellBack): the caller
// then parses the document again without a stream.
//
// Everything a parse makes (tree, arena, table stack) is the parser's own:
// parsers on different threads share nothing. Failures never escape as
// exceptions: Parse answers 0 and the error text and line tell why.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "convert/html_arena.h"
#include "convert/html_node.h"
#include "convert/html_scanner.h"
#include "convert/html_tag_name_table.h"
#include "foundation/linked_list.h"
#include "foundation/plain_string.h"

namespace vl::hostabi {
struct HostValue;
}

namespace vl {

class CMemoryReader;
struct CRefString;

// The writer a streaming parse hands the finished part of its tree to.
class CHTMLStream {
 public:
  // Writes the document in order up to `stop`, a child of the body, which is
  // not written. False when the writer cannot go on (it could not stop
  // there, or memory ran out): the parse then falls back.
  virtual bool WriteUpTo(const CHTMLParser& parser, CHTMLNode* stop) = 0;
  // The children of `body` written so far are about to be destroyed.
  virtual void ForgetWritten(const CHTMLContainer* body) = 0;

 protected:
  ~CHTMLStream() = default;
};

class CHTMLParser : public CHTMLScanner {
 public:
  static constexpr int32_t kGrammarStackLimit = 10000;
  // Texts between tags of at most this many bytes are widened once per
  // distinct text and shared by the nodes made of it, up to this many
  // distinct texts a parse.
  static constexpr size_t kSharedTextBytes = 16;
  static constexpr size_t kSharedTextLimit = 4096;
  // Inputs this long or longer are refused (no host string is as long).
  static constexpr size_t kMaxInputLength = 0x7FFFFF00;
  // Nodes read between two cuts of a streaming parse.
  static constexpr size_t kCutInterval = 65536;

  // initialReader is the scanner's input until the first Parse; owner is
  // handed unchanged to the writers.
  CHTMLParser(CMemoryReader* initialReader, hostabi::HostValue* owner);
  ~CHTMLParser() override;

  // Parses length bytes in code page codePage (-1: the host's current one).
  // 1 when the whole input was read, else 0 with ErrorMessage/ErrorLine
  // set. The tree built so far stays in Root() either way. An empty input
  // (also one that starts with a zero byte or is only a byte-order mark)
  // gives an empty document and 1.
  //
  // The bytes are the document's own unless SetCodePageFixed said
  // otherwise: then a byte-order mark names their encoding, and the
  // document's code page is UTF-8 for EF BB BF (the mark is skipped) and for
  // FF FE and FE FF (UTF-16, little and big endian, read as its UTF-8), in
  // place of codePage; without a mark a META charset of the document may
  // set it (the writers read it, see ReadsDeclaredCharset). A UTF-8 mark is
  // skipped in fixed bytes too.
  int32_t Parse(int32_t codePage, const void* bytes, size_t length);
  // fixed: the caller made the bytes from UTF-16 text in the code page it
  // gives to Parse (a host's text value, the conversion service's inputs),
  // so that neither a byte-order mark nor a charset the document declares
  // can tell their encoding better. Kept across parses; false at construction.
  void SetCodePageFixed(bool fixed) { m_codePageFixed = fixed; }
  // Whether the writers let a META charset of the document set its code
  // page: the bytes were the document's own and had no byte-order mark.
  bool ReadsDeclaredCharset() const { return !m_codePageFixed && !m_byteOrderMark; }
  // Drops the tree, the arena and the table stack; ErrorLine and CodePage
  // become -1 and the script flag 0. The error text is left as it is.
  void Reset();
  // size bytes from the parse arena, valid until Reset. Throws std::bad_alloc.
  void* ArenaAlloc(size_t size);
  // A node of type T built in the parse arena: it is destroyed with the
  // tree and its memory goes with the arena. Throws std::bad_alloc.
  template <typename T, typename... Args>
  T* NewNode(Args&&... args) {
    void* memory = ArenaAllocObject(CHTMLNode::ArenaBytes(sizeof(T)));
    return CHTMLNode::ConstructIn<T>(memory, std::forward<Args>(args)...);
  }

  // The token reader of the grammar: the next token number, its text
  // widened into the arena in *value (null for the end of the input). Lines
  // are counted from the line ends in the texts.
  int32_t ReadToken(char16_t** value);
  // The same; *rawBytes is also set to the bytes the text was widened from,
  // kept in the arena when the host's code page cannot give them back from
  // the text (a multi-byte page, or a page that is not a Windows one), or
  // null when they were not kept. Read them with TokenBytes.
  int32_t ReadToken(char16_t** value, const void** rawBytes);
  // A token's text as ReadToken makes it: the first `bytes` of its n bytes
  // widened in the host's code page into the arena, line ends counted into
  // *lines (when asked); with rawBytes (a text token), the record of the
  // bytes when ReadToken would keep them, else null. Throws std::bad_alloc.
  char16_t* WidenToken(const char* text, size_t n, size_t bytes, const void** rawBytes, size_t* lines);
  // Sets the parser up as Parse does before it reads, for a caller that
  // builds the tree itself: the document's code page, an empty document,
  // the arena. The caller then hands the nodes to AddNode in document
  // order, their texts widened by WidenToken. Throws std::bad_alloc.
  void BeginTree(int32_t codePage);
  // The bytes of a record made by ReadToken (an empty view with a null
  // data pointer for a null record).
  static std::string_view TokenBytes(const void* rawBytes);
  // Runs the grammar over the scanner's input: 0 accepted, 1 after a syntax
  // error, 2 after a stack overflow.
  int32_t ParseGrammar();
  // Turns the grammar's message into the error text and line.
  void ReportParseError(const char16_t* message);

  // The tree builder, called by the grammar's actions.
  void AddNode(std::unique_ptr<CHTMLNode> node);
  // Links the node where it belongs: 1 when AddNode is to go on with it, 0
  // when it was placed in front of a table (or wraps it) or was merged into
  // the text before (node is then null).
  int32_t PlaceNode(std::unique_ptr<CHTMLNode>& node);
  void FixTableStructure(CHTMLNode* node);
  int32_t IsLooseTableContent(CHTMLNode* node) const;
  void CloseElement(CHTMLNode* endTag);
  // An element of that name (copied into the arena) with the caller's
  // reference to attributes. Throws std::bad_alloc.
  std::unique_ptr<CHTMLElement> CreateElementByName(const char16_t* name,
                                                    CHTMLAttributeList* attributes);

  // out := the plain text of the tree (see ConvertHTMLToText in
  // html_convert_text.h): codePage is the output code page (-1: the host's),
  // cellSeparator goes between table cells, options are the text writer's.
  // Nothing without a tree. Answers 0 only when memory ran out.
  int32_t ConvertToText(CRefString& out, int32_t codePage, const char16_t* cellSeparator,
                        int32_t options) const;

  // out := the RTF document of the tree, as bytes (see ConvertHTMLToRtf in
  // html_convert_rtf.h): codePage is the output code page (-1: the host's),
  // cellSeparator goes between table cells. Nothing without a tree.
  // Answers 0 only when memory ran out.
  int32_t ConvertToRtf(CRefString& out, int32_t codePage, const char16_t* cellSeparator) const;

  CHTMLDocument* Root() const { return m_root.get(); }
  CHTMLContainer* Current() const { return m_current; }
  int32_t CodePage() const { return m_codePage; }
  const CPlainString& ErrorMessage() const { return m_errorMessage; }
  int32_t ErrorLine() const { return m_errorLine; }
  hostabi::HostValue* Owner() const { return m_owner; }
  // Open TABLE elements, innermost last.
  int32_t OpenTableCount() const { return m_tableStack.Count(); }
  CHTMLContainer* InnermostTable() const;

  // Settings for tests: the most entries the grammar's stack may hold
  // (kGrammarStackLimit by default), and the most bytes the arena may hand
  // out in one parse (no limit by default).
  void SetGrammarStackLimit(int32_t limit) { m_grammarStackLimit = limit; }
  void SetArenaLimit(size_t bytes) { m_arenaLimit = bytes; }
  // How often a streaming parse cuts: every `nodes` nodes read (at least 1).
  void SetCutInterval(size_t nodes) { m_cutInterval = nodes < 1 ? 1 : nodes; }

  // The parses that follow write their body to `stream` while they read
  // (null: they keep the whole tree, as by default). Kept across parses.
  // After such a parse, Root() holds what was not written yet.
  void SetStream(CHTMLStream* stream) { m_stream = stream; }
  // Bytes the parse arenas hold in blocks (given back blocks kept for reuse
  // count), for tests.
  size_t ArenaBytesReserved() const { return m_arena.BytesReserved() + m_lasting.BytesReserved(); }
  // The last parse wrote part of its tree to the stream.
  bool Streamed() const { return m_streamed; }
  // The last parse met what changes what it wrote (see above): the stream's
  // output is to be dropped and the document parsed again without a stream.
  bool StreamFellBack() const { return m_streamFellBack; }

  // The error text used when memory runs out.
  static const char16_t* const kOutOfMemoryMessage;

 private:
  void* ArenaAllocObject(size_t size);
  // ReadToken for the grammar: the texts of "<", ">", "/>" and "=", which
  // it never reads, are left null.
  int32_t ReadGrammarToken(char16_t** value, const void** rawBytes);
  // The same for the token that starts an element: a short text's value
  // and record are the ones of the first text of its bytes (see
  // CHTMLSharedTextTable); its lines are counted all the same.
  int32_t ReadElementToken(const char16_t** value, const void** rawBytes);
  // The element that starts with the "<" just read, on top of `base`
  // entries of the grammar's stack (see html_grammar.cpp).
  int32_t ParseGrammarTag(int32_t base, int32_t limit);
  // Adds an element the grammar made of a tag text, learning the text's
  // name when it is new (key: the text's bytes in the arena, or empty when
  // the name was known).
  void AddGrammarElement(CHTMLElement* element, std::string_view newTagText, int32_t* openCount);
  // Reports the message and answers `answer`.
  int32_t GrammarError(const char16_t* message, int32_t answer);
  // The current token's text widened as ReadToken does it.
  void WidenCurrentToken(int32_t token, char16_t** value, const void** rawBytes);
  // Counts the container open by name; answers its count.
  int32_t* CountOpen(CHTMLContainer* container);
  // The open elements are the document alone.
  void StartOpenElements();
  void EnterElement(CHTMLContainer* container);
  void LeaveElement();
  void PopTables(int32_t count);
  void FreeInput();
  void SetTokenCodePage(uint32_t codePage);
  void SetError(const char16_t* message, int32_t line);
  // Memory for what later nodes share: the never cut arena of a streaming
  // parse, else the parse arena.
  void* LastingAlloc(size_t size);
  // Streaming: a BODY just entered may become the body that is written.
  void NoteBody(CHTMLContainer* body);
  // A META among the children of the document or of the body's HTML, once
  // writing began, makes the stream fall back.
  void NoteLateMeta(const CHTMLNode* node);
  // Writes and destroys the finished children of the body.
  void CutStream();
  // The child of the body that holds node (itself, or an ancestor).
  CHTMLNode* BodyChildOf(CHTMLNode* node) const;
  // Notes the oldest generation of the arena each child left after a cut
  // holds a node of, before the others are destroyed; answers the oldest.
  size_t NoteLeftChildren(CHTMLNode* const (&left)[3]);

  std::unique_ptr<CMemoryReader> m_inputReader;
  int32_t m_codePage = -1;
  bool m_codePageFixed = false;
  bool m_byteOrderMark = false;  // the last Parse met a byte-order mark
  CPlainString m_errorMessage;
  int32_t m_errorLine = -1;
  std::unique_ptr<CHTMLDocument> m_root;
  CHTMLContainer* m_current = nullptr;
  CLinkedList m_tableStack{sizeof(CHTMLContainer*)};
  CHTMLArena m_arena;
  CHTMLArena m_lasting;  // streaming: what later nodes share
  // Requests of ArenaAlloc go to m_lasting (streaming only).
  bool m_allocLasting = false;
  hostabi::HostValue* m_owner;

  uint32_t m_tokenCodePage = 1252;  // the host's code page, in which tokens are widened
  bool m_tokenPageKeepsAscii = true;  // its bytes below 0x80 are ASCII
  int32_t m_grammarStackLimit = kGrammarStackLimit;
  size_t m_arenaLimit = SIZE_MAX;
  size_t m_arenaUsed = 0;
  // Open elements on the path from the root to m_current, by name.
  std::unordered_map<std::u16string_view, int32_t> m_openNames;
  // The path from the root to m_current, with the builder's notes on each:
  // the nearest cell (TD, TH), TR or TABLE from it up (itself included) or
  // null, and its count in m_openNames (null for the root).
  struct OpenElement {
    CHTMLContainer* container;
    const CHTMLContainer* tableContext;
    int32_t* count;
  };
  std::vector<OpenElement> m_open;
  // What the grammar learnt of each tag text (its bytes, kept in the arena)
  // from the first element it made of it, the name's entry in m_openNames
  // included: the elements after it share the name and skip the normalising.
  CHTMLTagNameTable m_tagNames;
  CHTMLSharedTextTable m_sharedTexts;
  // The element being added by the grammar and its entry in m_openNames,
  // so that AddNode need not look the name up.
  const CHTMLNode* m_knownNode = nullptr;
  int32_t* m_knownCount = nullptr;

  // Streaming.
  CHTMLStream* m_stream = nullptr;
  size_t m_cutInterval = kCutInterval;
  size_t m_untilCut = kCutInterval;  // nodes to read before the next cut
  CHTMLContainer* m_body = nullptr;  // the body written, once found
  CHTMLContainer* m_bodyParent = nullptr;  // the document or the HTML around it
  size_t m_bodyDepth = 0;  // its place in m_open
  CHTMLNode* m_streamAt = nullptr;  // the child of the body the writer stands at
  bool m_streamed = false;
  bool m_streamStopped = false;  // the body was closed: no more cuts
  bool m_streamFellBack = false;
  // The children of the body left after the last cut (the one written last
  // and the two after it), each with the oldest generation of the arena it
  // holds a node of: a child linked since then holds only nodes of the
  // generation that ends at the next cut, but the two children after the
  // writer may still grow or, the open table, be wrapped.
  struct ChildGeneration {
    CHTMLNode* child;
    size_t generation;
  };
  ChildGeneration m_leftChildren[3] = {};
  size_t m_generationsReleased = 1;  // generations below this were given back (not the first)
};

}  // namespace vl
