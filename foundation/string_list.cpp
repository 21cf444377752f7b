#include "foundation/string_list.h"

#include <algorithm>
#include <new>

#include "foundation/host_services.h"
#include "platform/utf16.h"

namespace vl {

namespace {

const char16_t* TextOf(const CPlainString* holder) { return holder ? holder->CStr() : u""; }

bool IsEmptyText(const char16_t* text) { return text == nullptr || text[0] == 0; }

// A new holder with a copy of text; null when memory ran out.
CPlainString* NewHolder(const char16_t* text) {
  auto* holder = new (std::nothrow) CPlainString();
  if (holder && !IsEmptyText(text) && !holder->Set(text)) {
    delete holder;
    return nullptr;
  }
  return holder;
}

}  // namespace

CStringList::~CStringList() { RemoveAll(); }

bool CStringList::Store(CPlainString* holder, int32_t index) {
  if (holder == nullptr) return false;
  if (!CDynArray::InsertAt(index, &holder)) {
    delete holder;
    return false;
  }
  return true;
}

bool CStringList::AddAll(const CStringList& other) {
  int32_t n = other.Count();  // fixed first: other may be this list
  for (int32_t i = 0; i < n; ++i)
    if (!AddString(other.GetAt(i))) return false;
  return true;
}

bool CStringList::Add(const char16_t* text) { return Store(NewHolder(text), Count()); }

bool CStringList::AddTake(CPlainString& holder) {
  auto* taken = new (std::nothrow) CPlainString(std::move(holder));
  if (taken == nullptr) return false;
  if (!CDynArray::Append(&taken)) {
    holder = std::move(*taken);  // give the text back
    delete taken;
    return false;
  }
  return true;
}

bool CStringList::Insert(const char16_t* text, int32_t index) {
  if (index < 0 || index > Count()) return false;
  return Store(NewHolder(text), index);
}

bool CStringList::SetAt(const char16_t* text, int32_t index) {
  CPlainString* holder = GetAt(index);
  if (holder == nullptr) return false;
  if (IsEmptyText(text)) {
    holder->Free();
    return true;
  }
  return holder->Set(text);
}

bool CStringList::RemoveAt(int32_t index) {
  CPlainString* holder = GetAt(index);
  if (holder == nullptr) return false;
  delete holder;
  return CDynArray::RemoveAt(index);
}

void CStringList::RemoveAll() {
  CPlainString** holders = Holders();
  for (int32_t i = 0; i < Count(); ++i) delete holders[i];
  CDynArray::RemoveAll();
}

CPlainString* CStringList::GetAt(int32_t index) const {
  const void* slot = At(index);
  return slot ? *static_cast<CPlainString* const*>(slot) : nullptr;
}

const char16_t* CStringList::TextAt(int32_t index) const { return TextOf(GetAt(index)); }

int32_t CStringList::Find(const char16_t* text, int32_t start, bool exact) const {
  if (start > Count()) return -1;
  if (start < 0) start = 0;
  if (text == nullptr) text = u"";
  hostabi::IHostStringManager* strings = exact ? nullptr : HostStringManager();
  for (int32_t i = start; i < Count(); ++i) {
    const char16_t* element = TextAt(i);
    if (exact) {
      if (StrCmp(element, text) == 0) return i;
    } else if (element[0] == 0) {
      if (text[0] == 0) return i;
    } else if (strings) {
      if (strings->Compare(kCompareLocale, kCompareOptions, text, -1, element, -1) == 0) return i;
    } else if (StrICmp(element, text) == 0) {
      // Before the host's services exist, case alone is ignored.
      return i;
    }
  }
  return -1;
}

template <typename Less>
void CStringList::SortBy(Less less) {
  CPlainString** holders = Holders();
  if (Count() < 2) return;
  std::sort(holders, holders + Count(), [&](const CPlainString* a, const CPlainString* b) {
    return less(TextOf(a), TextOf(b));
  });
}

void CStringList::Sort() {
  SortBy([](const char16_t* a, const char16_t* b) { return StrCmp(a, b) < 0; });
}

void CStringList::SortNoCase() {
  SortBy([](const char16_t* a, const char16_t* b) { return StrICmp(a, b) < 0; });
}

void CStringList::SortDescending() {
  SortBy([](const char16_t* a, const char16_t* b) { return StrCmp(a, b) > 0; });
}

bool CStringList::Join(CPlainString& out, const char16_t* separator) const {
  if (Count() == 0) return true;
  size_t separatorLength = separator ? StrLen(separator) : 0;
  size_t total = 0;
  for (int32_t i = 0; i < Count(); ++i) total += StrLen(TextAt(i));
  total += separatorLength * static_cast<size_t>(Count() - 1);
  if (total > static_cast<size_t>(INT32_MAX - 1)) return false;
  if (total == 0) {
    out.Free();
    return true;
  }
  CPlainString joined;
  char16_t* p = joined.Reserve(static_cast<int32_t>(total));
  if (p == nullptr) return false;
  for (int32_t i = 0; i < Count(); ++i) {
    if (i > 0) p = std::copy_n(separator, separatorLength, p);
    const char16_t* text = TextAt(i);
    p = std::copy_n(text, StrLen(text), p);
  }
  *p = 0;
  out = std::move(joined);
  return true;
}

bool CStringList::Split(const char16_t* text, const char16_t* separator) {
  CPlainString holder;
  if (!IsEmptyText(text) && !holder.Set(text)) {
    RemoveAll();
    return false;
  }
  return SplitString(holder, separator);
}

bool CStringList::SplitString(const CPlainString& holder, const char16_t* separator) {
  RemoveAll();
  const char16_t* start = nullptr;
  int32_t length = 0;
  for (int32_t k = 0; holder.LocateField(k, separator, &start, &length); ++k) {
    auto* field = new (std::nothrow) CPlainString();
    if (field == nullptr) return false;
    if (length > 0 && !field->SetN(start, length)) {
      delete field;
      return false;
    }
    if (!Store(field, Count())) return false;
  }
  return true;
}

bool CStringList::AddRepeated(const char16_t* text, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    if (!Add(text)) return false;
  return true;
}

bool CStringList::AddAtMost(const char16_t* text, int32_t n) {
  auto* holder = new (std::nothrow) CPlainString();
  if (holder == nullptr) return false;
  if (!IsEmptyText(text) && n > 0 && !holder->SetAtMost(text, n)) {
    delete holder;
    return false;
  }
  return Store(holder, Count());
}

}  // namespace vl
