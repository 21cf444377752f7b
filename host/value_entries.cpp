#include "host/value_entries.h"

namespace vl {

// The module does not yet hold the host's value classes, so it takes
// neither set of entries: the host is told so.
int32_t InitVXConvFromVM(void*, uint32_t, uint32_t) { return 0; }
int32_t InitVXCalcFromVM(void*, uint32_t, uint32_t) { return 0; }

}  // namespace vl
