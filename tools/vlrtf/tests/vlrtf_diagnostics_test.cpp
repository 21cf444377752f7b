// The front end's diagnostic commands, run as a user runs them: the HTML
// tree, the range copy and the token dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Each test writes its input to a temporary file where it needs one, runs the vlrtf binary through
// a shell and checks the exit code and standard output returned in a RunResult. Standard error is
// discarded, so a failure shows here by its exit code. The -1 set at the start stays when the pipe
// cannot be opened, and a child that did not exit normally gives -1 too, so neither passes for a
// real status.
struct RunResult {
  int exitCode;
  std::string out;
};

RunResult Vlrtf(const std::string& args) {
  std::string command = std::string(VL_BINARY_DIR) + "/bin/vlrtf " + args + " 2>/dev/null";
  RunResult run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string WriteTemp(const std::string& name, const std::string& bytes) {
  std::string path = testing::TempDir() + "vlrtf_diag_" + name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command opens it.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST(VlrtfDiagnosticsTest, HtmlTreeShowsTheTreeRules) {
  // The unclosed B is closed by the end of P; "c" follows the paragraph.
  RunResult run = Vlrtf("html-tree " + WriteTemp("tree.html", "<p>a<b>b</p>c"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "DOC{P{\"a\",B{\"b\",/P}},\"c\"}\n");
}

TEST(VlrtfDiagnosticsTest, HtmlTreeOfRejectedHtmlFails) {
  RunResult run = Vlrtf("html-tree " + WriteTemp("bad.html", "x<b"));
  EXPECT_EQ(run.exitCode, 1);
  // The tree built before the rejected tag is still printed; only the exit code tells of the
  // failure.
  EXPECT_EQ(run.out, "DOC{\"x\"}\n");
}

TEST(VlrtfDiagnosticsTest, RtfCopyIntoATargetList) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f1\\cf1 Hi\\par}";
  // The single quotes keep the shell from taking the semicolon as the end of the command.
  RunResult run = Vlrtf("rtfcopy " + WriteTemp("copy.rtf", rtf) + " --target-fonts 'Courier;'");
  EXPECT_EQ(run.exitCode, 0);
  // Courier is \f1 in the source but the first entry of the target list, so the copied range must
  // say \f0.
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "{\\f0 \\cf1 Hi\\par }");
  EXPECT_NE(run.out.find("(3 entries)"), std::string::npos);
}

TEST(VlrtfDiagnosticsTest, TokensOfAFile) {
  RunResult run = Vlrtf("tokens " + WriteTemp("tokens.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}x}"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("word rtf 1 1\n"), std::string::npos);
  EXPECT_NE(run.out.find("font-entry Arial;\n"), std::string::npos);
}

TEST(VlrtfDiagnosticsTest, TokensOfAMissingFileFails) {
  EXPECT_EQ(Vlrtf("tokens /nonexistent/file.rtf").exitCode, 1);
  EXPECT_EQ(Vlrtf("tokens").exitCode, 2);
}

}  // namespace
