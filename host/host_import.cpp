/*
 * Fills the process-wide service globals from the host module. The host's entry is looked up by
 * name and called once for each service number, and each answer goes to a typed pointer or a
 * numbered word. The sink gives the final answer once the import completes.
 */
#include "host/host_import.h"

#include <dlfcn.h>

#include "foundation/host_services.h"
#include "host/event_sink.h"

namespace vl {
namespace {

using namespace hostabi;

// Keeps one service's value in its global.
void StoreService(uint32_t number, uintptr_t value) {
  switch (number) {
    case kServiceModuleManager:
      gHostModuleManager.store(reinterpret_cast<IHostModuleManager*>(value));
      break;
    case kServiceVersioned:
      gHostVersionedService.store(reinterpret_cast<IHostVersionedService*>(value));
      break;
    case kServiceStringManager:
      gHostStringManager.store(reinterpret_cast<IHostStringManager*>(value));
      break;
    case kServiceAllocator:
      gHostAllocator.store(reinterpret_cast<IHostAllocator*>(value));
      break;
    // With 10 held, an answer of 4 changes nothing, so a repeated import cannot lower the limit.
    case kServiceLimit8:
      // The host's answer replaces the value held only when it is larger.
      if (value > HostServiceWord(number)) SetHostServiceWord(number, value);
      break;
    default:
      SetHostServiceWord(number, value);
      break;
  }
}

void AskService(HostExecutionFn entry, uint32_t number) {
  StoreService(number, entry(kHostGetService, number));
}

}  // namespace

HostExecutionFn FindHostEntry(void* hostModule) {
  // On Linux dlsym takes a null handle as a search of the whole process, so null has to be stopped
  // here.
  if (!hostModule) return nullptr;
  return reinterpret_cast<HostExecutionFn>(dlsym(hostModule, kHostEntryName));
}

uint32_t ImportHostServices(CComponentEventSink& sink, void* hostModule,
                            IHostModuleManager* moduleManager) {
  if (!hostModule) return sink.OnServicesImported();
  sink.hostModule = hostModule;
  HostExecutionFn entry = FindHostEntry(hostModule);
  // The sink has the module by now even when the entry is absent; its hostExecution is left as it
  // was.
  if (!entry) return 0;

  for (uint32_t n : {9u, 10u, 12u, 13u, 15u}) AskService(entry, n);
  sink.hostExecution = entry;
  if (moduleManager) {
    gHostModuleManager.store(moduleManager);
  } else {
    AskService(entry, kServiceModuleManager);
  }
  for (uint32_t n : {1u, 5u, 2u, 3u, 4u, 8u, 14u}) AskService(entry, n);
  return sink.OnServicesImported();
}

}  // namespace vl
