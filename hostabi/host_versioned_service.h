// Host service 9: the component asks it only for its version.
#pragma once
#include <cstdint>

namespace vl::hostabi {

struct IHostVersionedService {
  virtual uint32_t Version() = 0;  // slot 0
};

}  // namespace vl::hostabi
