/*
 * Both functions write one line to stderr, flush it and abort, so the message is out before the
 * process ends without returning.
 */
#include "hoststub/services/stub_trap.h"

#include <cstdio>
#include <cstdlib>

namespace vl::hoststub {

void TrapUnusedSlot(const char* interfaceName, int slot) {
  std::fprintf(stderr, "host stand-in: unused slot %d of %s was called\n", slot, interfaceName);
  std::fflush(stderr);
  std::abort();
}

void TrapMisuse(const char* interfaceName, const char* what) {
  std::fprintf(stderr, "host stand-in: %s: %s\n", interfaceName, what);
  std::fflush(stderr);
  std::abort();
}

}  // namespace vl::hoststub
