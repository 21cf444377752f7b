// The stand-in for host service 9, of which the component asks only the
// version. The answered version is a test control (2 by default).
#pragma once
#include <atomic>
#include <cstdint>

#include "hostabi/host_versioned_service.h"

namespace vl::hoststub {

class StubVersionedService final : public hostabi::IHostVersionedService {
 public:
  static constexpr uint32_t kDefaultVersion = 2;

  uint32_t Version() override { return version_.load(); }
  void SetVersion(uint32_t version) { version_.store(version); }
  void Reset() { version_.store(kDefaultVersion); }

 private:
  std::atomic<uint32_t> version_{kDefaultVersion};
};

}  // namespace vl::hoststub
