// CStringList: an array of owned strings with sorting, searching, joining
// and splitting. Each element is a pointer to a heap-allocated CPlainString
// holder that the list owns; every operation that stores a string stores a
// copy. Indexes outside the list make the changing operations do nothing
// and GetAt answer null.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "foundation/plain_string.h"

namespace vl {

class CStringList : public CDynArray {
 public:
  // The string service's comparison used by the case-insensitive Find.
  static constexpr uint32_t kCompareLocale = 0x400;
  static constexpr uint32_t kCompareOptions = 3;  // ignore case and accents

  CStringList() : CDynArray(sizeof(CPlainString*), 1) {}
  ~CStringList() override;

  // Appends a copy of every string of other.
  bool AddAll(const CStringList& other);
  // Appends a copy of text (null: an empty string).
  bool Add(const char16_t* text);
  bool AddString(const CPlainString* holder) { return Add(holder ? holder->Get() : nullptr); }
  // Appends a new element that takes over holder's buffer; holder becomes null.
  bool AddTake(CPlainString& holder);
  // Inserts a copy at index (0..count; count appends).
  bool Insert(const char16_t* text, int32_t index);
  bool InsertString(const CPlainString* holder, int32_t index) {
    return Insert(holder ? holder->Get() : nullptr, index);
  }
  // Replaces the string at index by a copy of text.
  bool SetAt(const char16_t* text, int32_t index);
  bool SetAtString(const CPlainString* holder, int32_t index) {
    return SetAt(holder ? holder->Get() : nullptr, index);
  }
  // Frees the string at index and moves the rest down.
  bool RemoveAt(int32_t index);
  // Frees every string; the array block stays allocated.
  void RemoveAll();
  // The holder at index, or null.
  CPlainString* GetAt(int32_t index) const;
  // The text at index, "" when there is none.
  const char16_t* TextAt(int32_t index) const;

  // Index of the first string equal to text at or after start, else -1 (also
  // at once when start > count); a null text is the empty string. Exact:
  // character by character. Not exact: an empty element matches only an
  // empty text, others are equal when the host's string comparison (locale
  // 0x400, ignoring case and accents) says so.
  int32_t Find(const char16_t* text, int32_t start = 0, bool exact = true) const;

  void Sort();            // ascending, character by character
  void SortNoCase();      // ascending, ignoring case
  void SortDescending();  // descending, character by character

  // out := every string in order with separator between two of them (none
  // for a null or empty separator). An empty list leaves out unchanged.
  // False when memory ran out (out unchanged).
  bool Join(CPlainString& out, const char16_t* separator) const;
  // Empties the list, then appends field 0, 1, 2... of text cut at
  // separator; an empty text gives an empty list, an empty field an empty
  // string.
  bool Split(const char16_t* text, const char16_t* separator);
  bool SplitString(const CPlainString& holder, const char16_t* separator);
  // Appends n copies of text.
  bool AddRepeated(const char16_t* text, int32_t n);
  // Appends a copy of at most n characters of text.
  bool AddAtMost(const char16_t* text, int32_t n);

 private:
  CPlainString** Holders() const { return static_cast<CPlainString**>(const_cast<void*>(Data())); }
  // Appends or inserts a holder the list then owns; deletes it on failure.
  bool Store(CPlainString* holder, int32_t index);
  template <typename Less>
  void SortBy(Less less);
};

}  // namespace vl
