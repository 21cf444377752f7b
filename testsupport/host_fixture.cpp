#include "testsupport/host_fixture.h"

#include "foundation/host_services.h"
#include "platform/codepage.h"

namespace vl::test {

// Never destroyed: strings held by statics of a test may outlive main.
hoststub::StubAllocator& Allocator() {
  static auto* allocator = new hoststub::StubAllocator;
  return *allocator;
}

hoststub::StubStringService& StringService() {
  static auto* service = new hoststub::StubStringService;
  return *service;
}

namespace {

// CP_ACP follows the current code page of the installed string service.
UINT CurrentCodePageOfHost(void*) { return HostStringManager()->CurrentCodePage(0, 0); }

}  // namespace

void InstallHostStandIn() {
  Allocator().Reset();
  StringService().Reset();
  gHostAllocator.store(&Allocator(), std::memory_order_release);
  gHostStringManager.store(&StringService(), std::memory_order_release);
  SetCurrentCodePageSource(&CurrentCodePageOfHost, nullptr);
}

}  // namespace vl::test
