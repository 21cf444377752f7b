// `vlrtf html-tree FILE.html`: parses an HTML file and prints the document
// tree the reader builds, to look at what the tree rules do with a document.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kHtmlTreeUsage = "html-tree FILE.html [--codepage N]";

inline constexpr const char* kHtmlTreeHelp =
    "Parses FILE.html ('-': standard input) with the component's HTML reader, in\n"
    "this process, and prints the document tree on one line: DOC{...} around the\n"
    "document, NAME{...} for an element and its content, \"text\" for text, /NAME\n"
    "for an end tag the tree keeps.\n"
    "\n"
    "  --codepage N   the code page the bytes are read in (the host's, 1252, by default)\n"
    "\n"
    "Exit status: 0 done; 1 when the reader rejects the HTML (the tree up to the\n"
    "error is printed, the line and message on standard error) or the file cannot\n"
    "be read; 2 for a usage error.\n";

int RunHtmlTreeCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
