// CIdStringMap: a hash table from 32-bit ids to strings (CRefString).
//
// The entries live in one array and are chained per bucket by 1-based
// indexes (0 ends a chain); each bucket holds the index of its first entry.
// The bucket count is the first prime of foundation/primes.h at or above the
// asked size. Inserting an id already present replaces its string; a new id
// takes a free entry, and when none is free the array grows and every entry
// is hashed again into buckets sized for the new array.
//
// Strings are shared, not copied (CRefString's copy on write keeps the
// stored value apart from the caller's). A map belongs to one thread at a
// time.
#pragma once
#include <cstdint>

#include "foundation/ref_string.h"

namespace vl {

class CIdStringMap {
 public:
  // Room for `size` entries (at least 1) at first.
  explicit CIdStringMap(uint32_t size = 7);
  ~CIdStringMap();
  CIdStringMap(const CIdStringMap&) = delete;
  CIdStringMap& operator=(const CIdStringMap&) = delete;

  // The string of id, or null when the id is not in the map. An id stored
  // with an empty string answers "".
  const char16_t* Find(uint32_t id) const;
  bool Contains(uint32_t id) const { return Locate(id) != 0; }
  // Stores a copy of text (null is the empty string) under id. False when
  // memory ran out; the map is then as it was.
  bool Set(uint32_t id, const char16_t* text);
  // Stores value (shared) under id.
  bool Set(uint32_t id, const CRefString& value);
  // Releases every string and frees every entry; the buckets stay.
  void Clear();

  uint32_t Count() const { return m_count; }
  uint32_t Capacity() const { return m_capacity; }
  uint32_t BucketCount() const { return m_bucketCount; }

 private:
  struct Entry {
    int32_t state;  // -1 free, 0 in use
    uint32_t next;  // 1-based index of the next entry of the bucket, 0 at the end
    uint32_t key;
    CRefString value;
  };

  // 1-based index of id's entry, 0 when absent.
  uint32_t Locate(uint32_t id) const;
  // A free entry's 1-based index, growing the array when none is free; 0
  // when memory ran out.
  uint32_t TakeFreeEntry();
  // Entries and buckets for a capacity, every used entry rehashed.
  bool Rebuild(uint32_t capacity);

  Entry* m_entries = nullptr;
  uint32_t* m_buckets = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_bucketCount = 0;
  uint32_t m_count = 0;
  uint32_t m_freeHint = 0;  // entries below it are all in use
};

}  // namespace vl
