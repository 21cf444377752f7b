// The nodes of an HTML document tree.
//
// Every node has a name (a text it does not own: the tag name, the text or
// the comment, usually in the parse arena), a parent and two siblings.
// Containers own their children and destroy them, first to last, without
// recursion, so a tree may be as deep as the input makes it. Every node
// unlinks itself from its parent and siblings when destroyed.
//
// Kinds (GetKind):
//   0 CHTMLDocument      the root, made once per parse, empty name
//   1 CHTMLContainer     a start tag; receives the nodes up to its end tag
//   2 CHTMLEndTag        a tag whose text begins with "/"
//   3 CHTMLEmptyElement  BR, HR, IMG, META, LINK, DT or DD, with or without "/"
//   4 CHTMLDeclaration   a tag whose text begins with "!" (name without it)
//   5 CHTMLText          text between tags
//   6 CHTMLComment       a whole comment from "<!--" to "-->"
//
// Questions that look beyond a node's own links are answered without
// climbing the tree: every node linked under a document knows it (the base
// font level lives there), and the end-tag look-ahead of IsDivEndAhead is
// remembered per end tag until the tree changes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "convert/html_attribute.h"
#include "foundation/plain_string.h"

namespace vl {

struct IHTMLVisitor;
class CHTMLContainer;
class CHTMLDocument;
class CHTMLElement;
class CHTMLParser;

// An element name that is normalised already (see CHTMLElement): the
// element takes it as it is. The parser makes one per distinct tag text.
struct HTMLNormalisedName {
  const char16_t* name;
};

enum HTMLNodeKind : int32_t {
  kHTMLDocument = 0,
  kHTMLContainer = 1,
  kHTMLEndTag = 2,
  kHTMLEmptyElement = 3,
  kHTMLDeclaration = 4,
  kHTMLText = 5,
  kHTMLComment = 6,
};

class CHTMLNode {
 public:
  static constexpr int32_t kDefaultBaseFontLevel = 3;

  CHTMLNode(const CHTMLNode&) = delete;
  CHTMLNode& operator=(const CHTMLNode&) = delete;
  virtual ~CHTMLNode();

  // Every node is destroyed by delete, wherever its memory came from: a
  // node built by ConstructIn lives in memory of a parse arena, which the
  // arena frees with all the others; any other node was made by new. The
  // lowest bit of the node's document link says which (the delete reads it
  // before the node is destroyed), so a node costs no byte beyond its fields.
  static void* operator new(size_t size);
  static void operator delete(CHTMLNode* node, std::destroying_delete_t) noexcept;
  // Frees the memory of a node whose construction by new failed.
  static void operator delete(void* memory) noexcept;
  // The arena bytes a node of `size` bytes takes.
  static constexpr size_t ArenaBytes(size_t size) { return size; }
  // A node of type T built in `memory` (ArenaBytes(sizeof(T)) bytes aligned
  // for pointers, from a parse arena that outlives the node).
  template <typename T, typename... Args>
  static T* ConstructIn(void* memory, Args&&... args) {
    T* node = ::new (memory) T(std::forward<Args>(args)...);
    static_cast<CHTMLNode*>(node)->m_documentLink |= kInArena;
    return node;
  }

  // Calls the visitor operation of the node's kind and answers its result.
  virtual int32_t Accept(IHTMLVisitor* visitor) = 0;
  virtual int32_t GetKind() const = 0;
  // The name; a text that had others appended answers the whole text.
  virtual const char16_t* GetName() const { return m_name; }
  // The level kept by the document the node is in; 3 outside a document.
  virtual int32_t GetBaseFontLevel() const;
  // Stores the level in the document the node is in; nothing outside one.
  virtual void SetBaseFontLevel(int32_t level);
  virtual CHTMLContainer* AsContainer() { return nullptr; }
  // End tags: 1 when this end tag, or the end tag that follows the chain of
  // parents it closes last, is a DIV end tag. 0 for the other kinds.
  virtual int32_t IsDivEndAhead() { return 0; }
  // Empty elements: 1 for a BR directly followed by a DIV end ahead.
  virtual int32_t IsBrBeforeDivEnd() { return 0; }

  // The name as the node was made with it (never null).
  const char16_t* Name() const { return m_name; }
  CHTMLContainer* Parent() const { return m_parent; }
  CHTMLNode* Previous() const;
  CHTMLNode* Next() const { return m_next; }
  // The document the node is linked under, directly or not; null when none.
  CHTMLContainer* Document() const;

  // The node as an element (kinds 0 to 4), or null.
  CHTMLElement* AsElement();
  const CHTMLElement* AsElement() const;
  // The node's name equals `name` exactly (names of elements are upper case).
  bool IsNamed(const char16_t* name) const {
    const char16_t* own = m_name;
    while (*own == *name && *own != 0) ++own, ++name;
    return *own == *name;
  }
  // A table cell: TD, or TH (a header cell, which is a cell like any other).
  bool IsTableCell() const { return IsNamed(u"TD") || IsNamed(u"TH"); }

 protected:
  explicit CHTMLNode(const char16_t* name);
  void SetName(const char16_t* name) { m_name = name ? name : u""; }
  CHTMLDocument* DocumentOf() const {
    return reinterpret_cast<CHTMLDocument*>(m_documentLink & ~kMarks);
  }
  // Marks kept in the low bits of the document link.
  static constexpr uintptr_t kInArena = 1;     // built by ConstructIn
  static constexpr uintptr_t kFormControl = 2; // a container named as a form control
  static constexpr uintptr_t kMarks = kInArena | kFormControl;
  bool HasMark(uintptr_t mark) const { return (m_documentLink & mark) != 0; }
  void SetMark(uintptr_t mark) { m_documentLink |= mark; }

 private:
  friend class CHTMLContainer;
  friend class CHTMLDocument;
  void Unlink();
  void SetDocumentOf(CHTMLDocument* document) {
    m_documentLink = reinterpret_cast<uintptr_t>(document) | (m_documentLink & kMarks);
  }

  const char16_t* m_name;
  CHTMLContainer* m_parent = nullptr;
  // The sibling before, or for the first child of a container its last
  // child (itself when it is the only one); null when unlinked.
  CHTMLNode* m_previous = nullptr;
  CHTMLNode* m_next = nullptr;
  // The document the node is linked under (null for none), with the marks
  // in its low bits (documents are aligned for pointers).
  uintptr_t m_documentLink = 0;
};

// A tag: its name is normalised when the element is made (leading "!"
// removed, "/" and "\" trimmed at both ends, upper-cased as the host's
// character service does it, ASCII names without asking it), and it holds
// one reference to its attribute list.
class CHTMLElement : public CHTMLNode {
 public:
  ~CHTMLElement() override;

  // Line breaks (0, 1 or 2) that the text writer puts before this element;
  // pending is the caller's flag that a break was just written.
  virtual int32_t BreaksBefore(int32_t& pending, int32_t options) const;

  // The attribute list, or null.
  const CHTMLAttributeList* Attributes() const { return m_attributes; }
  CHTMLAttributeList* Attributes() { return m_attributes; }

 protected:
  // tagText is normalised in place and becomes the name; the element takes
  // over the caller's reference to attributes (null for none) and seals it.
  CHTMLElement(char16_t* tagText, CHTMLAttributeList* attributes);
  // An element whose name is used as it is (the document's).
  CHTMLElement(const char16_t* name, std::nullptr_t);
  // The same with the caller's reference to attributes, which it seals.
  CHTMLElement(HTMLNormalisedName name, CHTMLAttributeList* attributes);

 private:
  CHTMLAttributeList* m_attributes = nullptr;
};

class CHTMLContainer : public CHTMLElement {
 public:
  CHTMLContainer(char16_t* tagText, CHTMLAttributeList* attributes);
  // formControl: IsFormControl's answer for the name.
  CHTMLContainer(HTMLNormalisedName name, CHTMLAttributeList* attributes, bool formControl);
  ~CHTMLContainer() override;

  int32_t Accept(IHTMLVisitor* visitor) override;
  int32_t GetKind() const override { return kHTMLContainer; }
  CHTMLContainer* AsContainer() override { return this; }

  // Links child before `before` (a child of this container) or, with no
  // before, as the last child. When before is given and the child and the
  // node in front of before are both texts, the child's text is appended to
  // that text instead: the answer is then 0 and the caller deletes the
  // child. Otherwise 1.
  virtual int32_t AddChild(CHTMLNode* child, CHTMLNode* before);
  // Unlinks child from wherever it is and links it here, before `before`
  // or at the end. The container takes ownership. The child must not be
  // this container or one of its ancestors (this container itself is
  // refused; the ancestors are not looked for, which would cost a climb).
  void LinkChild(CHTMLNode* child, CHTMLNode* before);

  CHTMLNode* FirstChild() const { return m_firstChild; }
  // The first child's previous link holds the last child, which spares
  // every container a word.
  CHTMLNode* LastChild() const { return m_firstChild != nullptr ? m_firstChild->m_previous : nullptr; }
  // 1 for BUTTON, INPUT, SELECT, OPTION, OPTGROUP and TEXTAREA.
  int32_t IsFormControl() const { return HasMark(kFormControl) ? 1 : 0; }

 protected:
  explicit CHTMLContainer(const char16_t* name);  // the document's

 private:
  friend class CHTMLNode;
  friend class CHTMLEndTag;
  friend class CHTMLParser;
  void DestroyChildren();

  CHTMLNode* m_firstChild = nullptr;
};

class CHTMLDocument final : public CHTMLContainer {
 public:
  CHTMLDocument();
  ~CHTMLDocument() override;

  int32_t GetKind() const override { return kHTMLDocument; }
  int32_t GetBaseFontLevel() const override { return m_baseFontLevel; }
  void SetBaseFontLevel(int32_t level) override { m_baseFontLevel = level; }
  int32_t BreaksBefore(int32_t& pending, int32_t options) const override;

  // Changes whenever a node is linked or unlinked in the tree of this
  // document; never 0.
  uint64_t TreeVersion() const { return m_treeVersion; }

 private:
  friend class CHTMLNode;
  friend class CHTMLContainer;
  void TreeChanged() { ++m_treeVersion; }

  int32_t m_baseFontLevel = kDefaultBaseFontLevel;
  uint64_t m_treeVersion = 1;
};

class CHTMLEndTag final : public CHTMLElement {
 public:
  CHTMLEndTag(char16_t* tagText, CHTMLAttributeList* attributes)
      : CHTMLElement(tagText, attributes) {}
  CHTMLEndTag(HTMLNormalisedName name, CHTMLAttributeList* attributes)
      : CHTMLElement(name, attributes) {}

  int32_t Accept(IHTMLVisitor* visitor) override;
  int32_t GetKind() const override { return kHTMLEndTag; }
  int32_t IsDivEndAhead() override;

 private:
  // The chain's answer (0 or 1) in the lowest bit, above it the tree
  // version it holds for (0: none yet); kept until the tree changes.
  uint64_t m_divEndAhead = 0;
};

class CHTMLEmptyElement final : public CHTMLElement {
 public:
  CHTMLEmptyElement(char16_t* tagText, CHTMLAttributeList* attributes)
      : CHTMLElement(tagText, attributes) {}
  CHTMLEmptyElement(HTMLNormalisedName name, CHTMLAttributeList* attributes)
      : CHTMLElement(name, attributes) {}

  int32_t Accept(IHTMLVisitor* visitor) override;
  int32_t GetKind() const override { return kHTMLEmptyElement; }
  int32_t IsBrBeforeDivEnd() override;
};

class CHTMLDeclaration final : public CHTMLElement {
 public:
  CHTMLDeclaration(char16_t* tagText, CHTMLAttributeList* attributes)
      : CHTMLElement(tagText, attributes) {}
  CHTMLDeclaration(HTMLNormalisedName name, CHTMLAttributeList* attributes)
      : CHTMLElement(name, attributes) {}

  int32_t Accept(IHTMLVisitor* visitor) override;
  int32_t GetKind() const override { return kHTMLDeclaration; }
  int32_t BreaksBefore(int32_t& pending, int32_t options) const override;
};

// The bytes a text was widened from as the parser keeps them: a record of
// the byte count (four bytes, unaligned) followed by the bytes, in the
// parse arena (see CHTMLParser::TokenBytes); null for none.
struct HTMLRawRecord {
  const void* record;
};

class CHTMLText final : public CHTMLNode {
 public:
  explicit CHTMLText(const char16_t* text) : CHTMLNode(text) {}
  // A text together with the bytes it was widened from. The reader keeps
  // them where the host's code page cannot give the same bytes back from
  // the text, so that the text can be decoded again in another code page
  // without losing what the host's page could not read. The node copies
  // the bytes (a view with a null data pointer: none).
  CHTMLText(const char16_t* text, std::string_view rawBytes);
  // The same with the parser's record of the bytes, which the node does not
  // copy: it lives as long as the text, in the parse arena.
  CHTMLText(const char16_t* text, HTMLRawRecord raw);
  ~CHTMLText() override;

  int32_t Accept(IHTMLVisitor* visitor) override;
  int32_t GetKind() const override { return kHTMLText; }
  const char16_t* GetName() const override;

  // Appends text to the node's text: the first time the name is copied into
  // the node's own buffer, which then grows geometrically. Bytes kept for
  // the node stay only when the appended text is plain ASCII (its bytes are
  // then its characters). Throws std::bad_alloc.
  void AppendText(const char16_t* text);
  // Appends the text of another node, with its bytes when both have them
  // (a part that is plain ASCII counts as having them). Throws std::bad_alloc.
  void AppendText(const CHTMLText& other);

  // The bytes of the whole text (GetName), when they were kept.
  bool HasRawBytes() const;
  std::string_view RawBytes() const;

 private:
  // What a text that had others appended holds besides its first part, or
  // a text whose bytes are its own copy; most texts never get one, so it
  // lives apart from the node.
  struct Merged {
    CPlainString text;    // the whole text (empty while nothing was appended)
    size_t length = 0;
    size_t capacity = 0;
    std::string raw;      // the bytes of the whole text, when hasRaw
    bool hasRaw = false;
  };
  static constexpr uintptr_t kMergedMark = 1;
  bool IsMerged() const { return (m_state & kMergedMark) != 0; }
  Merged* MergedOrNull() const {
    return IsMerged() ? reinterpret_cast<Merged*>(m_state & ~kMergedMark) : nullptr;
  }
  // The merged state, made when there is none yet (the record's bytes, if
  // any, move into it). Throws std::bad_alloc.
  Merged& MergedState();
  void AppendWide(const char16_t* text);
  // Merges the bytes of a part appended to the text (null when it has none).
  void AppendRaw(const char16_t* text, const std::string_view* rawBytes);

  // 0: no bytes, nothing appended; a record of the first part's bytes (an
  // even address in the arena, see HTMLRawRecord); or the node's own Merged
  // with kMergedMark set in the lowest bit. One word keeps the node as small
  // as a node of no data of its own but one pointer.
  uintptr_t m_state = 0;
};

class CHTMLComment final : public CHTMLNode {
 public:
  explicit CHTMLComment(const char16_t* text) : CHTMLNode(text) {}

  int32_t Accept(IHTMLVisitor* visitor) override;
  int32_t GetKind() const override { return kHTMLComment; }
};

}  // namespace vl

namespace vl {

inline CHTMLContainer* CHTMLNode::Document() const { return DocumentOf(); }

inline CHTMLNode* CHTMLNode::Previous() const {
  return m_parent != nullptr && m_parent->m_firstChild != this ? m_previous : nullptr;
}

}  // namespace vl
