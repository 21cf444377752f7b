/*
 * Fixes two mallopt thresholds for the whole process; setting either one also ends glibc's own
 * dynamic adjustment.
 */
#include "tools/vlrtf/heap_policy.h"

#include <malloc.h>

namespace vl::vlrtf {

void UseConversionHeapPolicy() {
  constexpr int kOwnMappingFrom = 128 * 1024;
  constexpr int kKeptAtTop = 4 * 1024 * 1024;
  ::mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
  ::mallopt(M_TRIM_THRESHOLD, kKeptAtTop);
}

}  // namespace vl::vlrtf
