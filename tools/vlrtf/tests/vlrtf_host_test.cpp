// The front end's host diagnostics, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// The host diagnostics are run through a shell and their printed traces and tables are compared,
// mostly character for character, with fixed expectations. Each call starts a new process, so no
// attach count or object carries over from one run to the next. Errors are normally dropped; the
// tests of usage errors and missing modules merge them into the output to read the messages. An
// exit code of -1 means that the pipe could not be opened or the process did not exit normally.
struct RunResult {
  int exitCode;
  std::string out;
};

// Runs vlrtf with the arguments; stderr is folded away unless asked for.
RunResult Vlrtf(const std::string& args, bool withStderr = false) {
  std::string command = std::string(VL_BINARY_DIR) + "/bin/vlrtf " + args +
                        (withStderr ? " 2>&1" : " 2>/dev/null");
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

TEST(VlrtfHostTest, AttachTrace) {
  struct Case {
    const char* args;
    const char* out;
  };
  // Without options the trace equals that of record version 11, where service 7 follows 15. At
  // version 12 service 7 is no longer asked for, while the order of the others stays the same. A
  // second attach asks for no services and only raises the count to 2. Without a host entry
  // nothing is asked for and the count stays at 0.
  const Case cases[] = {
      {"host attach-trace", "services: 9 10 12 13 15 7 1 5 2 3 4 8 14\nattach=1 count=1\n"},
      {"host attach-trace --record-version 11",
       "services: 9 10 12 13 15 7 1 5 2 3 4 8 14\nattach=1 count=1\n"},
      {"host attach-trace --record-version 12",
       "services: 9 10 12 13 15 1 5 2 3 4 8 14\nattach=1 count=1\n"},
      {"host attach-trace --attaches 2",
       "services: 9 10 12 13 15 7 1 5 2 3 4 8 14\nattach=1 count=1\nservices:\nattach=1 count=2\n"},
      {"host attach-trace --no-host-entry",
       "services:\nattach=0 count=0\nservices:\nattach=0 count=0\n"},
  };
  for (const auto& c : cases) {
    RunResult run = Vlrtf(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
  }
}

TEST(VlrtfHostTest, UnloadTrace) {
  RunResult run = Vlrtf("host unload-trace");
  EXPECT_EQ(run.exitCode, 0);
  // The same value is printed twice, so the pair shows that detaching takes it from 1 back to 0.
  EXPECT_EQ(run.out, "after-attach 3052=1\nafter-detach 3052=0\n");
}

TEST(VlrtfHostTest, Info) {
  struct Case {
    const char* args;
    const char* out;
  };
  // The quotes are part of the expected output: "4 0" and "39 5" print an empty string, while "4
  // 3" and "39 6" print the number 0. The second argument may also be hexadecimal, up to the full
  // 32 bits.
  const Case cases[] = {
      {"host info 0", "13\n"},      {"host info 1", "5\n"},        {"host info 2", "60\n"},
      {"host info 3", "1\n"},       {"host info 24", "10\n"},      {"host info 34", "14\n"},
      {"host info 41", "739\n"},    {"host info 5", "0\n"},        {"host info 4 0", "\"\"\n"},
      {"host info 4 3", "0\n"},     {"host info 39 5", "\"\"\n"},  {"host info 39 6", "0\n"},
      {"host info 4 0xFFFFFFFF", "0\n"},
  };
  for (const auto& c : cases) {
    RunResult run = Vlrtf(c.args);
    EXPECT_EQ(run.exitCode, 0) << c.args;
    EXPECT_EQ(run.out, c.out) << c.args;
  }
}

TEST(VlrtfHostTest, InfoTables) {
  RunResult functions = Vlrtf("host info 33");
  EXPECT_EQ(functions.exitCode, 0);
  // Ids run one ahead of the index in both rows checked: row 2 has id 3 and row 13 has id 14.
  EXPECT_NE(functions.out.find("row 2: id=3 index=2 flags=0xC3228200 130(131) 130(131,8)\n"),
            std::string::npos)
      << functions.out;
  EXPECT_NE(functions.out.find("row 13: id=14 index=13 flags=0xC3208205 31(131)\n"),
            std::string::npos);
  RunResult constants = Vlrtf("host info 23");
  EXPECT_EQ(constants.exitCode, 0);
  EXPECT_NE(constants.out.find("constant id=24 name=2108 "), std::string::npos) << constants.out;
  EXPECT_NE(constants.out.find("value=65520\n"), std::string::npos);
  RunResult block = Vlrtf("host info 40");
  EXPECT_EQ(block.exitCode, 0);
  // The block begins with its own size, low byte first: e3 02 00 00 is 0x02E3, or 739, the same
  // number "host info 41" prints. The next four bytes hold 5, as "host info 1" does.
  EXPECT_EQ(block.out.rfind("block bytes=739\n0000: e3 02 00 00 05 00 00 00", 0), 0u) << block.out;
}

TEST(VlrtfHostTest, MessagesAndKinds) {
  RunResult full = Vlrtf("host msg 2110");
  EXPECT_EQ(full.exitCode, 0);
  ASSERT_EQ(full.out.rfind("count=", 0), 0u);
  // Skips the six characters of text=" and keeps everything after them, including the closing
  // quote and the line end.
  std::string text = full.out.substr(full.out.find("text=\"") + 6);
  RunResult cut = Vlrtf("host msg 2110 3");
  // A limit of 3 gives two characters, one fewer than the limit. The expected text is cut from the
  // full message, so the test does not depend on its wording.
  EXPECT_EQ(cut.out, "count=2 text=\"" + text.substr(0, 2) + "\"\n");
  EXPECT_EQ(Vlrtf("host msg 2110 0").out, "count=0 text=\"\"\n");
  EXPECT_EQ(Vlrtf("host msg 2000").out, "count=0 text=\"\"\n");
  EXPECT_EQ(Vlrtf("host kind 2110").out, "kind=0\n");
  EXPECT_EQ(Vlrtf("host kind 2000").out, "kind=-1\n");
}

TEST(VlrtfHostTest, Proxy) {
  RunResult run = Vlrtf("host proxy 42 42 3 60");
  EXPECT_EQ(run.exitCode, 0);
  // Asking twice for kind 42 gives the same object, and each request is released once. The count
  // is still 1 after both releases, so object #1 is not destroyed. Kind 3 gives null and therefore
  // has no release line. Object #2 goes with its only release.
  EXPECT_EQ(run.out,
            "kind 42: object #1\n"
            "kind 42: object #1\n"
            "kind 3: null\n"
            "kind 60: object #2 version=7 kind=60\n"
            "release #1 -> 2\n"
            "release #1 -> 1\n"
            "destroy #2\n");
}

TEST(VlrtfHostTest, UsageErrors) {
  // The cases cover missing, unknown, surplus and malformed arguments. 99999999999 is all digits
  // but does not fit in 32 bits, 4x has a trailing letter, and an attach count of 0 is refused.
  const char* cases[] = {"",
                         "nonsense",
                         "host",
                         "host nonsense",
                         "host info",
                         "host info x",
                         "host info 1 2 3",
                         "host msg",
                         "host msg 99999999999",
                         "host kind",
                         "host proxy",
                         "host proxy 4x",
                         "host attach-trace --record-version",
                         "host attach-trace --attaches 0",
                         "host attach-trace --bogus",
                         "host unload-trace extra"};
  for (const char* args : cases) {
    RunResult run = Vlrtf(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find("usage:"), std::string::npos) << args;
  }
}

TEST(VlrtfHostTest, MissingModulesFailCleanly) {
  RunResult run = Vlrtf("host info 0", true);
  // The same command must work with the normal library folder first; otherwise the failure below
  // would prove nothing about the folder.
  ASSERT_EQ(run.exitCode, 0);
  std::string command = "VLRTF_LIB_DIR=/nonexistent ";
  // The variable has to precede the program name, which the Vlrtf helper cannot do because its
  // command starts with the binary's path.
  FILE* pipe = popen((command + VL_BINARY_DIR + "/bin/vlrtf host info 0 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char buffer[1024];
  std::string out;
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  // The check stops at the folder, so it does not settle which module is tried first.
  EXPECT_EQ(out.rfind("vlrtf: cannot load /nonexistent/", 0), 0u) << out;
}

}  // namespace
