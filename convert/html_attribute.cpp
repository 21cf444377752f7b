#include "convert/html_attribute.h"

#include <new>

#include "convert/html_node.h"
#include "platform/utf16.h"

namespace vl {

CHTMLAttributeList* CHTMLAttributeList::Create() { return new CHTMLAttributeList(); }

void CHTMLAttributeList::Release() {
  if (--m_references == 0) delete this;
}

bool CHTMLAttributeList::Append(const CHTMLAttribute& record) {
  if (m_sealed) return false;
  if (!m_records.Append(&record)) throw std::bad_alloc();
  return true;
}

void CHTMLAttributeList::Seal() noexcept {
  if (m_sealed) return;
  m_sealed = true;
  const int32_t count = m_records.Count();
  if (count < kIndexFrom) return;
  try {
    auto index = std::make_unique<std::unordered_map<std::u16string_view, const CHTMLAttribute*>>();
    index->reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      const CHTMLAttribute* record = At(i);
      index->try_emplace(std::u16string_view(record->name ? record->name : u""), record);
    }
    m_index = std::move(index);
  } catch (const std::bad_alloc&) {
    // Without an index lookups walk the list; the answers are the same.
  }
}

const CHTMLAttribute* CHTMLAttributeList::At(int32_t index) const {
  return static_cast<const CHTMLAttribute*>(m_records.GoTo(index));
}

const CHTMLAttribute* CHTMLAttributeList::Find(const char16_t* name) const {
  if (name == nullptr) return nullptr;
  if (m_index) {
    auto found = m_index->find(std::u16string_view(name));
    return found == m_index->end() ? nullptr : found->second;
  }
  const int32_t count = m_records.Count();
  for (int32_t i = 0; i < count; ++i) {
    const CHTMLAttribute* record = At(i);
    if (StrCmp(record->name, name) == 0) return record;
  }
  return nullptr;
}

const CHTMLAttribute* FindHTMLAttribute(const CHTMLElement* element, const char16_t* name) {
  if (element == nullptr || element->Attributes() == nullptr) return nullptr;
  return element->Attributes()->Find(name);
}

CHTMLAttributeList* CopyAttributeList(const CHTMLAttributeList* list) {
  HTMLAttributeListRef copy(CHTMLAttributeList::Create());
  if (list != nullptr) {
    const int32_t count = list->Count();
    for (int32_t i = 0; i < count; ++i) copy->Append(*list->At(i));
  }
  return copy.release();
}

}  // namespace vl
