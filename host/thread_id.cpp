/*
 * Casts the Linux thread id from gettid to uint32_t.
 */
#include "host/thread_id.h"

#include <unistd.h>

namespace vl {

uint32_t CurrentThreadId() { return static_cast<uint32_t>(gettid()); }

}  // namespace vl
