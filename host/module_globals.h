// The module globals of the host boundary: one set per process, all zero
// before the module is attached. The host's service interfaces themselves
// are kept in foundation/host_services.h.
#pragma once
#include <atomic>
#include <cstdint>

namespace vl {

class CComponentEventSink;
class CLayoutCache;
class CLibraryObject;
class CriticalSection;

// The component's own module handle (bInitLibrary).
extern std::atomic<void*> gModuleHandle;
// 1 between bInitLibrary and TermLibrary.
extern std::atomic<uint32_t> gInitialised;
// The one library object; null when it could not be made.
extern std::atomic<CLibraryObject*> gLibraryObject;
// The host event sink, made by the first attach.
extern std::atomic<CComponentEventSink*> gEventSink;
// Attaches not yet matched by a detach.
extern std::atomic<uint32_t> gAttachCount;
// The HTML layout-result cache (made by the first HTML layout) and its lock
// (made by InitLibrary, deleted by TermLibrary).
extern std::atomic<CLayoutCache*> gLayoutCache;
extern std::atomic<CriticalSection*> gLayoutCacheLock;
// The lock around every HTML layout in the process (made by InitLibrary,
// deleted by TermLibrary); the cache lock is only ever taken inside it.
extern std::atomic<CriticalSection*> gHtmlLayoutLock;

// Destroys the layout-result cache and clears gLayoutCache (under its
// lock). The host boundary's default does nothing; HTML layout defines it.
void DestroyLayoutCache();

}  // namespace vl
