#include "tools/vlrtf/library_dir.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "hoststub/services/component_loader.h"

namespace vl::vlrtf {

std::string LibraryDir() {
  if (const char* dir = std::getenv("VLRTF_LIB_DIR"); dir && *dir) return dir;
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return "lib";
  std::string exe(path, static_cast<size_t>(n));
  size_t slash = exe.rfind('/');
  const std::string bin = slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
  // Installed: the library folder relative to the program's; in the build
  // tree (and an installed tree whose library folder is lib): ../lib.
  const std::string installed = bin + "/" + VLRTF_LIB_FROM_BIN;
  const std::string component = installed + "/" + hoststub::kComponentFile;
  if (::access(component.c_str(), F_OK) == 0) return installed;
  return bin + "/../lib";
}

}  // namespace vl::vlrtf
