/*
 * Holds the service bundle that pages measure and draw with, and hands out configuration objects
 * through the module manager. The bundle is swapped and fetched under the mutex, and whoever
 * fetches it gets a reference of their own to release. The registered factory keeps a pointer to
 * this engine, so RemoveFrom must run before the engine is destroyed.
 */
#include "hoststub/webengine/web_engine.h"

#include <new>

#include "hostabi/web_engine.h"
#include "hoststub/services/stub_trap.h"
#include "hoststub/webengine/default_style.h"
#include "hoststub/webengine/web_objects.h"

namespace vl::hoststub {

StubWebEngine::StubWebEngine() { context_.load_master_stylesheet(kDefaultStyleSheet); }

void StubWebEngine::Trap(int slot) { TrapUnusedSlot("NRVWebKit", slot); }

void StubWebEngine::SetHostServices(hostabi::IHostServicesBundle* bundle) {
  // Taken before the old one is released, so setting the same bundle again cannot drop its last
  // reference.
  if (bundle != nullptr) bundle->AddRef();
  hostabi::IHostServicesBundle* old;
  {
    std::lock_guard lock(mutex_);
    old = bundle_;
    bundle_ = bundle;
  }
  if (old != nullptr) old->Release();
}

hostabi::IHostServicesBundle* StubWebEngine::Bundle() {
  std::lock_guard lock(mutex_);
  // Counted under the lock, so a swap on another thread cannot release the bundle in between.
  if (bundle_ != nullptr) bundle_->AddRef();
  return bundle_;
}

void StubWebEngine::RegisterOn(StubModuleManager& manager) {
  manager.RegisterModule(hostabi::kWebEngineModuleName, static_cast<hostabi::IWebEngineComponent*>(this));
  manager.RegisterClass(hostabi::kWebConfigurationClass, [this](const ObjectRequest&) -> void* {
    // Without the component's services the engine cannot measure or draw.
    hostabi::IHostServicesBundle* bundle = Bundle();
    if (bundle == nullptr) return nullptr;
    bundle->Release();
    auto* configuration = new (std::nothrow) StubWebConfiguration(*this);
    return static_cast<hostabi::IWebConfigurationObject*>(configuration);
  });
}

void StubWebEngine::RemoveFrom(StubModuleManager& manager) {
  manager.RegisterModule(hostabi::kWebEngineModuleName, nullptr);
  manager.RegisterClass(hostabi::kWebConfigurationClass, nullptr);
}

// The live object count is left alone, since objects still alive will lower it later.
void StubWebEngine::ClearCounts() {
  paints_ = 0;
  stops_ = 0;
  drops_ = 0;
  navigations_ = 0;
}

}  // namespace vl::hoststub
