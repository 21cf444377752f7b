// `vlrtf html-tree FILE.html`: parses an HTML file and prints the document
// tree the reader builds, to look at what the tree rules do with a document.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kHtmlTreeUsage = "html-tree FILE.html [--codepage N]";

int RunHtmlTreeCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
