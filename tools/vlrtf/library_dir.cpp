#include "tools/vlrtf/library_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace vl::vlrtf {

std::string LibraryDir() {
  if (const char* dir = std::getenv("VLRTF_LIB_DIR"); dir && *dir) return dir;
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return "lib";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/../lib";
}

}  // namespace vl::vlrtf
