/*
 * Classifies a path by looking only at its first two characters and its last one.
 */
#include "foundation/paths.h"

namespace vl {

static bool IsAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

int32_t IsRelativePath(const char16_t* path) {
  if (path == nullptr || path[0] == 0) return 1;
  if (path[0] == u'/' || path[0] == u'\\') return 0;
  // No slash is needed: "C:file" also answers 0.
  if (IsAsciiLetter(path[0]) && path[1] == u':') return 0;
  const char16_t* last = path;
  while (last[1] != 0) ++last;
  if (*last == u':') return 0;  // a device name such as "COM1:"
  return 1;
}

}  // namespace vl
