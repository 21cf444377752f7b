// Runs a vlrtf program as a user runs it, in a folder of its own, and
// captures its exit status, standard output and standard error.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vl::test {

struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

class VlrtfRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vlrtf-run-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs `program args` in `cwd` (the test's folder when empty), with
  // `input` on standard input (nothing when null). The leak checker is off
  // for the program: the code-page tables the component keeps for the life
  // of the process are unreachable once the module is unloaded; the
  // in-process tests check for leaks.
  RunResult Run(const std::string& program, const std::string& args, const std::string* input = nullptr,
                const std::string& cwd = "") const {
    const std::string out = Path(".stdout"), err = Path(".stderr"), in = Path(".stdin");
    if (input) Write(".stdin", *input);
    const std::string command = "cd '" + (cwd.empty() ? dir_.string() : cwd) + "' && ASAN_OPTIONS=detect_leaks=0 " +
                                program + " " + args + " >" + out + " 2>" + err + " <" +
                                (input ? in : std::string("/dev/null"));
    RunResult run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = Read(out);
    run.err = Read(err);
    return run;
  }

  RunResult Vlrtf(const std::string& args, const std::string* input = nullptr, const std::string& cwd = "") const {
    return Run(std::string(VL_BINARY_DIR) + "/bin/vlrtf", args, input, cwd);
  }

  std::filesystem::path dir_;
};

}  // namespace vl::test
