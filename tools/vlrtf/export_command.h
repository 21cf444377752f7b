// `vlrtf export REPORT OUT.rtf [--frames] [--rtl] [--dpi N] [--codepage N]`:
// exports a report file (the report feeder's line format, see
// hoststub/report/report_feeder.h) to RTF with the component's export
// driver, obtained through pQueryProxy(0) and driven as the host's report
// engine drives it.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kExportUsage = "export REPORT OUT.rtf [--frames] [--rtl] [--dpi N] [--codepage N]";

int RunExportCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
