// vlrtf: the command-line front end. It loads the component as the host
// does and runs one job: a subcommand and its arguments.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/vlrtf/cli.h"
#include "tools/vlrtf/convert_command.h"
#include "tools/vlrtf/export_command.h"
#include "tools/vlrtf/host_commands.h"
#include "tools/vlrtf/html_tree_command.h"
#include "tools/vlrtf/layout_command.h"
#include "tools/vlrtf/library_dir.h"
#include "tools/vlrtf/png2wmf_command.h"
#include "tools/vlrtf/rtfcopy_command.h"
#include "tools/vlrtf/tokens_command.h"
#include "tools/vlrtf/version_command.h"

namespace {

using vl::vlrtf::Args;
using vl::vlrtf::Context;

// A row of the command table. It holds only pointers, which lets the table be a compile-time
// constant.
struct Command {
  const char* name;
  const char* summary;  // one line of the overview
  const char* usage;
  // A function rather than a string, so that help can be put together when asked for. Rows with a
  // constant text wrap it in a lambda without captures, which converts to this pointer type.
  std::string (*help)();
  // Gets the arguments after the subcommand name; its result is returned from main.
  int (*run)(const Args& args, const Context& context);
};

// One row per subcommand; a job of its own gets a row of its own.
constexpr Command kCommands[] = {
    {"rtf2html", "RTF to HTML", vl::vlrtf::kRtfToHtmlUsage, vl::vlrtf::RtfToHtmlHelp,
     vl::vlrtf::RunRtfToHtmlCommand},
    {"rtf2text", "RTF to plain text", vl::vlrtf::kRtfToTextUsage, vl::vlrtf::RtfToTextHelp,
     vl::vlrtf::RunRtfToTextCommand},
    {"html2text", "HTML to plain text", vl::vlrtf::kHtmlToTextUsage, vl::vlrtf::HtmlToTextHelp,
     vl::vlrtf::RunHtmlToTextCommand},
    {"html2rtf", "HTML to RTF", vl::vlrtf::kHtmlToRtfUsage, vl::vlrtf::HtmlToRtfHelp,
     vl::vlrtf::RunHtmlToRtfCommand},
    {"text2html", "plain text to HTML", vl::vlrtf::kTextToHtmlUsage, vl::vlrtf::TextToHtmlHelp,
     vl::vlrtf::RunTextToHtmlCommand},
    {"text2rtf", "plain text to RTF", vl::vlrtf::kTextToRtfUsage, vl::vlrtf::TextToRtfHelp,
     vl::vlrtf::RunTextToRtfCommand},
    {"export", "a report to an RTF file, with the export driver", vl::vlrtf::kExportUsage,
     [] { return std::string(vl::vlrtf::kExportHelp); }, vl::vlrtf::RunExportCommand},
    {"host", "diagnostics of the host boundary (attach, description, messages)",
     vl::vlrtf::kHostUsage, [] { return std::string(vl::vlrtf::kHostHelp); }, vl::vlrtf::RunHostCommand},
    {"html-tree", "the document tree the HTML reader builds", vl::vlrtf::kHtmlTreeUsage,
     [] { return std::string(vl::vlrtf::kHtmlTreeHelp); }, vl::vlrtf::RunHtmlTreeCommand},
    {"rtfcopy", "what the range-copy filter copies of an RTF document", vl::vlrtf::kRtfCopyUsage,
     [] { return std::string(vl::vlrtf::kRtfCopyHelp); }, vl::vlrtf::RunRtfCopyCommand},
    {"layout", "RTF laid out into pages of display elements (dump, PNG)", vl::vlrtf::kLayoutUsage,
     [] { return std::string(vl::vlrtf::kLayoutHelp); }, vl::vlrtf::RunLayoutCommand},
    {"find", "where a text lies in the laid-out RTF", vl::vlrtf::kFindUsage,
     [] { return std::string(vl::vlrtf::kFindHelp); }, vl::vlrtf::RunFindCommand},
    {"png2wmf", "RTF with its PNG pictures rewritten as metafiles", vl::vlrtf::kPng2WmfUsage,
     [] { return std::string(vl::vlrtf::kPng2WmfHelp); }, vl::vlrtf::RunPng2WmfCommand},
    {"tokens", "the RTF tokenizer's events, one a line", vl::vlrtf::kTokensUsage,
     [] { return std::string(vl::vlrtf::kTokensHelp); }, vl::vlrtf::RunTokensCommand},
};

// The stream is a parameter because the same text is an answer on standard output when asked for,
// and part of an error on standard error otherwise.
void PrintOverview(FILE* to) {
  std::fprintf(to,
               "usage: vlrtf COMMAND ARGS...\n"
               "       vlrtf COMMAND --help     what the command does and its options\n"
               "       vlrtf --help | --version\n"
               "\n"
               "Runs a job of the rich-text component libvl200rtf.so, loaded and called as its\n"
               "host does. Commands:\n");
  // Names are padded to 10 columns; a longer name would push its summary out of line.
  for (const Command& c : kCommands) std::fprintf(to, "  %-10s %s\n", c.name, c.summary);
  std::fprintf(to, "\nUsage of each:\n");
  for (const Command& c : kCommands) std::fprintf(to, "  vlrtf %s\n", c.usage);
  std::fprintf(to,
               "\n"
               "Exit status: 0 done, 1 failed (the component's \"error NNNNN: message\" or the\n"
               "front end's \"vlrtf: ...\" on standard error), 2 for a usage error.\n");
}

// Returns the exit status, so that main can report and leave in a single return statement.
int UsageError(const std::string& what) {
  std::fprintf(stderr, "vlrtf: %s\n", what.c_str());
  PrintOverview(stderr);
  return vl::vlrtf::kExitUsage;
}

bool IsHelp(const std::string& a) { return a == "--help" || a == "-h"; }

// Exact, case-sensitive match; null when there is no such command. The result points into the
// static table and stays valid for the whole run.
const Command* Find(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return &c;
  return nullptr;
}

// c.help() returns a temporary string, which lives until the printf call is finished, so its
// c_str() is good for that long.
int PrintHelp(const Command& c) {
  std::printf("usage: vlrtf %s\n\n%s", c.usage, c.help().c_str());
  return vl::vlrtf::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  // Has to come before argv is used: with no arguments, argv + 2 would lie beyond argv + argc.
  if (argc < 2) return UsageError("no command given");
  const std::string first = argv[1];
  // Empty when only a command is given: with argc 2, both ends are argv + 2.
  const Args args(argv + 2, argv + argc);
  if (IsHelp(first) || first == "help") {
    // "vlrtf help" prints the overview, "vlrtf help layout" the help of layout. Words after the
    // first one are ignored.
    if (args.empty()) {
      PrintOverview(stdout);
      return vl::vlrtf::kExitOk;
    }
    const Command* c = Find(args[0]);
    return c ? PrintHelp(*c) : UsageError("unknown command " + args[0]);
  }
  // Not a row of the table, so it is tested before the lookup and does not appear in the command
  // list.
  if (first == "--version" || first == "-V")
    return vl::vlrtf::RunVersionCommand(Context{vl::vlrtf::LibraryDir()});
  // The name is looked up before the arguments are scanned, so "vlrtf nosuch --help" is a usage
  // error and not a help text.
  const Command* c = Find(first);
  if (!c) return UsageError("unknown command " + first);
  // The whole argument list is scanned before the command sees it, so "--help" or "-h" in any
  // place prints the help and runs nothing, even where it follows an option that takes a value.
  for (const std::string& a : args)
    if (IsHelp(a)) return PrintHelp(*c);
  // The library folder is worked out only here and for --version; help and usage errors do not
  // depend on it.
  return c->run(args, Context{vl::vlrtf::LibraryDir()});
}
