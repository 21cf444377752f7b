// `vlrtf tokens FILE.rtf`: prints the RTF as the tokenizer sees it, one event
// a line, to look at how a document is read.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kTokensUsage = "tokens FILE.rtf";

inline constexpr const char* kTokensHelp =
    "Reads FILE.rtf ('-': standard input) with the component's RTF tokenizer, in\n"
    "this process, and prints its events one a line (group, word with its\n"
    "parameter, text, font entry, picture data, ...), as the RTF readers see them.\n"
    "\n"
    "Exit status: 0 done; 1 when the file cannot be read or the tokenizer stops\n"
    "(its reason on standard error, after the events read so far); 2 for a usage\n"
    "error.\n";

int RunTokensCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
