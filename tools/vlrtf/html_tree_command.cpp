/*
 * Parses an HTML file with the reader linked into this process and prints its tree on one line.
 * The tree is printed before the parse result is looked at, so a rejected document still shows
 * what was built.
 */
#include "tools/vlrtf/html_tree_command.h"

#include <cstdio>
#include <string>

#include "convert/html_parser.h"
#include "convert/html_tree_dump.h"
#include "foundation/plain_string.h"
#include "tools/vlrtf/in_process_host.h"

namespace vl::vlrtf {
namespace {

int Usage(const std::string& what) { return ReportUsage(what, kHtmlTreeUsage); }

}  // namespace

int RunHtmlTreeCommand(const Args& args, const Context&) {
  std::string path;
  uint32_t codePage = 0xFFFFFFFF;  // the host's current code page
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--codepage" && i + 1 < args.size()) {
      if (!ParseNumber(args[++i], &codePage)) return Usage("bad --codepage " + args[i]);
    } else if (path.empty() && (a == "-" || a[0] != '-')) {
      path = a;
    } else {
      return Usage("unexpected argument " + a);
    }
  }
  if (path.empty()) return Usage("no input");
  std::string html, why;
  if (!ReadInput(path, &html, &why)) return ReportCannotRead(path, why);

  // Must come before the parser is constructed: the linked component code finds its allocator and
  // string service through the globals set here, and the strings it makes depend on them.
  InstallInProcessHost();
  CHTMLParser parser(nullptr, nullptr);
  const int32_t ok = parser.Parse(static_cast<int32_t>(codePage), html.data(), html.size());
  std::printf("%s\n", DumpHTMLTree(parser.Root()).c_str());
  if (!ok) {
    std::fprintf(stderr, "line %d: %s\n", parser.ErrorLine(),
                 ToUtf8(parser.ErrorMessage().CStr()).c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace vl::vlrtf
