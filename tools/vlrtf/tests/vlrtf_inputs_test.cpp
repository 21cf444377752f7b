// What every command that reads a file does with '-' (standard input), with
// a file it cannot read, and with a text that is no RTF document.
#include <string>
#include <vector>

#include "vlrtf_runner.h"

namespace vl::test {
namespace {

using VlrtfInputsTest = VlrtfRunner;

constexpr const char* kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello\\par}";

struct Reader {
  const char* command;  // the command up to its input
  const char* rest;     // what follows the input
  std::string input;    // a document it reads
  const char* shows;    // in its standard output when OUT is '-'
};

std::vector<Reader> Readers() {
  return {
      {"rtf2html", "-", kRtf, "Hello<br />"},
      {"rtf2text", "-", kRtf, "Hello"},
      {"html2text", "-", "<p>Hello</p>", "Hello"},
      {"html2rtf", "-", "<p>Hello</p>", "{\\rtf"},
      {"text2html", "-", "Hello  there", "Hello&nbsp; there"},
      {"text2rtf", "-", "Hello", "{\\rtf"},
      {"export", "-", "page\ntext 0 0 20000 5000 \"Hello\"\n", "Hello"},
      {"tokens", "", kRtf, "word rtf 1 1\n"},
      {"html-tree", "", "<p>Hello</p>", "DOC{P{\"Hello\""},
      {"rtfcopy", "", kRtf, "Hello"},
  };
}

TEST_F(VlrtfInputsTest, DashIsStandardInputForEveryCommand) {
  for (const Reader& r : Readers()) {
    const std::string args = std::string(r.command) + " - " + r.rest;
    const RunResult run = Vlrtf(args, &r.input);
    EXPECT_EQ(run.exitCode, 0) << args << ": " << run.err;
    EXPECT_NE(run.out.find(r.shows), std::string::npos) << args << ":\n" << run.out;
    // And the same as from a file.
    const RunResult fromFile = Vlrtf(std::string(r.command) + " " + Write("in", r.input) + " " + r.rest);
    EXPECT_EQ(fromFile.out, run.out) << r.command;
  }
}

TEST_F(VlrtfInputsTest, AReportOnStandardInputNamesFilesFromTheCurrentFolder) {
  const std::string note = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 from the note\\par}";
  Write("work/notes/note.rtf", note);
  const std::string report = "page\nrtf 0 0 20000 5000 notes/note.rtf\n";
  RunResult run = Vlrtf("export - out.rtf", &report, Path("work"));
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(Read(Path("work/out.rtf")).find("from the note"), std::string::npos);
  // From a file, the names are relative to the report's folder instead.
  Write("work/sub/report.txt", report);
  run = Vlrtf("export sub/report.txt out2.rtf", nullptr, Path("work"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("sub/notes/note.rtf"), std::string::npos) << run.err;
}

TEST_F(VlrtfInputsTest, CannotReadSaysWhy) {
  std::filesystem::create_directories(Path("folder"));
  const std::pair<std::string, std::string> inputs[] = {{Path("missing"), "No such file or directory"},
                                                        {Path("folder"), "Is a directory"}};
  for (const Reader& r : Readers()) {
    for (const auto& [path, reason] : inputs) {
      const std::string args = std::string(r.command) + " " + path + " " + r.rest;
      const RunResult run = Vlrtf(args);
      EXPECT_EQ(run.exitCode, 1) << args;
      EXPECT_EQ(run.err, "vlrtf: cannot read " + path + ": " + reason + "\n") << args;
      EXPECT_EQ(run.out, "") << args;
    }
  }
}

TEST_F(VlrtfInputsTest, NoRtfDocumentFailsAndLeavesTheOutputAlone) {
  for (const char* command : {"rtf2html", "rtf2text"}) {
    for (const char* text : {"not rtf at all", "<p>html</p>", "{\\rt", "{rtf1 x}"}) {
      const std::string in = Write("in.txt", text), out = Write("out", "before");
      RunResult run = Vlrtf(std::string(command) + " " + in + " " + out);
      EXPECT_EQ(run.exitCode, 1) << command << " " << text;
      EXPECT_EQ(run.err, "vlrtf: " + in + " is not an RTF document\n");
      EXPECT_EQ(Read(out), "before");
      const std::string input = text;
      run = Vlrtf(std::string(command) + " - -", &input);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "vlrtf: standard input is not an RTF document\n");
      EXPECT_EQ(run.out, "");
    }
    // Blanks and line ends before the document are allowed.
    const std::string input = std::string(" \r\n\t") + kRtf;
    const RunResult run = Vlrtf(std::string(command) + " - -", &input);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Hello"), std::string::npos);
  }
}

}  // namespace
}  // namespace vl::test
