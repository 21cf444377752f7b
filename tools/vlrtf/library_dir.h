// Where the front end finds the component and the host modules: the folder
// named by VLRTF_LIB_DIR, else the library folder relative to the program's
// own folder (../lib), so that an installed or copied tree finds its own.
#pragma once
#include <string>

namespace vl::vlrtf {

std::string LibraryDir();

}  // namespace vl::vlrtf
