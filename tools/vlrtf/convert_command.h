// `vlrtf rtf2html|text2html|html2text|html2rtf|text2rtf|rtf2text IN OUT ...`:
// runs one conversion function of the component as the host calls it. The
// component is loaded and attached, the function is found by its id and the
// overload by its parameter count in the component's language-function
// table, and the entry is called with a call block, argument value records
// and a component object whose call context answers the host's string-mode
// and text-mode queries.
#pragma once

#include <string>

#include "tools/vlrtf/cli.h"

namespace vl::vlrtf {

// Each conversion takes only the options that change what it does.
#define VL_HTML_INPUT_OPTIONS \
  " IN OUT [--html-as auto|text|bytes] [--charset N] [--codepage N] [--string-mode N] [--text-mode N]"
inline constexpr const char* kRtfToHtmlUsage = "rtf2html IN OUT [--text-mode N]";
inline constexpr const char* kRtfToTextUsage = "rtf2text IN OUT [--text-mode N]";
inline constexpr const char* kTextToHtmlUsage = "text2html IN OUT [--charset N] [--codepage N]";
inline constexpr const char* kTextToRtfUsage = "text2rtf IN OUT [--codepage N]";
inline constexpr const char* kHtmlToTextUsage = "html2text" VL_HTML_INPUT_OPTIONS;
inline constexpr const char* kHtmlToRtfUsage = "html2rtf" VL_HTML_INPUT_OPTIONS;
#undef VL_HTML_INPUT_OPTIONS

int RunRtfToHtmlCommand(const Args& args, const Context& context);
int RunRtfToTextCommand(const Args& args, const Context& context);
int RunTextToHtmlCommand(const Args& args, const Context& context);
int RunTextToRtfCommand(const Args& args, const Context& context);
int RunHtmlToTextCommand(const Args& args, const Context& context);
int RunHtmlToRtfCommand(const Args& args, const Context& context);

// The help of each conversion: what it does and what each of its options
// changes in the output.
std::string RtfToHtmlHelp();
std::string RtfToTextHelp();
std::string TextToHtmlHelp();
std::string TextToRtfHelp();
std::string HtmlToTextHelp();
std::string HtmlToRtfHelp();

}  // namespace vl::vlrtf
