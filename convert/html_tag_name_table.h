// CHTMLTagNameTable: what the grammar learnt of each tag text it met, found
// by the text's bytes; CHTMLSharedTextTable the same for short texts between
// tags, which pages repeat (white space between tags, short words).
//
// An open-addressing table with a short hash: the texts are a few bytes
// long and a page holds a few dozen distinct ones, met again and again.
// Entries are never removed one by one; Clear empties the table. Entries
// move when the table grows, so a pointer to one holds until the next Add.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

namespace vl {

struct HTMLTagName {
  const char16_t* name;  // normalised
  int32_t kind;          // HTMLNodeKind of the elements made of the text
  bool formControl;
  int32_t* openCount;    // the name's count of open elements (containers and end tags)
};

// A short text between tags as the first text node of its bytes got it:
// widened into the arena, with its record of bytes (null for none) and its
// line ends. The nodes after it share them; nothing changes a node's text.
struct HTMLSharedText {
  const char16_t* text;
  const void* record;
  size_t lines;
};

template <typename Entry>
class CHTMLByteKeyTable {
 public:
  // The entry of the text, or null.
  const Entry* Find(std::string_view text) const {
    if (m_slots.empty()) return nullptr;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = Hash(text) & mask;; i = (i + 1) & mask) {
      const Slot& slot = m_slots[i];
      if (slot.text.data() == nullptr) return nullptr;
      if (slot.text.size() == text.size() &&
          std::memcmp(slot.text.data(), text.data(), text.size()) == 0) {
        return &slot.entry;
      }
    }
  }
  // Adds the entry of a text that is not in the table; the text's bytes
  // must outlive the table's use of them. Throws std::bad_alloc.
  void Add(std::string_view text, const Entry& entry) {
    if ((m_count + 1) * 2 > m_slots.size()) Grow();
    Place(text, entry);
    ++m_count;
  }
  size_t Count() const { return m_count; }
  void Clear() {
    m_slots.clear();
    m_count = 0;
  }

 private:
  struct Slot {
    std::string_view text;  // null data: empty slot
    Entry entry;
  };

  static size_t Hash(std::string_view text) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return static_cast<size_t>(hash ^ (hash >> 29));
  }
  void Place(std::string_view text, const Entry& entry) {
    const size_t mask = m_slots.size() - 1;
    size_t i = Hash(text) & mask;
    while (m_slots[i].text.data() != nullptr) i = (i + 1) & mask;
    m_slots[i] = {text, entry};
  }
  void Grow() {
    std::vector<Slot> old(m_slots.empty() ? 64 : m_slots.size() * 2, Slot{{}, {}});
    old.swap(m_slots);
    for (const Slot& slot : old) {
      if (slot.text.data() != nullptr) Place(slot.text, slot.entry);
    }
  }

  std::vector<Slot> m_slots;  // a power of two, at most half full
  size_t m_count = 0;
};

using CHTMLTagNameTable = CHTMLByteKeyTable<HTMLTagName>;
using CHTMLSharedTextTable = CHTMLByteKeyTable<HTMLSharedText>;

}  // namespace vl
