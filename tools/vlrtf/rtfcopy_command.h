// `vlrtf rtfcopy`: runs the range-copy filter over an RTF file and prints
// the copied RTF and the target's format list, to look at what the filter
// does with a document.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kRtfCopyUsage =
    "rtfcopy IN.rtf [--start N] [--length N] [--target-fonts \"A;B;\"]";

int RunRtfCopyCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
