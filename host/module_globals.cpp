#include "host/module_globals.h"

namespace vl {

std::atomic<void*> gModuleHandle{nullptr};
std::atomic<uint32_t> gInitialised{0};
std::atomic<CLibraryObject*> gLibraryObject{nullptr};
std::atomic<CComponentEventSink*> gEventSink{nullptr};
std::atomic<uint32_t> gAttachCount{0};
std::atomic<CLayoutCache*> gLayoutCache{nullptr};
std::atomic<CriticalSection*> gLayoutCacheLock{nullptr};
std::atomic<CriticalSection*> gHtmlLayoutLock{nullptr};

// Replaced by HTML layout's own, which knows the cache.
[[gnu::weak]] void DestroyLayoutCache() {}

}  // namespace vl
