// `vlrtf export REPORT OUT.rtf [--frames] [--rtl] [--dpi N] [--codepage N]`:
// exports a report file (the report feeder's line format, see
// hoststub/report/report_feeder.h) to RTF with the component's export
// driver, obtained through pQueryProxy(0) and driven as the host's report
// engine drives it.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

inline constexpr const char* kExportUsage = "export REPORT OUT.rtf [--frames] [--rtl] [--dpi N] [--codepage N]";

inline constexpr const char* kExportHelp =
    "Exports REPORT, a report in the report feeder's line format (see\n"
    "hoststub/report/report_feeder.h and samples/report-*.txt), to OUT.rtf with the\n"
    "component's export driver, driven as the host's report engine drives it.\n"
    "The files a report names are relative to its folder (to the current folder\n"
    "when REPORT is '-', standard input). OUT.rtf is replaced only when every call\n"
    "of the document cycle succeeded; '-' writes to standard output.\n"
    "\n"
    "Options:\n"
    "  --frames       every element in an absolutely positioned frame, as on the\n"
    "                 page, instead of flowing text and tables (the default)\n"
    "  --rtl          right-to-left paragraphs\n"
    "  --dpi N        the screen's resolution (96 by default), which sets the size\n"
    "                 of pictures given in pixels\n"
    "  --codepage N   the host's current code page (1252 by default): the RTF's text\n"
    "                 is written in it; characters it cannot hold as \\uN?\n"
    "  -h, --help     this help\n"
    "\n"
    "Exit status: 0 done; 1 when the report cannot be read or a call of the driver\n"
    "failed (no file is left behind); 2 for a usage error.\n";

int RunExportCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
