#include "foundation/id_string_map.h"

#include <cstdlib>
#include <new>

#include "foundation/primes.h"

namespace vl {

namespace {

// The most entries a map holds: far beyond any use, and small enough that
// the entry array's byte size fits every size type.
constexpr uint32_t kMaxEntries = 0x4000000;

uint32_t BucketCountFor(uint32_t size) { return kBucketPrimes[BucketPrimeIndexFor(size)]; }

}  // namespace

CIdStringMap::CIdStringMap(uint32_t size) { Rebuild(size == 0 ? 1 : size); }

CIdStringMap::~CIdStringMap() {
  Clear();
  std::free(m_entries);
  std::free(m_buckets);
}

uint32_t CIdStringMap::Locate(uint32_t id) const {
  if (m_bucketCount == 0) return 0;
  for (uint32_t i = m_buckets[id % m_bucketCount]; i != 0; i = m_entries[i - 1].next) {
    const Entry& e = m_entries[i - 1];
    if (e.state != -1 && e.key == id) return i;
  }
  return 0;
}

const char16_t* CIdStringMap::Find(uint32_t id) const {
  const uint32_t i = Locate(id);
  if (i == 0) return nullptr;
  const char16_t* text = m_entries[i - 1].value.Text();
  return text ? text : u"";
}

bool CIdStringMap::Rebuild(uint32_t capacity) {
  const uint32_t bucketCount = BucketCountFor(capacity);
  auto* entries = static_cast<Entry*>(std::malloc(sizeof(Entry) * capacity));
  auto* buckets = static_cast<uint32_t*>(std::calloc(bucketCount, sizeof(uint32_t)));
  if (entries == nullptr || buckets == nullptr) {
    std::free(entries);
    std::free(buckets);
    return false;
  }
  // Used entries keep their positions (a string moves by its one pointer);
  // the chains are rebuilt for the new bucket count.
  for (uint32_t i = 0; i < capacity; ++i) {
    Entry* e = new (&entries[i]) Entry{-1, 0, 0, CRefString()};
    if (i < m_capacity && m_entries[i].state != -1) {
      e->state = m_entries[i].state;
      e->key = m_entries[i].key;
      e->value = std::move(m_entries[i].value);
      uint32_t& head = buckets[e->key % bucketCount];
      e->next = head;
      head = i + 1;
    }
  }
  for (uint32_t i = 0; i < m_capacity; ++i) m_entries[i].~Entry();
  std::free(m_entries);
  std::free(m_buckets);
  m_entries = entries;
  m_buckets = buckets;
  m_capacity = capacity;
  m_bucketCount = bucketCount;
  return true;
}

uint32_t CIdStringMap::TakeFreeEntry() {
  for (uint32_t i = m_freeHint; i < m_capacity; ++i) {
    if (m_entries[i].state == -1) {
      m_freeHint = i;
      return i + 1;
    }
  }
  if (m_capacity >= kMaxEntries) return 0;
  const uint32_t grown = m_capacity > kMaxEntries / 2 ? kMaxEntries : (m_capacity < 4 ? 8 : m_capacity * 2);
  const uint32_t first = m_capacity;
  if (!Rebuild(grown)) return 0;
  m_freeHint = first;
  return first + 1;
}

bool CIdStringMap::Set(uint32_t id, const CRefString& value) {
  if (const uint32_t i = Locate(id)) {
    m_entries[i - 1].value = value;
    return true;
  }
  const uint32_t i = TakeFreeEntry();
  if (i == 0) return false;
  Entry& e = m_entries[i - 1];
  e.state = 0;
  e.key = id;
  e.value = value;
  uint32_t& head = m_buckets[id % m_bucketCount];
  e.next = head;
  head = i;
  ++m_count;
  return true;
}

bool CIdStringMap::Set(uint32_t id, const char16_t* text) {
  CRefString copy;
  if (text != nullptr && text[0] != 0 && copy.Assign(text) != 0) return false;
  return Set(id, copy);
}

void CIdStringMap::Clear() {
  for (uint32_t i = 0; i < m_capacity; ++i) {
    Entry& e = m_entries[i];
    e.value.Release();
    e.state = -1;
    e.next = 0;
  }
  for (uint32_t b = 0; b < m_bucketCount; ++b) m_buckets[b] = 0;
  m_count = 0;
  m_freeHint = 0;
}

}  // namespace vl
