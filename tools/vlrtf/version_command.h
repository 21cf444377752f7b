// `vlrtf --version`: the front end's build and the component's version as
// the loaded module describes itself (its description block: module file
// name, version text and component number).
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

int RunVersionCommand(const Context& context);

}  // namespace vl::vlrtf
