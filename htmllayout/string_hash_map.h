// CStringHashMap: a chained hash map from CRefString keys to values, in
// two arrays: nodes {previous, next, key, value} numbered from 1, and per
// bucket the number of its first node. Node capacity is half the bucket
// count, a prime of foundation/primes.h; when no node is free the map grows
// to the next prime and every node is rehashed. A removed key's node goes
// back on the free chain, marked free (previous -1), and is skipped by
// rehashing. The hash is h = 5381, then h x 33 + unit over the key's
// UTF-16 units, in unsigned 32-bit arithmetic; a null key is the empty
// string.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "foundation/primes.h"
#include "foundation/ref_string.h"

namespace vl {

uint32_t StringHash(std::u16string_view key);

template <typename Value>
class CStringHashMap {
 public:
  CStringHashMap() = default;
  CStringHashMap(const CStringHashMap&) = delete;
  CStringHashMap& operator=(const CStringHashMap&) = delete;
  virtual ~CStringHashMap() = default;

  // Sizes the map for `requested` keys: the first prime (among the first
  // 29) whose half holds them; every node free. False when memory fails.
  bool Init(uint32_t requested);
  // The value of `key`, or null.
  Value* Find(std::u16string_view key);
  // Inserts a key the caller knows to be absent; the new value, or null
  // when the map cannot grow (memory, or past the last prime).
  Value* Insert(const CRefString& key, Value value);
  // Removes `key` when present; its node becomes free.
  void Remove(std::u16string_view key);
  // Empties the buckets and chains every node in use again, in node order.
  virtual void Rehash();

  uint32_t BucketCount() const { return bucketCount_; }
  uint32_t NodeCapacity() const { return nodeCapacity_; }
  uint32_t Used() const { return used_; }
  // The bucket of a key at the present size.
  uint32_t BucketOf(std::u16string_view key) const { return bucketCount_ ? StringHash(key) % bucketCount_ : 0; }
  // Calls f(key, value) for every key present, in node order.
  template <typename F>
  void ForEach(F&& f) {
    for (uint32_t n = 1; n <= used_; ++n)
      if (nodes_[n - 1].previous != kFree) f(nodes_[n - 1].key, nodes_[n - 1].value);
  }

 private:
  static constexpr int32_t kFree = -1;
  struct Node {
    int32_t previous = kFree;  // -1 free, 0 first of its chain, else a node number
    uint32_t next = 0;         // 0: none
    CRefString key;
    Value value{};
  };

  Node& At(uint32_t number) { return nodes_[number - 1]; }
  bool Allocate(size_t primeIndex);
  bool Grow();
  void Link(uint32_t number);
  static std::u16string_view ViewOf(const CRefString& key) { return key.IsNull() ? std::u16string_view() : key.View(); }

  std::unique_ptr<Node[]> nodes_;
  std::unique_ptr<uint32_t[]> buckets_;
  uint32_t nodeCapacity_ = 0;
  uint32_t firstFree_ = 0;
  uint32_t bucketCount_ = 0;
  uint32_t used_ = 0;
  size_t primeIndex_ = 0;
};

template <typename Value>
bool CStringHashMap<Value>::Allocate(size_t primeIndex) {
  const uint32_t buckets = kBucketPrimes[primeIndex];
  const uint32_t capacity = BucketPrimeCapacity(primeIndex);
  std::unique_ptr<Node[]> nodes(new (std::nothrow) Node[capacity]);
  std::unique_ptr<uint32_t[]> heads(new (std::nothrow) uint32_t[buckets]());
  if (!nodes || !heads) return false;
  for (uint32_t n = 1; n <= nodeCapacity_; ++n) nodes[n - 1] = std::move(At(n));
  // The new nodes are chained as free in order, ahead of any free before.
  uint32_t free = firstFree_;
  for (uint32_t n = capacity; n > nodeCapacity_; --n) {
    nodes[n - 1].previous = kFree;
    nodes[n - 1].next = free;
    free = n;
  }
  nodes_ = std::move(nodes);
  buckets_ = std::move(heads);
  firstFree_ = free;
  nodeCapacity_ = capacity;
  bucketCount_ = buckets;
  primeIndex_ = primeIndex;
  return true;
}

template <typename Value>
bool CStringHashMap<Value>::Init(uint32_t requested) {
  size_t index = 0;
  while (index + 1 < kBucketPrimeCount && BucketPrimeCapacity(index) < requested) ++index;
  nodes_.reset();
  buckets_.reset();
  nodeCapacity_ = firstFree_ = bucketCount_ = used_ = 0;
  return Allocate(index);
}

template <typename Value>
void CStringHashMap<Value>::Link(uint32_t number) {
  Node& node = At(number);
  const uint32_t bucket = BucketOf(ViewOf(node.key));
  node.previous = 0;
  node.next = buckets_[bucket];
  if (node.next != 0) At(node.next).previous = static_cast<int32_t>(number);
  buckets_[bucket] = number;
}

template <typename Value>
void CStringHashMap<Value>::Rehash() {
  for (uint32_t b = 0; b < bucketCount_; ++b) buckets_[b] = 0;
  for (uint32_t n = 1; n <= used_; ++n)
    if (At(n).previous != kFree) Link(n);
}

template <typename Value>
bool CStringHashMap<Value>::Grow() {
  // Past the last prime the map cannot grow: the insertion fails.
  if (bucketCount_ == 0 || primeIndex_ + 1 >= kBucketPrimeCount) return false;
  if (!Allocate(primeIndex_ + 1)) return false;
  Rehash();
  return true;
}

template <typename Value>
Value* CStringHashMap<Value>::Find(std::u16string_view key) {
  if (bucketCount_ == 0) return nullptr;
  for (uint32_t n = buckets_[BucketOf(key)]; n != 0; n = At(n).next)
    if (ViewOf(At(n).key) == key) return &At(n).value;
  return nullptr;
}

template <typename Value>
Value* CStringHashMap<Value>::Insert(const CRefString& key, Value value) {
  if (firstFree_ == 0 && !Grow()) return nullptr;
  const uint32_t number = firstFree_;
  Node& node = At(number);
  firstFree_ = node.next;
  node.key = key;
  node.value = std::move(value);
  if (number > used_) used_ = number;
  Link(number);
  return &node.value;
}

template <typename Value>
void CStringHashMap<Value>::Remove(std::u16string_view key) {
  if (bucketCount_ == 0) return;
  const uint32_t bucket = BucketOf(key);
  for (uint32_t n = buckets_[bucket]; n != 0; n = At(n).next) {
    Node& node = At(n);
    if (ViewOf(node.key) != key) continue;
    if (node.previous == 0) buckets_[bucket] = node.next;
    else At(static_cast<uint32_t>(node.previous)).next = node.next;
    if (node.next != 0) At(node.next).previous = node.previous;
    node.key = CRefString();
    node.value = Value{};
    node.previous = kFree;
    node.next = firstFree_;
    firstFree_ = n;
    return;
  }
}

}  // namespace vl
