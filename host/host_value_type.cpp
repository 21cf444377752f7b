#include "host/host_value_type.h"

namespace vl {

uint32_t HostValueTypeCode(const hostabi::HostValueRecord*) { return 0; }

}  // namespace vl
