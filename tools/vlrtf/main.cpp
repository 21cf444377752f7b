// vlrtf: the command-line front end. It loads the component as the host
// does and runs one job: a subcommand and its arguments.
#include <cstdio>
#include <cstring>

#include "tools/vlrtf/cli.h"
#include "tools/vlrtf/convert_command.h"
#include "tools/vlrtf/export_command.h"
#include "tools/vlrtf/host_commands.h"
#include "tools/vlrtf/html_tree_command.h"
#include "tools/vlrtf/library_dir.h"
#include "tools/vlrtf/rtfcopy_command.h"
#include "tools/vlrtf/tokens_command.h"

namespace {

using vl::vlrtf::Args;
using vl::vlrtf::Context;

struct Command {
  const char* name;
  int (*run)(const Args& args, const Context& context);
  const char* usage;
};

// One row per subcommand; a job of its own gets a row of its own.
constexpr Command kCommands[] = {
    {"host", vl::vlrtf::RunHostCommand, vl::vlrtf::kHostUsage},
    {"html-tree", vl::vlrtf::RunHtmlTreeCommand, vl::vlrtf::kHtmlTreeUsage},
    {"rtfcopy", vl::vlrtf::RunRtfCopyCommand, vl::vlrtf::kRtfCopyUsage},
    {"tokens", vl::vlrtf::RunTokensCommand, vl::vlrtf::kTokensUsage},
    {"rtf2html", vl::vlrtf::RunRtfToHtmlCommand, vl::vlrtf::kRtfToHtmlUsage},
    {"rtf2text", vl::vlrtf::RunRtfToTextCommand, vl::vlrtf::kRtfToTextUsage},
    {"html2text", vl::vlrtf::RunHtmlToTextCommand, vl::vlrtf::kHtmlToTextUsage},
    {"html2rtf", vl::vlrtf::RunHtmlToRtfCommand, vl::vlrtf::kHtmlToRtfUsage},
    {"text2html", vl::vlrtf::RunTextToHtmlCommand, vl::vlrtf::kTextToHtmlUsage},
    {"text2rtf", vl::vlrtf::RunTextToRtfCommand, vl::vlrtf::kTextToRtfUsage},
    {"export", vl::vlrtf::RunExportCommand, vl::vlrtf::kExportUsage},
};

int Usage(const char* what) {
  if (what) std::fprintf(stderr, "vlrtf: %s\n", what);
  std::fprintf(stderr, "usage: vlrtf COMMAND ARGS...\n");
  for (const Command& c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return vl::vlrtf::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage(nullptr);
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    Usage(nullptr);
    return vl::vlrtf::kExitOk;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    Args args(argv + 2, argv + argc);
    Context context{vl::vlrtf::LibraryDir()};
    return c.run(args, context);
  }
  return Usage((std::string("unknown command ") + argv[1]).c_str());
}
