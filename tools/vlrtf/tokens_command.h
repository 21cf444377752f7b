// `vlrtf tokens FILE.rtf`: prints the RTF as the tokenizer sees it, one event
// a line, to look at how a document is read.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kTokensUsage = "tokens FILE.rtf";

int RunTokensCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
