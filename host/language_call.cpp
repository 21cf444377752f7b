#include "host/language_call.h"

namespace vl {

uint32_t DeliverResultValue(hostabi::HostCallBlock* block, const void* result, uint32_t typeCode) {
  if (!block || !block->host) return 0;
  block->host->DeliverResult(block->resultHandle, result, typeCode);
  return 1;
}

uint32_t DeliverResult(hostabi::HostCallBlock* block, CRefString& result, uint32_t typeCode) {
  uint32_t delivered = DeliverResultValue(block, &result, typeCode);
  result.Release();  // the host holds its own reference now
  return delivered;
}

}  // namespace vl
