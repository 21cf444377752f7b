// CFormatRecordSet: the font cache of a node list. It keeps one font object
// of the host's painting module per distinct LOGFONTW the list's nodes
// measure or draw with, made through a painter the first time and never
// evicted; the fonts are released when the set is destroyed. Used by one
// thread at a time (the document's lock).
//
// A set on the heap is reference counted (1 after construction): its node
// list and every node measuring through it hold one reference, so a node
// shared into another document never reaches a cache that is gone.
#pragma once
#include <cstdint>

#include "foundation/hash_map.h"
#include "hostabi/host_painter.h"
#include "platform/win_types.h"

namespace vl {

class CFormatRecordSet final : public CHashMap {
 public:
  static constexpr uint32_t kBucketCount = 31;

  CFormatRecordSet() : CHashMap(kBucketCount, 3, 1) {}
  ~CFormatRecordSet() override;

  // One more reference (interlocked); answers the new count.
  uint32_t AddRef();
  // One reference less; a set made with new destroys itself at 0.
  uint32_t Release();

  // The font for the key (borrowed: the set keeps its reference). Without
  // an entry and without a painter: null, nothing made. Otherwise a new font
  // from the painter's font creation, given a copy of the key; null when
  // the painter makes none or memory is short.
  hostabi::IHostFont* FindOrCreate(const LOGFONTW& key, hostabi::IHostPainter* painter);

  // Keys are LOGFONTW pointers: the hash and equality run over the first
  // 28 bytes and the face name (up to its terminator).
  uint32_t Hash(uintptr_t key) const override;
  bool Equals(uintptr_t a, uintptr_t b) const override;

 private:
  uint32_t m_refCount = 1;
};

// The key hash over a LOGFONTW: h = (byte + h) XOR index over the 28 bytes
// before the face and then the face's characters, two bytes each.
uint32_t FontKeyHash(const LOGFONTW& font);

}  // namespace vl
