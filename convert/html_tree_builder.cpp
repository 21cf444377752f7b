// Where the nodes of a parse go: the current element, the table rules and
// end tags.
#include <cstring>
#include <new>

#include "convert/html_element_factory.h"
#include "convert/html_parser.h"
#include "platform/utf16.h"

namespace vl {

namespace {

bool IsTableName(const CHTMLNode* node) {
  return node->IsNamed(u"TABLE") || node->IsNamed(u"TR") || node->IsTableCell();
}

}  // namespace

int32_t* CHTMLParser::CountOpen(CHTMLContainer* container) {
  if (container == m_knownNode) {
    ++*m_knownCount;
    return m_knownCount;
  }
  // Entries stay when their count drops to 0: names come back often, and
  // there are never more entries than elements. Entries never move, so the
  // open element keeps a pointer to its count.
  int32_t& count = m_openNames.try_emplace(std::u16string_view(container->Name()), 0).first->second;
  ++count;
  return &count;
}

void CHTMLParser::EnterElement(CHTMLContainer* container) {
  // The container was linked under the current element.
  const CHTMLContainer* context = IsTableName(container) ? container : m_open.back().tableContext;
  m_open.push_back({container, context, CountOpen(container)});
  m_current = container;
  if (m_stream != nullptr && m_body == nullptr && m_open.size() <= 3) NoteBody(container);
}

void CHTMLParser::LeaveElement() {
  if (m_open.size() > 1) {
    int32_t* count = m_open.back().count;
    if (*count > 0) --*count;
    m_open.pop_back();
  }
  m_current = m_current->Parent();
}

void CHTMLParser::StartOpenElements() {
  m_open.clear();
  m_open.push_back({m_root.get(), nullptr, nullptr});
}

void CHTMLParser::PopTables(int32_t count) {
  for (; count > 0 && !m_tableStack.IsEmpty(); --count) {
    m_tableStack.GoTo(m_tableStack.Count() - 1);
    m_tableStack.RemoveCurrent();
  }
}

std::unique_ptr<CHTMLElement> CHTMLParser::CreateElementByName(const char16_t* name,
                                                               CHTMLAttributeList* attributes) {
  HTMLAttributeListRef held(attributes);
  const size_t length = StrLen(name);
  if (length >= SIZE_MAX / sizeof(char16_t) - 1) throw std::bad_alloc();
  // The name may become the key of its open count, which stays.
  char16_t* copy = static_cast<char16_t*>(LastingAlloc((length + 1) * sizeof(char16_t)));
  if (length) std::memcpy(copy, name, length * sizeof(char16_t));
  copy[length] = 0;
  return std::unique_ptr<CHTMLElement>(CreateHTMLElement(copy, held.release(), this));
}

void CHTMLParser::AddNode(std::unique_ptr<CHTMLNode> node) {
  if (!node) return;
  CHTMLNode* placed = node.get();
  const bool lateMeta = m_streamed && placed->GetKind() == kHTMLEmptyElement;
  const int32_t goOn = PlaceNode(node);
  if (lateMeta) NoteLateMeta(placed);
  if (goOn == 0) return;
  const int32_t kind = placed->GetKind();
  if (kind == kHTMLContainer) {
    CHTMLContainer* container = static_cast<CHTMLContainer*>(placed);
    EnterElement(container);
    if (container->IsNamed(u"TABLE") && !m_tableStack.Append(&container)) throw std::bad_alloc();
  } else if (kind == kHTMLEndTag) {
    CloseElement(placed);
  }
}

int32_t CHTMLParser::PlaceNode(std::unique_ptr<CHTMLNode>& node) {
  FixTableStructure(node.get());
  if (IsLooseTableContent(node.get())) {
    CHTMLContainer* table = InnermostTable();
    CHTMLContainer* parent = table->Parent();
    if (node->GetKind() == kHTMLContainer) {
      // The container wraps the open table. The table is open, so it lies on
      // the path to the current element, and so does the wrapper now.
      CHTMLContainer* wrapper = static_cast<CHTMLContainer*>(node.release());
      parent->LinkChild(wrapper, nullptr);
      wrapper->LinkChild(table, nullptr);
      // The wrapper joins the open elements between the table's parent and
      // the table, which stands near the end (only rows can be open in it).
      size_t at = m_open.size() - 1;
      while (at > 1 && m_open[at].container != table) --at;
      m_open.insert(m_open.begin() + static_cast<std::ptrdiff_t>(at),
                    {wrapper, m_open[at - 1].tableContext, CountOpen(wrapper)});
    } else if (parent->AddChild(node.get(), table) == 1) {
      node.release();  // in front of the table
    } else {
      node.reset();    // merged into the text in front of the table
    }
    return 0;
  }
  CHTMLNode* child = node.get();
  if (m_current->AddChild(child, nullptr) != 1) {
    node.reset();
    return 0;
  }
  node.release();
  return 1;
}

int32_t CHTMLParser::IsLooseTableContent(CHTMLNode* node) const {
  if (m_tableStack.IsEmpty() || node == nullptr) return 0;
  const int32_t kind = node->GetKind();
  if ((kind == kHTMLContainer || kind == kHTMLEndTag) && IsTableName(node)) return 0;
  // The nearest cell, TR or TABLE from the current element up.
  const CHTMLContainer* nearest = m_open.back().tableContext;
  return nearest != nullptr && nearest->IsTableCell() ? 0 : 1;
}

void CHTMLParser::FixTableStructure(CHTMLNode* node) {
  if (m_tableStack.IsEmpty() || node == nullptr || node->GetKind() != kHTMLContainer) return;
  CHTMLContainer* root = m_root.get();
  if (node->IsNamed(u"TR")) {
    while (m_current != root && !m_current->IsNamed(u"TABLE")) LeaveElement();
  } else if (node->IsTableCell()) {
    while (m_current != root && !m_current->IsNamed(u"TABLE") && !m_current->IsNamed(u"TR")) {
      LeaveElement();
    }
    if (!m_current->IsNamed(u"TR")) {
      // A cell outside a row gets a row, with the attributes of the row (or
      // whatever element) before it. Lists never change once made, so the
      // new row shares the list instead of copying it.
      CHTMLAttributeList* attributes = nullptr;
      if (CHTMLNode* last = m_current->LastChild()) {
        if (CHTMLElement* element = last->AsElement()) {
          attributes = element->Attributes();
          if (attributes) attributes->AddRef();
        }
      }
      AddNode(CreateElementByName(u"TR", attributes));
    }
  }
}

void CHTMLParser::CloseElement(CHTMLNode* endTag) {
  // An end tag that no open element answers to is ignored (it stays in the
  // tree): the count of open names says so without climbing.
  if (endTag == m_knownNode) {
    if (*m_knownCount <= 0) return;
  } else {
    auto open = m_openNames.find(std::u16string_view(endTag->Name()));
    if (open == m_openNames.end() || open->second <= 0) return;
  }
  int32_t tables = m_current->IsNamed(u"TABLE") ? 1 : 0;
  CHTMLContainer* node = m_current;
  while (node->GetKind() == kHTMLContainer && !node->IsNamed(endTag->Name())) {
    node = node->Parent();
    if (node->IsNamed(u"TABLE")) ++tables;
  }
  if (node->GetKind() != kHTMLContainer) return;
  CHTMLContainer* above = node->Parent();
  while (m_current != above) LeaveElement();
  PopTables(tables);
}

}  // namespace vl
