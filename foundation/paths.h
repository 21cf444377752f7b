// Path tests on Windows-style paths.
#pragma once
#include <cstdint>

namespace vl {

// 1 when path is relative (an empty or null path is); 0 when it starts with
// "/" or "\", with a drive letter and ":", or ends with ":" (a device name).
int32_t IsRelativePath(const char16_t* path);

}  // namespace vl
