// Helpers of the range-copy tests.
#pragma once
#include <string>

namespace vl::test {

// The copy as bytes: it is ASCII, anything else shows as '?'.
inline std::string Narrow(const char16_t* s) {
  std::string out;
  for (; *s != 0; ++s) out += *s < 0x80 ? static_cast<char>(*s) : '?';
  return out;
}

}  // namespace vl::test
