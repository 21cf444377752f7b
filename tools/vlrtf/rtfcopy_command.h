// `vlrtf rtfcopy`: runs the range-copy filter over an RTF file and prints
// the copied RTF and the target's format list, to look at what the filter
// does with a document.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kRtfCopyUsage =
    "rtfcopy IN.rtf [--start N] [--length N] [--target-fonts \"A;B;\"]";

inline constexpr const char* kRtfCopyHelp =
    "Runs the component's range-copy filter over IN.rtf ('-': standard input), in\n"
    "this process, and prints the RTF it copies, then the target's format list\n"
    "(position, font entry, colour entry).\n"
    "\n"
    "  --start N        the first character position copied (0 by default)\n"
    "  --length N       how many characters are copied (to the end by default)\n"
    "  --target-fonts \"A;B;\"\n"
    "                   faces already in the target's list, which the copy's font\n"
    "                   numbers then point into\n"
    "\n"
    "Exit status: 0 done; 1 when the RTF cannot be read or copied; 2 for a usage\n"
    "error.\n";

int RunRtfCopyCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
