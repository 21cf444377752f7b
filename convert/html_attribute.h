// Attributes of HTML elements.
//
// CHTMLAttribute is a record of two texts that live in the parse arena: the
// name (upper-cased by the grammar) and the value as written, without its
// quotes, or null when the attribute has none. CHTMLAttributeList keeps the
// records of one tag in source order, duplicates included, in a CLinkedList.
//
// A list is complete once an element holds it and never changes after that,
// so elements share lists by reference count: a row made up for a loose
// table cell takes the list of the row before it instead of copying every
// record. A list of more than a few records also gets an index by name when
// it is sealed, so that looking an attribute up does not walk the list.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "foundation/linked_list.h"

namespace vl {

class CHTMLElement;

struct CHTMLAttribute {
  char16_t* name;
  char16_t* value;
};

class CHTMLAttributeList {
 public:
  // A new empty list holding one reference. Throws std::bad_alloc.
  static CHTMLAttributeList* Create();

  void AddRef() { ++m_references; }
  // Drops one reference; the list is destroyed with the last.
  void Release();
  int32_t References() const { return m_references; }

  // Appends a copy of the record. Throws std::bad_alloc; a sealed list
  // refuses (false).
  bool Append(const CHTMLAttribute& record);
  // Marks the list complete and builds its index (when memory allows).
  // Elements seal the lists they receive.
  void Seal() noexcept;
  bool IsSealed() const { return m_sealed; }

  int32_t Count() const { return m_records.Count(); }
  // The record at index (0 .. Count()-1), or null. Walking by increasing
  // index costs one step per record.
  const CHTMLAttribute* At(int32_t index) const;
  // The first record whose name equals name exactly, or null.
  const CHTMLAttribute* Find(const char16_t* name) const;

 private:
  CHTMLAttributeList() = default;
  ~CHTMLAttributeList() = default;

  static constexpr int32_t kIndexFrom = 8;

  int32_t m_references = 1;
  bool m_sealed = false;
  mutable CLinkedList m_records{sizeof(CHTMLAttribute)};
  std::unique_ptr<std::unordered_map<std::u16string_view, const CHTMLAttribute*>> m_index;
};

// Holds one reference to a list.
struct HTMLAttributeListRelease {
  void operator()(CHTMLAttributeList* list) const {
    if (list) list->Release();
  }
};
using HTMLAttributeListRef = std::unique_ptr<CHTMLAttributeList, HTMLAttributeListRelease>;

// The first attribute of the element named exactly `name` (callers pass
// upper-case names), or null when there is none or no list.
const CHTMLAttribute* FindHTMLAttribute(const CHTMLElement* element, const char16_t* name);

// A new list (one reference, not sealed) with copies of the records; the
// texts are shared. A null list gives an empty one. Throws std::bad_alloc.
CHTMLAttributeList* CopyAttributeList(const CHTMLAttributeList* list);

}  // namespace vl
