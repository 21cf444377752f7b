// The module globals of the host boundary: one set per process, all zero
// before the module is attached. The host's service interfaces themselves
// are kept in foundation/host_services.h.
#pragma once
#include <atomic>
#include <cstdint>

namespace vl {

class CComponentEventSink;
class CLibraryObject;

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

}  // namespace vl
