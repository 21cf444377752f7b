// CLibraryObject: the one process-wide object (factory kind 42). It holds the
// host's web-engine component, obtained on first request with a bundle of
// host services handed to it, and a client object set by the host.
#pragma once
#include <cstdint>

#include "hostabi/library_object.h"

namespace vl {

class CLibraryObject final : public hostabi::ILibraryObject, public hostabi::IDeletingDestructor {
 public:
  // A new object with one reference, or null when memory ran out.
  static CLibraryObject* Create();

  // ILibraryObject
  uint32_t HostQuery0() override { return 1; }
  uint32_t HostQuery1() override { return 1; }
  uint32_t HostQuery2() override { return 5; }
  void HostNotify3() override {}
  void HostNotify4() override {}
  void HostNotify5() override {}
  uint32_t Release() override;
  void SetClient(hostabi::ILibraryClient* client) override;
  hostabi::IWebEngineComponent* GetWebEngine(void* errorContext) override;

  // IDeletingDestructor
  void* DeletingDestructor(uint32_t flags) override;

  // One more reference (interlocked); answers the new count.
  uint32_t AddRef();
  uint32_t RefCount() const;
  hostabi::ILibraryClient* Client() const { return client_; }
  hostabi::IWebEngineComponent* WebEngine() const { return webEngine_; }

 private:
  CLibraryObject() = default;
  // Drops the reference on the client; the web-engine component is not released.
  ~CLibraryObject();

  uint32_t refCount_ = 1;
  hostabi::IWebEngineComponent* webEngine_ = nullptr;
  hostabi::ILibraryClient* client_ = nullptr;
};

}  // namespace vl
