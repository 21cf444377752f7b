// CHashMap: a hash map whose buckets are linked lists of {key, value}
// entries. The derived class supplies Hash and Equals and chooses the bucket
// count (usually a prime of the shared list in foundation/primes.h). Keys and
// values are pointer-sized words, so either may carry a pointer; the map
// neither owns nor frees what they point to. Lookups move the bucket's
// cursor, so a map belongs to one thread at a time like every container.
#pragma once
#include <cstdint>
#include <memory>

#include "foundation/linked_list.h"

namespace vl {

struct HashEntry {
  uintptr_t key;
  uintptr_t value;
};
static_assert(sizeof(HashEntry) == CLinkedList::kDefaultElementSize);

class CHashMap {
 public:
  // word1 and word2 are the derived class's own settings, kept for it.
  CHashMap(uint32_t bucketCount, uint32_t word1 = 0, uint32_t word2 = 0);
  CHashMap(const CHashMap&) = delete;
  CHashMap& operator=(const CHashMap&) = delete;
  virtual ~CHashMap();

  virtual uint32_t Hash(uintptr_t key) const = 0;
  virtual bool Equals(uintptr_t a, uintptr_t b) const = 0;

  // The first entry of key's bucket whose key Equals key: its value and
  // stored key go to the outputs that are given. False when none matches.
  bool Lookup(uintptr_t key, uintptr_t* value = nullptr, uintptr_t* storedKey = nullptr) const;
  // Adds an entry at the end of key's bucket (an equal key already there
  // keeps answering lookups). False when memory ran out or there are no buckets.
  bool Insert(uintptr_t key, uintptr_t value);
  // Replaces the value of the first equal entry, or inserts one.
  bool Set(uintptr_t key, uintptr_t value);
  // Removes the first equal entry; its value goes to *value when given.
  bool Remove(uintptr_t key, uintptr_t* value = nullptr);
  // Removes every entry.
  void RemoveAll();

  // Calls visit(entry) for every entry, bucket by bucket.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (uint32_t b = 0; b < m_bucketCount; ++b) {
      CLinkedList& bucket = m_buckets[b];
      for (int32_t i = 0; i < bucket.Count(); ++i)
        visit(*static_cast<const HashEntry*>(bucket.GoTo(i)));
    }
  }

  uint32_t BucketCount() const { return m_bucketCount; }
  int32_t Count() const { return m_count; }
  uint32_t Word1() const { return m_word1; }
  uint32_t Word2() const { return m_word2; }
  // The bucket list for direct walks (index below BucketCount()).
  CLinkedList& Bucket(uint32_t index) const { return m_buckets[index]; }

 private:
  CLinkedList& BucketOf(uintptr_t key) const { return m_buckets[Hash(key) % m_bucketCount]; }
  // Index of the first entry equal to key in bucket, -1 when none (the
  // cursor is left on the match).
  int32_t FindIn(CLinkedList& bucket, uintptr_t key) const;

  uint32_t m_word1;
  uint32_t m_word2;
  uint32_t m_bucketCount = 0;
  std::unique_ptr<CLinkedList[]> m_buckets;
  int32_t m_count = 0;
};

}  // namespace vl
