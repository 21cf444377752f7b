#include "host/host_value_type.h"

namespace vl {

uint32_t HostValueTypeCode(const hostabi::HostValue*) { return 0; }

}  // namespace vl
