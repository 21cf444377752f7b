// A directory of its own under /tmp for each file test, made the
// working directory while the test runs and removed afterwards; helpers to
// write and read its files directly.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_path.h"

namespace vl::test {

inline std::u16string WideOf(const std::string& s) {
  std::u16string w;
  for (unsigned char c : s) w += static_cast<char16_t>(c);
  return w;
}

inline std::string NarrowOf(const char16_t* s) {
  std::string n;
  for (; s && *s; ++s) n += static_cast<char>(*s);
  return n;
}

class FileTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vlfileXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    oldDir_ = old;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    ResetDriveMappings();
    EXPECT_EQ(chdir(oldDir_.c_str()), 0);
    const std::string cmd = "rm -rf '" + dir_ + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }
  std::string Native(const std::string& name) const { return dir_ + "/" + name; }
  std::u16string Path(const std::string& name) const { return WideOf(Native(name)); }
  void Put(const std::string& name, const std::string& content) const {
    std::ofstream(Native(name), std::ios::binary) << content;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Native(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& name) const { return ::access(Native(name).c_str(), F_OK) == 0; }

  std::string dir_;
  std::string oldDir_;
};

}  // namespace vl::test
