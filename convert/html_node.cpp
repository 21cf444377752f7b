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

bool IsFormControlName(const char16_t* name) {
  for (const char16_t* control :
       {u"BUTTON", u"INPUT", u"SELECT", u"OPTION", u"OPTGROUP", u"TEXTAREA"}) {
    if (StrCmp(name, control) == 0) return true;
  }
  return false;
}

}  // namespace

// ---- CHTMLNode ----

CHTMLNode::CHTMLNode(const char16_t* name) : m_name(name ? name : u"") {}

CHTMLNode::~CHTMLNode() { Unlink(); }

// The header keeps every node aligned for what the node classes hold.
static_assert(alignof(CHTMLDocument) <= alignof(void*) && alignof(CHTMLEndTag) <= alignof(void*) &&
              alignof(CHTMLText) <= alignof(void*) && alignof(CHTMLComment) <= alignof(void*) &&
              alignof(CHTMLEmptyElement) <= alignof(void*) && alignof(CHTMLDeclaration) <= alignof(void*));

void* CHTMLNode::operator new(size_t size) {
  if (size > SIZE_MAX - kHeaderBytes) throw std::bad_alloc();
  void* memory = ::operator new(kHeaderBytes + size);
  *static_cast<uintptr_t*>(memory) = kOnHeap;
  return static_cast<char*>(memory) + kHeaderBytes;
}

void CHTMLNode::operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  void* header = static_cast<char*>(memory) - kHeaderBytes;
  // Nodes in an arena go with its blocks.
  if (*static_cast<uintptr_t*>(header) == kOnHeap) ::operator delete(header);
}
void CHTMLNode::Unlink() {
  CHTMLContainer* parent = m_parent;
  if (parent == nullptr) return;
  if (m_previous) m_previous->m_next = m_next; else parent->m_firstChild = m_next;
  if (m_next) m_next->m_previous = m_previous; else parent->m_lastChild = m_previous;
  m_parent = nullptr;
  m_previous = nullptr;
  m_next = nullptr;
  if (m_document) ++m_document->m_treeVersion;
}

int32_t CHTMLNode::GetBaseFontLevel() const {
  if (m_document == nullptr || m_document == this) return kDefaultBaseFontLevel;
  return m_document->GetBaseFontLevel();
}

void CHTMLNode::SetBaseFontLevel(int32_t level) {
  if (m_document != nullptr && m_document != this) m_document->SetBaseFontLevel(level);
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

CHTMLElement::~CHTMLElement() {
  if (m_attributes) m_attributes->Release();
}

// ---- CHTMLContainer ----

CHTMLContainer::CHTMLContainer(char16_t* tagText, CHTMLAttributeList* attributes)
    : CHTMLElement(tagText, attributes), m_isFormControl(IsFormControlName(Name()) ? 1 : 0) {}

CHTMLContainer::CHTMLContainer(const char16_t* name) : CHTMLElement(name, nullptr) {
  m_document = this;  // only the document is made this way
}

CHTMLContainer::~CHTMLContainer() { DestroyChildren(); }

void CHTMLContainer::DestroyChildren() {
  // Depth first, first to last, with the parent links as the only stack:
  // every node deleted is a leaf by then, so no destructor recurses.
  CHTMLNode* node = m_firstChild;
  while (node != nullptr) {
    CHTMLContainer* container = node->AsContainer();
    if (container != nullptr && container->m_firstChild != nullptr) {
      node = container->m_firstChild;
      continue;
    }
    CHTMLContainer* parent = node->m_parent;
    delete node;
    if (parent->m_firstChild != nullptr) {
      node = parent->m_firstChild;
    } else {
      node = parent == this ? nullptr : parent;
    }
  }
}

int32_t CHTMLContainer::Accept(IHTMLVisitor* visitor) { return visitor->VisitContainer(this); }

int32_t CHTMLContainer::AddChild(CHTMLNode* child, CHTMLNode* before) {
  if (child == nullptr) return 0;
  if (before != nullptr && before->m_previous != nullptr && child->GetKind() == kHTMLText &&
      before->m_previous->GetKind() == kHTMLText) {
    static_cast<CHTMLText*>(before->m_previous)->AppendText(*static_cast<CHTMLText*>(child));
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
    child->m_previous = before->m_previous;
    if (before->m_previous) before->m_previous->m_next = child; else m_firstChild = child;
    before->m_previous = child;
  } else {
    child->m_previous = m_lastChild;
    if (m_lastChild) m_lastChild->m_next = child; else m_firstChild = child;
    m_lastChild = child;
  }
  child->m_parent = this;

  CHTMLContainer* document = m_document;
  if (child->m_document != document) {
    // A subtree coming from elsewhere: every node in it learns its document.
    CHTMLNode* node = child;
    for (;;) {
      node->m_document = document;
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
  if (document) ++document->m_treeVersion;
}

// ---- CHTMLDocument ----

CHTMLDocument::CHTMLDocument() : CHTMLContainer(u"") {}

CHTMLDocument::~CHTMLDocument() = default;

int32_t CHTMLDocument::BreaksBefore(int32_t&, int32_t) const { return 0; }

// ---- the other kinds ----

int32_t CHTMLEndTag::Accept(IHTMLVisitor* visitor) { return visitor->VisitEndTag(this); }

int32_t CHTMLEndTag::IsDivEndAhead() {
  // An end tag that is not DIV and comes last in its parent passes the
  // question on to what follows the parent. The answer of every end tag on
  // that chain is kept for as long as the tree stays as it is.
  CHTMLContainer* document = Document();
  const uint64_t version = document ? document->m_treeVersion : 0;
  int32_t answer = 0;
  CHTMLEndTag* last = this;
  for (;;) {
    if (document != nullptr && last->m_divEndAheadVersion == version) {
      answer = last->m_divEndAhead;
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
      tag->m_divEndAhead = static_cast<int8_t>(answer);
      tag->m_divEndAheadVersion = version;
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

const char16_t* CHTMLText::GetName() const {
  return m_mergedLength > 0 ? m_mergedText.Get() : Name();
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
  if (!m_hasRaw && rawBytes == nullptr) return;  // no part has bytes: none are kept
  if (!m_rawMerged) {
    m_mergedRaw.clear();
    // The text so far: its bytes, or its characters when it is plain ASCII.
    if (m_hasRaw) {
      m_mergedRaw.assign(m_raw);
    } else if (!AppendAsciiBytes(GetName(), m_mergedRaw)) {
      return;
    }
  }
  if (rawBytes != nullptr) {
    m_mergedRaw.append(*rawBytes);
  } else if (!AppendAsciiBytes(text, m_mergedRaw)) {
    // A part whose bytes are unknown: the whole text has none.
    m_hasRaw = false;
    m_rawMerged = false;
    m_raw = {};
    std::string().swap(m_mergedRaw);
    return;
  }
  m_hasRaw = true;
  m_rawMerged = true;
  m_raw = m_mergedRaw;
}

void CHTMLText::AppendWide(const char16_t* text) {
  const size_t add = StrLen(text);
  if (add == 0) return;
  const size_t first = m_mergedLength > 0 ? 0 : StrLen(Name());
  const size_t length = m_mergedLength > 0 ? m_mergedLength : first;
  if (add > static_cast<size_t>(INT32_MAX - 1) - length) throw std::bad_alloc();
  const size_t needed = length + add;
  if (needed > m_mergedCapacity) {
    size_t capacity = m_mergedCapacity < 16 ? 16 : m_mergedCapacity;
    while (capacity < needed) {
      capacity = capacity > static_cast<size_t>(INT32_MAX - 1) / 2 ? static_cast<size_t>(INT32_MAX - 1)
                                                                   : capacity * 2;
    }
    if (m_mergedText.Reserve(static_cast<int32_t>(capacity)) == nullptr) throw std::bad_alloc();
    m_mergedCapacity = capacity;
  }
  char16_t* buffer = m_mergedText.Buffer();
  if (m_mergedLength == 0) std::memcpy(buffer, Name(), first * sizeof(char16_t));
  std::memcpy(buffer + length, text, add * sizeof(char16_t));
  m_mergedLength = needed;
  buffer[needed] = 0;
}

int32_t CHTMLComment::Accept(IHTMLVisitor* visitor) { return visitor->VisitComment(this); }

}  // namespace vl
