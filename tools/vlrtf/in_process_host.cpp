#include "tools/vlrtf/in_process_host.h"

#include "foundation/host_services.h"
#include "hoststub/services/stub_allocator.h"
#include "hoststub/services/stub_string_service.h"
#include "platform/codepage.h"

namespace vl::vlrtf {
namespace {

UINT CurrentCodePageOfHost(void*) { return HostStringManager()->CurrentCodePage(0, 0); }

}  // namespace

void InstallInProcessHost() {
  // Kept for the life of the process: strings may be released at exit.
  static auto* allocator = new hoststub::StubAllocator;
  static auto* strings = new hoststub::StubStringService;
  allocator->SetFillFresh(false);  // the component writes every byte it reads back
  gHostAllocator.store(allocator, std::memory_order_release);
  gHostStringManager.store(strings, std::memory_order_release);
  SetCurrentCodePageSource(&CurrentCodePageOfHost, nullptr);
}

}  // namespace vl::vlrtf
