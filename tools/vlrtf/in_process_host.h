// The diagnostic commands (html-tree, rtfcopy, tokens) run pieces of the component
// inside the front end, linked from its static libraries, instead of going
// through the loaded module. Those pieces find their host services in the
// front end's own copy of the service globals; this installs the stand-in's
// allocator and string service there.
#pragma once

namespace vl::vlrtf {

void InstallInProcessHost();

}  // namespace vl::vlrtf
