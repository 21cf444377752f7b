#include "platform/format.h"

// Placeholder until the formatter lands: terminates the destination.
namespace vl {

size_t FormatWV(char16_t* dst, size_t capacity, const char16_t*, va_list) {
  if (dst && capacity) dst[0] = 0;
  return 0;
}
size_t FormatW(char16_t* dst, size_t capacity, const char16_t* format, ...) {
  va_list ap;
  va_start(ap, format);
  const size_t n = FormatWV(dst, capacity, format, ap);
  va_end(ap);
  return n;
}
size_t FormatAV(char* dst, size_t capacity, const char*, va_list) {
  if (dst && capacity) dst[0] = 0;
  return 0;
}
size_t FormatA(char* dst, size_t capacity, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const size_t n = FormatAV(dst, capacity, format, ap);
  va_end(ap);
  return n;
}

}  // namespace vl
