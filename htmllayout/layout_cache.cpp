/*
 * Keeps recorded element lists under a key made of the layout size and the source, with separate
 * entries for different devices. Store and Lookup both end in HandOut, which gives references to
 * the entry's elements and a counted handle. The entry stays while that handle is held; its last
 * release calls Remove. An entry points at its handle, and the handle finds its entry by key and
 * index, so both sides must change together. One process lock guards these steps, and Remove,
 * which does not take it, relies on Release holding it.
 */
#include "htmllayout/layout_cache.h"

#include <new>
#include <string>

#include "host/module_globals.h"
#include "platform/critical_section.h"
#include "platform/interlocked.h"

namespace vl {
namespace {

// The keys a new cache is sized for.
constexpr uint32_t kInitialKeys = 7;

// Holds the cache lock for a scope; nothing without one.
class CacheLock {
 public:
  CacheLock() : section_(gLayoutCacheLock.load(std::memory_order_acquire)) {
    if (section_ != nullptr) section_->Enter();
  }
  ~CacheLock() {
    if (section_ != nullptr) section_->Leave();
  }
  CacheLock(const CacheLock&) = delete;
  CacheLock& operator=(const CacheLock&) = delete;

 private:
  CriticalSection* section_;
};

void AppendNumber(std::u16string& text, int32_t value) {
  const std::string digits = std::to_string(value);
  text.append(digits.begin(), digits.end());
}

}  // namespace

// ---- handle ------------------------------------------------------------------------

uint32_t CLayoutCacheHandle::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CLayoutCacheHandle::Release() {
  uint32_t count;
  {
    // Under the lock, so that a lookup taking this handle again cannot meet
    // a count that reached 0.
    CacheLock lock;
    count = InterlockedDecrement(&refCount_);
    if (count == 0) {
      CLayoutCache* cache = gLayoutCache.load(std::memory_order_acquire);
      // The key is empty once the entry is gone, and the cache itself may be gone too; then only
      // the handle is deleted.
      if (cache != nullptr && !key_.IsNull() && key_.Length() > 0) cache->Remove(this);
    }
  }
  if (count == 0) DeletingDestructor(1);
  return count;
}

void* CLayoutCacheHandle::DeletingDestructor(uint32_t flags) {
  this->~CLayoutCacheHandle();
  if (flags & 1) ::operator delete(this);
  return this;
}

// ---- entry ------------------------------------------------------------------------

CLayoutCacheEntry::~CLayoutCacheEntry() {
  if (context != nullptr) context->Release();
  elements.ReleaseAll();
  // A handle that outlives its entry finds nothing.
  if (handle != nullptr) handle->key_ = CRefString();
}

// ---- cache ------------------------------------------------------------------------

CLayoutCache* CLayoutCache::Create() {
  auto* cache = new (std::nothrow) CLayoutCache;
  if (cache == nullptr) return nullptr;
  if (!cache->map_.Init(kInitialKeys)) {
    cache->Destroy();
    return nullptr;
  }
  return cache;
}

CLayoutCache::~CLayoutCache() = default;  // the map's lists destroy their entries

void* CLayoutCache::DeletingDestructor(uint32_t flags) {
  this->~CLayoutCache();
  if (flags & 1) ::operator delete(this);
  return this;
}

std::u16string CLayoutCache::KeyText(std::u16string_view source, SIZE size) {
  std::u16string key;
  key.reserve(source.size() + 24);
  // Size 300 by 10000000 with source "<p>a" gives "{300,10000000}<p>a". The closing brace keeps
  // the height apart from a source that starts with digits.
  key += u'{';
  AppendNumber(key, size.cx);
  key += u',';
  AppendNumber(key, size.cy);
  key += u'}';
  const size_t start = key.size();
  key.append(source);
  // Parsers read U+0000 as U+FFFD; so do the key and the page.
  for (size_t i = start; i < key.size(); ++i)
    if (key[i] == 0) key[i] = u'\uFFFD';
  return key;
}

CRefString CLayoutCache::KeyOf(std::u16string_view source, SIZE size) {
  const std::u16string key = KeyText(source, size);
  CRefString text;
  // The limit keeps the key's byte count, two for each character, within a signed 32-bit number. A
  // longer key, or one that cannot be stored, comes back null and makes Store fail.
  if (key.size() > INT32_MAX / 2 || text.Assign(key.data(), static_cast<int32_t>(key.size())) != 0) return {};
  return text;
}

CLayoutCacheEntryList* CLayoutCache::ListOf(const CRefString& key) {
  return ListOf(key.IsNull() ? std::u16string_view() : key.View());
}

CLayoutCacheEntryList* CLayoutCache::ListOf(std::u16string_view key) {
  std::unique_ptr<CLayoutCacheEntryList>* list = map_.Find(key);
  return list != nullptr ? list->get() : nullptr;
}

void CLayoutCache::HandOut(CLayoutCacheEntry& entry, CLayoutElementList* out, CLayoutCacheResult* result) {
  if (out != nullptr) {
    for (int32_t i = 0; i < entry.elements.Count(); ++i) {
      hostabi::ILayoutElement* element = entry.elements.Element(i);
      // The elements are shared with the entry, so a block has to copy one before moving it.
      element->AddRef();
      out->Append(element);
    }
  }
  if (result == nullptr) return;
  // The entry's own pointer to the handle adds no reference; a counted one would keep the handle
  // from reaching 0 and the entry from being removed.
  CLayoutCacheHandle* handle = entry.handle;
  if (handle != nullptr) {
    handle->AddRef();
  } else {
    // Without memory for a handle the entry stays until the cache goes.
    handle = new (std::nothrow) CLayoutCacheHandle(entry.key, entry.index);
    entry.handle = handle;
  }
  result->handle = handle;
  result->firstLineHeight = entry.firstLineHeight;
}

bool CLayoutCache::Lookup(std::u16string_view source, SIZE size, hostabi::IGraphicsContext* context,
                          CLayoutElementList* out, CLayoutCacheResult* result) {
  // The key is built before the lock is taken, so copying a long source does not hold up other
  // threads.
  const std::u16string key = KeyText(source, size);
  CacheLock lock;
  CLayoutCacheEntryList* list = ListOf(std::u16string_view(key));
  if (list == nullptr) return false;
  for (const std::unique_ptr<CLayoutCacheEntry>& entry : list->entries) {
    // The same text and size on another device is a miss, and so is a lookup without a context.
    if (entry->context != nullptr && context != nullptr && entry->context->IsSameDevice(context) != 0) {
      HandOut(*entry, out, result);
      return true;
    }
  }
  return false;
}

bool CLayoutCache::Store(CLayoutElementList* elements, int32_t firstLineHeight, std::u16string_view source,
                         SIZE size, hostabi::IGraphicsContext* context, CLayoutElementList* out,
                         CLayoutCacheResult* result) {
  const CRefString key = KeyOf(source, size);
  if (key.IsNull()) return false;
  auto entry = std::unique_ptr<CLayoutCacheEntry>(new (std::nothrow) CLayoutCacheEntry);
  if (!entry) return false;
  CacheLock lock;
  CLayoutCacheEntryList* list = ListOf(key);
  if (list == nullptr) {
    auto fresh = std::unique_ptr<CLayoutCacheEntryList>(new (std::nothrow) CLayoutCacheEntryList);
    if (!fresh) return false;
    std::unique_ptr<CLayoutCacheEntryList>* inserted = map_.Insert(key, std::move(fresh));
    if (inserted == nullptr) return false;
    list = inserted->get();
  }
  entry->context = context;
  // The entry keeps the context alive because later lookups compare theirs with it.
  if (context != nullptr) context->AddRef();
  // The elements move over with their references, and the caller's list gets the entry's empty
  // one.
  if (elements != nullptr) entry->elements.SwapElements(*elements);
  entry->firstLineHeight = firstLineHeight;
  entry->key = key;
  // Taken before the entry is added, so it is the position it will get: 2 when two are there.
  entry->index = static_cast<int32_t>(list->entries.size());
  list->entries.push_back(std::move(entry));
  HandOut(*list->entries.back(), out, result);
  return true;
}

void CLayoutCache::Remove(CLayoutCacheHandle* handle) {
  CLayoutCacheEntryList* list = ListOf(handle->key_);
  // Copied before the handle's key is cleared, as the map needs it at the end.
  const CRefString key = handle->key_;
  handle->key_ = CRefString();
  if (list == nullptr) return;
  const int32_t index = handle->index_;
  // The entry at the index must point back at this handle, or another block's entry would be
  // removed.
  if (index < 0 || index >= static_cast<int32_t>(list->entries.size()) || list->entries[index]->handle != handle)
    return;
  // Cleared first, so that the entry's destructor does not touch the handle.
  list->entries[index]->handle = nullptr;
  list->entries.erase(list->entries.begin() + index);
  // Later entries move down one: after removing 0 of three, entries 1 and 2 become 0 and 1. Their
  // handles must follow, or their own removal would miss them.
  for (size_t i = static_cast<size_t>(index); i < list->entries.size(); ++i) {
    CLayoutCacheEntry& later = *list->entries[i];
    later.index = static_cast<int32_t>(i);
    if (later.handle != nullptr) later.handle->index_ = later.index;
  }
  // A key with no entry left goes, so that texts no block holds are not
  // kept for the life of the process.
  if (list->entries.empty()) map_.Remove(key.View());
}

CLayoutCache* LayoutCacheMadeOnce() {
  CacheLock lock;
  CLayoutCache* cache = gLayoutCache.load(std::memory_order_acquire);
  if (cache == nullptr) {
    // If this fails, null is stored and the next call tries again.
    cache = CLayoutCache::Create();
    gLayoutCache.store(cache, std::memory_order_release);
  }
  return cache;
}

void DestroyLayoutCache() {
  CacheLock lock;
  // The global becomes null before the entries go, so a handle released afterwards finds no cache
  // to call.
  if (CLayoutCache* cache = gLayoutCache.exchange(nullptr)) cache->Destroy();
}

}  // namespace vl
