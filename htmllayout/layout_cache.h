// CLayoutCache: the rendered elements of each (size, source text, device),
// kept while some HTML layout block holds the entry's handle, so that the
// blocks paging through one text at one width render it once. One cache
// per process (gLayoutCache), guarded by its own lock (gLayoutCacheLock).
//
// Entries move within their key's list when an earlier one goes, so no
// entry pointer ever leaves the lock: Lookup and Store hand the caller the
// entry's handle (with a reference), its elements (with theirs) and its
// first-line height under one hold of the lock; a handle finds its entry
// again by key and index, which the cache keeps up to date.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ref_string.h"
#include "hostabi/deleting_destructor.h"
#include "hostabi/layout.h"
#include "htmllayout/layout_element_list.h"
#include "htmllayout/string_hash_map.h"

namespace vl {

class CLayoutCache;

class CLayoutCacheHandle final : public hostabi::IDeletingDestructor {
 public:
  uint32_t AddRef();
  // The last release removes the handle's entry from the cache (nothing
  // when the cache or the entry is gone).
  uint32_t Release();
  void* DeletingDestructor(uint32_t flags) override;

  // Read under the cache lock (tests).
  const CRefString& Key() const { return key_; }
  int32_t Index() const { return index_; }
  uint32_t RefCount() const { return refCount_; }

 private:
  friend class CLayoutCache;
  friend struct CLayoutCacheEntry;
  CLayoutCacheHandle(const CRefString& key, int32_t index) : key_(key), index_(index) {}
  ~CLayoutCacheHandle() = default;

  uint32_t refCount_ = 1;
  CRefString key_;
  int32_t index_;
};

struct CLayoutCacheEntry {
  CLayoutCacheEntry() = default;
  CLayoutCacheEntry(const CLayoutCacheEntry&) = delete;
  CLayoutCacheEntry& operator=(const CLayoutCacheEntry&) = delete;
  ~CLayoutCacheEntry();

  hostabi::IGraphicsContext* context = nullptr;  // one reference
  CLayoutElementList elements;
  int32_t firstLineHeight = 0;
  CRefString key;
  int32_t index = 0;
  CLayoutCacheHandle* handle = nullptr;  // not a reference
};

// A key's entries, in the order they were stored.
struct CLayoutCacheEntryList {
  std::vector<std::unique_ptr<CLayoutCacheEntry>> entries;
};

// What a hit or a store hands the caller.
struct CLayoutCacheResult {
  CLayoutCacheHandle* handle = nullptr;  // one reference; null when no memory for one
  int32_t firstLineHeight = 0;
};

class CLayoutCache final : public hostabi::IDeletingDestructor {
 public:
  // A cache sized for 7 keys; null when memory fails.
  static CLayoutCache* Create();
  CLayoutCache(const CLayoutCache&) = delete;
  CLayoutCache& operator=(const CLayoutCache&) = delete;
  void* DeletingDestructor(uint32_t flags) override;
  void Destroy() { DeletingDestructor(1); }

  // The key of a source at a size: "{width,height}" and the source, with
  // U+0000 as U+FFFD.
  static CRefString KeyOf(std::u16string_view source, SIZE size);
  static std::u16string KeyText(std::u16string_view source, SIZE size);

  // The first entry of the key whose context is the same device as
  // `context`: its elements are appended to `out` (one reference each) and
  // true is answered with the result; false on a miss.
  bool Lookup(std::u16string_view source, SIZE size, hostabi::IGraphicsContext* context, CLayoutElementList* out,
              CLayoutCacheResult* result);
  // A new entry with `context`, the contents of `elements` (taken over:
  // the list is left empty) and the first-line height; then as Lookup.
  // False when the key cannot be inserted (elements then stay the caller's).
  bool Store(CLayoutElementList* elements, int32_t firstLineHeight, std::u16string_view source, SIZE size,
             hostabi::IGraphicsContext* context, CLayoutElementList* out, CLayoutCacheResult* result);

  // Test access (under the lock).
  CStringHashMap<std::unique_ptr<CLayoutCacheEntryList>>& Map() { return map_; }
  CLayoutCacheEntryList* ListOf(const CRefString& key);
  CLayoutCacheEntryList* ListOf(std::u16string_view key);

 private:
  friend class CLayoutCacheHandle;
  CLayoutCache() = default;
  ~CLayoutCache();
  // Hands out what the caller gets of `entry` (the handle only with a
  // result to put it in); the lock is held.
  static void HandOut(CLayoutCacheEntry& entry, CLayoutElementList* out, CLayoutCacheResult* result);
  // Removes the handle's entry; the lock is held.
  void Remove(CLayoutCacheHandle* handle);

  CStringHashMap<std::unique_ptr<CLayoutCacheEntryList>> map_;
};

// The process's cache, made on first use (null when memory fails).
CLayoutCache* LayoutCacheMadeOnce();

}  // namespace vl
