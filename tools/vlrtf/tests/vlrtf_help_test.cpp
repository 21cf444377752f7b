// Help and version, as a user asks for them: on standard output, exit 0.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "vlrtf_runner.h"

namespace vl::test {
namespace {

using VlrtfHelpTest = VlrtfRunner;

// Help and version requests are run through the shared runner, and the tests check the text, the
// stream it arrives on and the exit code. This list drives both the overview test and the
// per-command test, so a name added here must appear in the overview and answer four ways of
// asking for its help. The conversion test then ties the usage line to behaviour by trying every
// option value on every conversion. The version test compares the version the component reports
// with the one written into generated RTF.
const char* const kCommands[] = {"rtf2html", "rtf2text", "html2text", "html2rtf", "text2html", "text2rtf",
                                 "export",   "host",     "html-tree", "rtfcopy",  "tokens"};

// The --options a usage line names.
std::set<std::string> OptionsOf(const std::string& text) {
  // A set drops repeats and ignores order, so an option named twice on the line counts once and
  // the result compares directly with an expected set.
  std::set<std::string> options;
  // The iterator refers to this regex while it walks the text, so it has to be a named object that
  // outlives the loop. A text such as "[--charset N]" would yield "--charset", because the match
  // ends at the blank.
  const std::regex option("--[a-z-]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
    options.insert(it->str());
  return options;
}

TEST_F(VlrtfHelpTest, OverviewOnStandardOutput) {
  for (const char* ask : {"--help", "-h", "help"}) {
    const RunResult run = Vlrtf(ask);
    EXPECT_EQ(run.exitCode, 0) << ask;
    EXPECT_EQ(run.err, "") << ask;
    // rfind with position 0 can match only at the start, so this checks a prefix without searching
    // the rest of the text.
    EXPECT_EQ(run.out.rfind("usage: vlrtf COMMAND", 0), 0u) << ask;
    for (const char* command : kCommands)
      EXPECT_NE(run.out.find(std::string("\n  vlrtf ") + command + " "), std::string::npos) << ask << " " << command;
  }
  // Without a command, or with one it does not know: the overview on
  // standard error and the usage status.
  for (const char* args : {"", "nonsense", "help nonsense"}) {
    const RunResult run = Vlrtf(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_EQ(run.out, "") << args;
    EXPECT_NE(run.err.find("usage: vlrtf COMMAND"), std::string::npos) << args;
  }
}

TEST_F(VlrtfHelpTest, EveryCommandHasItsHelp) {
  for (const char* command : kCommands) {
    // Holds the first help text of this command; the other three ways of asking must give exactly
    // the same output.
    std::string first;
    for (const std::string& args : {std::string(command) + " --help", std::string(command) + " -h",
                                    std::string("help ") + command, std::string(command) + " x y --help"}) {
      // The last form puts --help after two operands that name no real files, so help has to win
      // before any input is opened.
      const RunResult run = Vlrtf(args);
      EXPECT_EQ(run.exitCode, 0) << args;
      EXPECT_EQ(run.err, "") << args;
      EXPECT_EQ(run.out.rfind(std::string("usage: vlrtf ") + command + " ", 0), 0u) << args << ":\n" << run.out;
      EXPECT_NE(run.out.find("Exit status"), std::string::npos) << args;
      if (first.empty()) first = run.out;
      EXPECT_EQ(run.out, first) << args;
    }
    // Every option of the usage line is explained below it.
    const std::string usage = first.substr(0, first.find('\n'));
    // The body begins after the usage line. Searching the whole text would let an option match its
    // own mention there.
    const std::string body = first.substr(usage.size());
    for (const std::string& option : OptionsOf(usage))
      EXPECT_NE(body.find("  " + option), std::string::npos) << command << " " << option;
  }
}

// Each conversion lists the options it takes and no other; the ones it
// lists are accepted, the others refused as usage errors.
TEST_F(VlrtfHelpTest, EachConversionTakesTheOptionsItLists) {
  const std::string rtf = Write("in.rtf", "{\\rtf1 x}"), text = Write("in.txt", "x"),
                    html = Write("in.html", "<p>x</p>");
  struct Case {
    const char* command;
    std::string in;
    std::set<std::string> options;
  };
  const std::set<std::string> htmlOptions = {"--html-as", "--charset", "--codepage", "--string-mode", "--text-mode"};
  const Case cases[] = {
      {"rtf2html", rtf, {"--text-mode"}},
      {"rtf2text", rtf, {"--text-mode"}},
      {"text2html", text, {"--charset", "--codepage"}},
      {"text2rtf", text, {"--codepage"}},
      {"html2text", html, htmlOptions},
      {"html2rtf", html, htmlOptions},
  };
  // Each option comes with a value that the conversions listing it accept, so a refusal below is
  // due to the option and not to its value.
  const std::vector<std::pair<std::string, std::string>> values = {
      {"--html-as", "text"}, {"--charset", "204"}, {"--codepage", "1251"}, {"--string-mode", "1"}, {"--text-mode", "1"}};
  for (const Case& c : cases) {
    const RunResult help = Vlrtf(std::string(c.command) + " --help");
    const std::string usage = help.out.substr(0, help.out.find('\n'));
    std::set<std::string> listed = OptionsOf(usage);
    // Set equality catches both an option missing from the usage line and one listed there without
    // being expected.
    EXPECT_EQ(listed, c.options) << usage;
    for (const auto& [option, value] : values) {
      // Six conversions times five options make thirty runs. For text2rtf, --codepage must exit
      // with 0 and the other four with 2.
      const RunResult run = Vlrtf(std::string(c.command) + " " + c.in + " " + Path("out") + " " + option + " " + value);
      if (c.options.count(option)) {
        EXPECT_EQ(run.exitCode, 0) << c.command << " " << option << ": " << run.err;
      } else {
        EXPECT_EQ(run.exitCode, 2) << c.command << " " << option;
        // Only the start of the message is fixed, for example "vlrtf: text2rtf takes no --charset"
        // and a line end; more text may follow it.
        EXPECT_EQ(run.err.rfind(std::string("vlrtf: ") + c.command + " takes no " + option + "\n", 0), 0u) << run.err;
      }
    }
  }
}

TEST_F(VlrtfHelpTest, VersionOfTheFrontEndAndOfTheComponent) {
  for (const char* ask : {"--version", "-V"}) {
    const RunResult run = Vlrtf(ask);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The match keeps iterators into run.out, so run must stay alive and unchanged until m[1] is
    // read below.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("^vlrtf [0-9]+\\.[0-9]+\\.[0-9]+ \\(.+ build, .+\\)\n")))
        << run.out;
    // This second search overwrites m, so m[1] is from here on the version number given for
    // vl200rtf.dll.
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("\nlibvl200rtf\\.so: vl200rtf\\.dll ([0-9.]+), component 5 \\(")))
        << run.out;
    // The version the module gives of itself is the one its RTF names.
    const std::string rtf = Vlrtf("html2rtf " + Write("in.html", "<p>x</p>") + " -").out;
    EXPECT_NE(rtf.find("{\\*\\generator Velnor " + m[1].str() + ";}"), std::string::npos) << rtf;
  }
  // Without the component the front end still says which it is, and fails.
  const RunResult run = Run("VLRTF_LIB_DIR=/nonexistent " + std::string(VL_BINARY_DIR) + "/bin/vlrtf", "--version");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out.rfind("vlrtf ", 0), 0u) << run.out;
  EXPECT_EQ(run.err.rfind("vlrtf: cannot load /nonexistent/libvl200rtf.so", 0), 0u) << run.err;
}

}  // namespace
}  // namespace vl::test
