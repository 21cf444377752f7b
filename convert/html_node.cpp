#include "convert/html_node.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "convert/html_visitor.h"
#include "foundation/text_utils.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// Leading "!" removed, then "/" and then "\" trimmed at both ends, then
// upper-cased as the host's character service does it; in place.
void NormaliseTagName(char16_t* text) {
  if (text == nullptr) return;
  if (text[0] != u'!' && text[0] != u'/' && text[0] != u'\\') {
    // Most names: nothing to trim in front; ASCII is upper-cased here, in
    // the pass that finds the end, as ToUpperNameW would.
    size_t end = 0;
    for (; text[end] != 0 && text[end] < 0x80; ++end) {
      if (text[end] >= u'a' && text[end] <= u'z') text[end] = static_cast<char16_t>(text[end] - (u'a' - u'A'));
    }
    if (text[end] == 0 && (end == 0 || (text[end - 1] != u'/' && text[end - 1] != u'\\'))) return;
  }
  size_t begin = 0;
  size_t end = StrLen(text);
  while (begin < end && text[begin] == u'!') ++begin;
  for (char16_t trimmed : {u'/', u'\\'}) {
    while (end > begin && text[end - 1] == trimmed) --end;
    while (begin < end && text[begin] == trimmed) ++begin;
  }
  if (begin > 0) std::memmove(text, text + begin, (end - begin) * sizeof(char16_t));
  text[end - begin] = 0;
  if (text[0] != 0) ToUpperNameW(text);
}

// The bytes of a record of the parser (see HTMLRawRecord).
std::string_view RecordBytes(const void* record) {
  uint32_t length = 0;
  std::memcpy(&length, record, sizeof(length));
  return {static_cast<const char*>(record) + sizeof(length), length};
}

bool IsFormControlName(const char16_t* name) {
  const std::u16string_view view(name);
  for (std::u16string_view control :
       {u"BUTTON", u"INPUT", u"SELECT", u"OPTION", u"OPTGROUP", u"TEXTAREA"}) {
    if (view == control) return true;
  }
  return false;
}

}  // namespace

// ---- CHTMLNode ----

CHTMLNode::CHTMLNode(const char16_t* name) : m_name(name ? name : u"") {}

CHTMLNode::~CHTMLNode() { Unlink(); }

// The arena aligns nodes for pointers, which is all the node classes need;
// the document link's lowest bit is free because documents are aligned too.
static_assert(alignof(CHTMLDocument) <= alignof(void*) && alignof(CHTMLEndTag) <= alignof(void*) &&
              alignof(CHTMLText) <= alignof(void*) && alignof(CHTMLComment) <= alignof(void*) &&
              alignof(CHTMLEmptyElement) <= alignof(void*) && alignof(CHTMLDeclaration) <= alignof(void*));
static_assert(alignof(CHTMLDocument) >= 4);  // the document link's two marks
// A text holds one word beside the links: most of a large tree is texts.
static_assert(sizeof(CHTMLText) <= sizeof(CHTMLNode) + sizeof(void*));

void* CHTMLNode::operator new(size_t size) { return ::operator new(size); }

void CHTMLNode::operator delete(void* memory) noexcept { ::operator delete(memory); }

void CHTMLNode::operator delete(CHTMLNode* node, std::destroying_delete_t) noexcept {
  // The memory of nodes in an arena goes with its blocks.
  const bool inArena = (node->m_documentLink & kInArena) != 0;
  node->~CHTMLNode();
  if (!inArena) ::operator delete(static_cast<void*>(node));
}
void CHTMLNode::Unlink() {
  CHTMLContainer* parent = m_parent;
  if (parent == nullptr) return;
  // The first child's previous link is the last child (see CHTMLContainer).
  CHTMLNode* previous = parent->m_firstChild == this ? nullptr : m_previous;
  if (previous) previous->m_next = m_next; else parent->m_firstChild = m_next;
  if (m_next) {
    m_next->m_previous = m_previous;  // the last child when this was the first
  } else if (parent->m_firstChild) {
    parent->m_firstChild->m_previous = previous;  // this was the last
  }
  m_parent = nullptr;
  m_previous = nullptr;
  m_next = nullptr;
  if (CHTMLDocument* document = DocumentOf()) document->TreeChanged();
}

int32_t CHTMLNode::GetBaseFontLevel() const {
  const CHTMLDocument* document = DocumentOf();
  if (document == nullptr || document == this) return kDefaultBaseFontLevel;
  return document->GetBaseFontLevel();
}

void CHTMLNode::SetBaseFontLevel(int32_t level) {
  CHTMLDocument* document = DocumentOf();
  if (document != nullptr && document != this) document->SetBaseFontLevel(level);
}

CHTMLElement* CHTMLNode::AsElement() {
  const int32_t kind = GetKind();
  return kind >= kHTMLDocument && kind <= kHTMLDeclaration ? static_cast<CHTMLElement*>(this)
                                                            : nullptr;
}

const CHTMLElement* CHTMLNode::AsElement() const {
  return const_cast<CHTMLNode*>(this)->AsElement();
}

// ---- CHTMLElement ----

CHTMLElement::CHTMLElement(char16_t* tagText, CHTMLAttributeList* attributes)
    : CHTMLNode(tagText), m_attributes(attributes) {
  NormaliseTagName(tagText);
  if (m_attributes) m_attributes->Seal();
}

CHTMLElement::CHTMLElement(const char16_t* name, std::nullptr_t) : CHTMLNode(name) {}

CHTMLElement::CHTMLElement(HTMLNormalisedName name, CHTMLAttributeList* attributes)
    : CHTMLNode(name.name), m_attributes(attributes) {
  if (m_attributes) m_attributes->Seal();
}

CHTMLElement::~CHTMLElement() {
  if (m_attributes) m_attributes->Release();
}

// ---- CHTMLContainer ----

CHTMLContainer::CHTMLContainer(char16_t* tagText, CHTMLAttributeList* attributes)
    : CHTMLElement(tagText, attributes) {
  if (IsFormControlName(Name())) SetMark(kFormControl);
}

CHTMLContainer::CHTMLContainer(HTMLNormalisedName name, CHTMLAttributeList* attributes,
                               bool formControl)
    : CHTMLElement(name, attributes) {
  if (formControl) SetMark(kFormControl);
}

CHTMLContainer::CHTMLContainer(const char16_t* name) : CHTMLElement(name, nullptr) {}

CHTMLContainer::~CHTMLContainer() { DestroyChildren(); }

void CHTMLContainer::DestroyChildren() {
  // Depth first, first to last, with the parent links as the only stack:
  // every node deleted is a leaf by then, so no destructor recurses. A node
  // is taken off its parent's list here, before it is deleted, so that it
  // has no links left to undo: the whole subtree goes, and the document's
  // tree changed when the subtree left it (or the document is going too).
  CHTMLNode* node = m_firstChild;
  while (node != nullptr) {
    CHTMLContainer* container = node->AsContainer();
    if (container != nullptr && container->m_firstChild != nullptr) {
      node = container->m_firstChild;
      continue;
    }
    CHTMLContainer* parent = node->m_parent;
    CHTMLNode* next = node->m_next;
    parent->m_firstChild = next;
    if (next != nullptr) next->m_previous = node->m_previous;  // the last child
    node->m_parent = nullptr;
    node->m_next = nullptr;
    delete node;
    if (next != nullptr) {
      node = next;
    } else {
      node = parent == this ? nullptr : parent;
    }
  }
}

int32_t CHTMLContainer::Accept(IHTMLVisitor* visitor) { return visitor->VisitContainer(this); }

int32_t CHTMLContainer::AddChild(CHTMLNode* child, CHTMLNode* before) {
  if (child == nullptr) return 0;
  CHTMLNode* previous = before != nullptr ? before->Previous() : nullptr;
  if (previous != nullptr && child->GetKind() == kHTMLText && previous->GetKind() == kHTMLText) {
    static_cast<CHTMLText*>(previous)->AppendText(*static_cast<CHTMLText*>(child));
    return 0;
  }
  LinkChild(child, before);
  return 1;
}

void CHTMLContainer::LinkChild(CHTMLNode* child, CHTMLNode* before) {
  if (child == nullptr || child == this) return;
  if (child->m_parent != nullptr) child->Unlink();
  if (before != nullptr && before->m_parent == this) {
    child->m_next = before;
    CHTMLNode* previous = before->Previous();
    child->m_previous = before->m_previous;  // the last child when before is the first
    if (previous) previous->m_next = child; else m_firstChild = child;
    before->m_previous = child;
  } else {
    if (m_firstChild != nullptr) {
      CHTMLNode* last = m_firstChild->m_previous;
      last->m_next = child;
      child->m_previous = last;
    } else {
      m_firstChild = child;
    }
    m_firstChild->m_previous = child;
  }
  child->m_parent = this;

  CHTMLDocument* document = DocumentOf();
  if (child->DocumentOf() != document) {
    // A subtree coming from elsewhere: every node in it learns its document.
    CHTMLNode* node = child;
    for (;;) {
      node->SetDocumentOf(document);
      CHTMLContainer* container = node->AsContainer();
      if (container != nullptr && container->m_firstChild != nullptr) {
        node = container->m_firstChild;
        continue;
      }
      while (node != child && node->m_next == nullptr) node = node->m_parent;
      if (node == child) break;
      node = node->m_next;
    }
  }
  if (document) document->TreeChanged();
}

// ---- CHTMLDocument ----

CHTMLDocument::CHTMLDocument() : CHTMLContainer(u"") { SetDocumentOf(this); }

CHTMLDocument::~CHTMLDocument() = default;

int32_t CHTMLDocument::BreaksBefore(int32_t&, int32_t) const { return 0; }

// ---- the other kinds ----

int32_t CHTMLEndTag::Accept(IHTMLVisitor* visitor) { return visitor->VisitEndTag(this); }

int32_t CHTMLEndTag::IsDivEndAhead() {
  // An end tag that is not DIV and comes last in its parent passes the
  // question on to what follows the parent. The answer of every end tag on
  // that chain is kept for as long as the tree stays as it is.
  const CHTMLDocument* document = DocumentOf();
  const uint64_t version = document ? document->TreeVersion() : 0;
  int32_t answer = 0;
  CHTMLEndTag* last = this;
  for (;;) {
    if (document != nullptr && last->m_divEndAhead >> 1 == version) {
      answer = static_cast<int32_t>(last->m_divEndAhead & 1);
      break;
    }
    if (StrICmp(last->Name(), u"div") == 0) {
      answer = 1;
      break;
    }
    CHTMLNode* ahead = nullptr;
    if (last->Next() == nullptr && last->Parent() != nullptr) ahead = last->Parent()->Next();
    if (ahead == nullptr) break;
    if (ahead->GetKind() != kHTMLEndTag) {
      answer = ahead->IsDivEndAhead();
      break;
    }
    last = static_cast<CHTMLEndTag*>(ahead);
  }
  if (document != nullptr) {
    for (CHTMLEndTag* tag = this;; tag = static_cast<CHTMLEndTag*>(tag->Parent()->Next())) {
      tag->m_divEndAhead = version << 1 | (answer != 0 ? 1 : 0);
      if (tag == last) break;
    }
  }
  return answer;
}

int32_t CHTMLEmptyElement::Accept(IHTMLVisitor* visitor) {
  return visitor->VisitEmptyElement(this);
}

int32_t CHTMLEmptyElement::IsBrBeforeDivEnd() {
  return StrICmp(Name(), u"br") == 0 && Next() != nullptr && Next()->IsDivEndAhead() == 1 ? 1
                                                                                           : 0;
}

int32_t CHTMLDeclaration::Accept(IHTMLVisitor* visitor) { return visitor->VisitDeclaration(this); }

int32_t CHTMLDeclaration::BreaksBefore(int32_t&, int32_t) const { return 0; }

int32_t CHTMLText::Accept(IHTMLVisitor* visitor) { return visitor->VisitText(this); }

CHTMLText::CHTMLText(const char16_t* text, std::string_view rawBytes) : CHTMLNode(text) {
  if (rawBytes.data() == nullptr) return;
  Merged& merged = MergedState();
  merged.raw.assign(rawBytes);
  merged.hasRaw = true;
}

CHTMLText::CHTMLText(const char16_t* text, HTMLRawRecord raw)
    : CHTMLNode(text), m_state(reinterpret_cast<uintptr_t>(raw.record)) {
  // Arena memory is handed out in steps of two bytes, so a record's address
  // leaves the mark's bit free.
  if (IsMerged()) {
    m_state = 0;
    const std::string_view bytes = RecordBytes(raw.record);
    Merged& merged = MergedState();
    merged.raw.assign(bytes);
    merged.hasRaw = true;
  }
}

CHTMLText::~CHTMLText() { delete MergedOrNull(); }

const char16_t* CHTMLText::GetName() const {
  const Merged* merged = MergedOrNull();
  return merged != nullptr && merged->length > 0 ? merged->text.Get() : Name();
}

bool CHTMLText::HasRawBytes() const {
  if (const Merged* merged = MergedOrNull()) return merged->hasRaw;
  return m_state != 0;
}

std::string_view CHTMLText::RawBytes() const {
  if (const Merged* merged = MergedOrNull()) {
    return merged->hasRaw ? std::string_view(merged->raw) : std::string_view();
  }
  return m_state != 0 ? RecordBytes(reinterpret_cast<const void*>(m_state)) : std::string_view();
}

CHTMLText::Merged& CHTMLText::MergedState() {
  if (Merged* merged = MergedOrNull()) return *merged;
  auto made = std::make_unique<Merged>();
  if (m_state != 0) {
    made->raw.assign(RecordBytes(reinterpret_cast<const void*>(m_state)));
    made->hasRaw = true;
  }
  Merged* merged = made.release();
  m_state = reinterpret_cast<uintptr_t>(merged) | kMergedMark;
  return *merged;
}

namespace {

// Appends the characters of a plain ASCII text as its bytes; false (and
// out unchanged) when the text holds anything else.
bool AppendAsciiBytes(const char16_t* text, std::string& out) {
  const size_t length = StrLen(text);
  for (size_t i = 0; i < length; ++i) {
    if (text[i] >= 0x80) return false;
  }
  const size_t start = out.size();
  out.resize(start + length);
  for (size_t i = 0; i < length; ++i) out[start + i] = static_cast<char>(text[i]);
  return true;
}

}  // namespace

void CHTMLText::AppendText(const char16_t* text) {
  AppendRaw(text, nullptr);
  AppendWide(text);
}

void CHTMLText::AppendText(const CHTMLText& other) {
  const std::string_view raw = other.RawBytes();
  AppendRaw(other.GetName(), other.HasRawBytes() ? &raw : nullptr);
  AppendWide(other.GetName());
}

void CHTMLText::AppendRaw(const char16_t* text, const std::string_view* rawBytes) {
  const bool hadRaw = HasRawBytes();
  if (!hadRaw && rawBytes == nullptr) return;  // no part has bytes: none are kept
  Merged& merged = MergedState();  // the bytes so far, if any, are merged.raw now
  std::string& raw = merged.raw;
  if (!hadRaw) {
    raw.clear();
    // The text so far has no bytes: its characters stand for them when it
    // is plain ASCII.
    if (!AppendAsciiBytes(GetName(), raw)) return;
  }
  if (rawBytes != nullptr) {
    raw.append(*rawBytes);
  } else if (!AppendAsciiBytes(text, raw)) {
    // A part whose bytes are unknown: the whole text has none.
    merged.hasRaw = false;
    std::string().swap(raw);
    return;
  }
  merged.hasRaw = true;
}

void CHTMLText::AppendWide(const char16_t* text) {
  const size_t add = StrLen(text);
  if (add == 0) return;
  Merged& merged = MergedState();
  const size_t first = merged.length > 0 ? 0 : StrLen(Name());
  const size_t length = merged.length > 0 ? merged.length : first;
  if (add > static_cast<size_t>(INT32_MAX - 1) - length) throw std::bad_alloc();
  const size_t needed = length + add;
  if (needed > merged.capacity) {
    size_t capacity = merged.capacity < 16 ? 16 : merged.capacity;
    while (capacity < needed) {
      capacity = capacity > static_cast<size_t>(INT32_MAX - 1) / 2 ? static_cast<size_t>(INT32_MAX - 1)
                                                                   : capacity * 2;
    }
    if (merged.text.Reserve(static_cast<int32_t>(capacity)) == nullptr) throw std::bad_alloc();
    merged.capacity = capacity;
  }
  char16_t* buffer = merged.text.Buffer();
  if (merged.length == 0) std::memcpy(buffer, Name(), first * sizeof(char16_t));
  std::memcpy(buffer + length, text, add * sizeof(char16_t));
  merged.length = needed;
  buffer[needed] = 0;
}

int32_t CHTMLComment::Accept(IHTMLVisitor* visitor) { return visitor->VisitComment(this); }

}  // namespace vl
