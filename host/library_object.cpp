#include "host/library_object.h"

#include <new>

#include "foundation/host_services.h"
#include "host/host_services_bundle.h"
#include "platform/interlocked.h"

namespace vl {

using namespace hostabi;

CLibraryObject* CLibraryObject::Create() { return new (std::nothrow) CLibraryObject; }

CLibraryObject::~CLibraryObject() {
  if (client_) client_->Release();
}

void* CLibraryObject::DeletingDestructor(uint32_t flags) {
  this->~CLibraryObject();
  if (flags & 1) ::operator delete(this);
  return this;
}

uint32_t CLibraryObject::AddRef() { return InterlockedIncrement(&refCount_); }

uint32_t CLibraryObject::RefCount() const {
  return InterlockedRead(const_cast<uint32_t*>(&refCount_));
}

uint32_t CLibraryObject::Release() {
  uint32_t count = InterlockedDecrement(&refCount_);
  if (count == 0) DeletingDestructor(1);
  return count;
}

void CLibraryObject::SetClient(ILibraryClient* client) {
  if (client == client_) return;
  if (client) client->AddRef();
  if (client_) client_->Release();
  client_ = client;
}

IWebEngineComponent* CLibraryObject::GetWebEngine(void* errorContext) {
  if (webEngine_) return webEngine_;
  IHostModuleManager* modules = HostModuleManager();
  if (!modules) return nullptr;  // never imported: no engine
  IHostServicesBundle* bundle = CreateHostServicesBundle(errorContext);
  if (!bundle) return nullptr;
  auto* engine = static_cast<IWebEngineComponent*>(modules->GetModule(
      kWebEngineModuleFirst, kWebEngineModuleSecond, kWebEngineModuleName, errorContext));
  if (!engine) {
    bundle->Release();
    return nullptr;
  }
  webEngine_ = engine;
  engine->SetHostServices(bundle);  // the engine takes its own reference
  bundle->Release();
  return engine;
}

}  // namespace vl
