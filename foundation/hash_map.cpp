#include "foundation/hash_map.h"

#include <new>

namespace vl {

CHashMap::CHashMap(uint32_t bucketCount, uint32_t word1, uint32_t word2)
    : m_word1(word1), m_word2(word2) {
  if (bucketCount == 0) return;
  m_buckets.reset(new (std::nothrow) CLinkedList[bucketCount]);
  if (m_buckets) m_bucketCount = bucketCount;
}

CHashMap::~CHashMap() = default;

int32_t CHashMap::FindIn(CLinkedList& bucket, uintptr_t key) const {
  // Walk from the head, one step per entry.
  for (int32_t i = 0; i < bucket.Count(); ++i) {
    auto* entry = static_cast<HashEntry*>(bucket.GoTo(i));
    if (Equals(entry->key, key)) return i;
  }
  return -1;
}

bool CHashMap::Lookup(uintptr_t key, uintptr_t* value, uintptr_t* storedKey) const {
  if (m_bucketCount == 0) return false;
  CLinkedList& bucket = BucketOf(key);
  if (FindIn(bucket, key) < 0) return false;
  auto* entry = static_cast<HashEntry*>(bucket.Current());
  if (value) *value = entry->value;
  if (storedKey) *storedKey = entry->key;
  return true;
}

bool CHashMap::Insert(uintptr_t key, uintptr_t value) {
  if (m_bucketCount == 0) return false;
  HashEntry entry{key, value};
  if (!BucketOf(key).Append(&entry)) return false;
  ++m_count;
  return true;
}

bool CHashMap::Set(uintptr_t key, uintptr_t value) {
  if (m_bucketCount == 0) return false;
  CLinkedList& bucket = BucketOf(key);
  if (FindIn(bucket, key) >= 0) {
    static_cast<HashEntry*>(bucket.Current())->value = value;
    return true;
  }
  return Insert(key, value);
}

bool CHashMap::Remove(uintptr_t key, uintptr_t* value) {
  if (m_bucketCount == 0) return false;
  CLinkedList& bucket = BucketOf(key);
  if (FindIn(bucket, key) < 0) return false;
  if (value) *value = static_cast<HashEntry*>(bucket.Current())->value;
  bucket.RemoveCurrent();
  --m_count;
  return true;
}

void CHashMap::RemoveAll() {
  for (uint32_t b = 0; b < m_bucketCount; ++b) m_buckets[b].Clear();
  m_count = 0;
}

}  // namespace vl
