// Where the front end finds the component and the host modules: the folder
// named by VLRTF_LIB_DIR, else ../lib next to the executable.
#pragma once
#include <string>

namespace vl::vlrtf {

std::string LibraryDir();

}  // namespace vl::vlrtf
