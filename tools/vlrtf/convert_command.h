// `vlrtf rtf2html|text2html|html2text|html2rtf|text2rtf|rtf2text IN OUT ...`:
// runs one conversion function of the component as the host calls it. The
// component is loaded and attached, the function is found by its id and the
// overload by its parameter count in the component's language-function
// table, and the entry is called with a call block, argument value records
// and a component object whose call context answers the host's string-mode
// and text-mode queries.
#pragma once

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

#define VL_CONVERT_OPTIONS " IN OUT [--codepage N] [--string-mode N] [--text-mode N]"
inline constexpr const char* kRtfToHtmlUsage = "rtf2html" VL_CONVERT_OPTIONS;
inline constexpr const char* kRtfToTextUsage = "rtf2text" VL_CONVERT_OPTIONS;
inline constexpr const char* kTextToHtmlUsage = "text2html" VL_CONVERT_OPTIONS " [--charset N]";
inline constexpr const char* kTextToRtfUsage = "text2rtf" VL_CONVERT_OPTIONS;
inline constexpr const char* kHtmlToTextUsage =
    "html2text" VL_CONVERT_OPTIONS " [--charset N] [--html-as text|bytes]";
inline constexpr const char* kHtmlToRtfUsage =
    "html2rtf" VL_CONVERT_OPTIONS " [--charset N] [--html-as text|bytes]";
#undef VL_CONVERT_OPTIONS

int RunRtfToHtmlCommand(const Args& args, const Context& context);
int RunRtfToTextCommand(const Args& args, const Context& context);
int RunTextToHtmlCommand(const Args& args, const Context& context);
int RunTextToRtfCommand(const Args& args, const Context& context);
int RunHtmlToTextCommand(const Args& args, const Context& context);
int RunHtmlToRtfCommand(const Args& args, const Context& context);

}  // namespace vl::vlrtf
