#include "host/module_entry.h"

#include <new>

#include "foundation/host_services.h"
#include "hostabi/attach_record.h"
#include "hostabi/component_entry_points.h"
#include "host/event_sink.h"
#include "host/host_import.h"
#include "host/library_object.h"
#include "host/module_globals.h"
#include "platform/critical_section.h"

namespace vl {
namespace {

using namespace hostabi;

void DestroySink(CComponentEventSink* sink) {
  gEventSink.store(nullptr);
  delete sink;
}

uint32_t Attach(const AttachRecord* record) {
  if (!record) return 0;  // nothing to attach with
  CComponentEventSink* sink = gEventSink.load();
  if (!sink) {
    sink = new (std::nothrow) CComponentEventSink;
    if (!sink) return 0;
    gEventSink.store(sink);
  }
  // A sink without the host's entry has not imported the services (a first
  // import failed, or the host named no module): import again.
  if (!sink->hostExecution) {
    IHostModuleManager* manager =
        record->version >= kAttachRecordWithModuleManager ? record->moduleManager : nullptr;
    if (!ImportHostServices(*sink, record->hostModule, manager)) return 0;
  }
  sink->OnAttach(record->attachWord1, record->attachWord2);
  gAttachCount.fetch_add(1);
  return 1;
}

uint32_t Detach() {
  uint32_t count = gAttachCount.load();
  if (count > 0) {
    gAttachCount.store(--count);
    if (count > 0) return 1;
  }
  if (CComponentEventSink* sink = gEventSink.load()) {
    sink->detached = 1;
    sink->OnDetach();
    DestroySink(sink);
  }
  return 1;
}

uint32_t Accept4963(uintptr_t argument) {
  IHostVersionedService* service = HostVersionedService();
  if (!service || service->Version() < 2) return 1;
  CComponentEventSink* sink = gEventSink.load();
  if (!sink) return 2;
  return sink->Accepts4963(argument) ? 1 : 2;
}

}  // namespace

int32_t ModuleDllMain(void* module, uint32_t reason, void*) {
  switch (reason) {
    case kDllProcessAttach:
      return InitLibrary(module);
    case kDllProcessDetach:
      TermLibrary();
      return 1;
    default:
      return 1;
  }
}

int32_t InitLibrary(void* module) {
  gModuleHandle.store(module);
  gInitialised.store(1);
  if (gLayoutCacheLock.load() == nullptr) gLayoutCacheLock.store(new (std::nothrow) CriticalSection);
  if (gHtmlLayoutLock.load() == nullptr) gHtmlLayoutLock.store(new (std::nothrow) CriticalSection);
  // A second call replaces the object; the module's reference on the old
  // one goes (others may still hold theirs).
  if (CLibraryObject* old = gLibraryObject.exchange(CLibraryObject::Create())) old->Release();
  return 1;
}

void TermLibrary() {
  if (CLibraryObject* library = gLibraryObject.exchange(nullptr)) library->Release();
  if (CComponentEventSink* sink = gEventSink.load(); sink && !sink->detached) {
    if (sink->hostExecution) sink->hostExecution(kHostComponentEnds, 0);
    DestroySink(sink);
    gAttachCount.store(0);
  }
  // The cache goes before its lock.
  DestroyLayoutCache();
  delete gLayoutCacheLock.exchange(nullptr);
  delete gHtmlLayoutLock.exchange(nullptr);
  gInitialised.store(0);
}

uint32_t Execution(uint32_t event, uintptr_t argument) {
  CComponentEventSink* sink = gEventSink.load();
  switch (event) {
    case kEventAttach:
      return Attach(reinterpret_cast<const AttachRecord*>(argument));
    case kEventDetach:
      return Detach();
    case kEventReplaceStringService:
      // A null service is ignored: the one held stays usable.
      if (argument) gHostStringManager.store(reinterpret_cast<IHostStringManager*>(argument));
      return 1;
    case kEvent4879:
      if (sink) sink->OnEvent4879();
      return 1;
    case kEvent5684:
      if (sink) sink->OnEvent5684();
      return 1;
    case kEvent5864:
      if (sink) sink->OnEvent5864();
      return 1;
    case kEvent4963:
      return Accept4963(argument);
    case kEvent5238:
      return sink && sink->Accepts5238(argument) ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace vl
