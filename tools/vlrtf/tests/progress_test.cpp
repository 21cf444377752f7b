// The progress line of a long job: shown on a terminal once the job has run
// for the delay, with the time taken at the end; never on anything else.
#include "tools/vlrtf/progress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

namespace vl::vlrtf {
namespace {

using namespace std::chrono_literals;

// A pseudo-terminal: the program's side and the side that reads what it wrote.
class Terminal {
 public:
  Terminal() {
    reader_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (reader_ < 0 || ::grantpt(reader_) != 0 || ::unlockpt(reader_) != 0) return;
    const char* name = ::ptsname(reader_);
    if (name) writer_ = ::open(name, O_RDWR | O_NOCTTY);
  }
  ~Terminal() {
    if (writer_ >= 0) ::close(writer_);
    if (reader_ >= 0) ::close(reader_);
  }
  bool Ok() const { return writer_ >= 0; }
  int Fd() const { return writer_; }

  // Everything written so far.
  std::string Drain() const {
    std::string text;
    char buffer[256];
    pollfd p{reader_, POLLIN, 0};
    while (::poll(&p, 1, 50) == 1 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(reader_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

 private:
  int reader_ = -1;
  int writer_ = -1;
};

TEST(ProgressTest, ALongJobOnATerminalShowsItselfAndItsTime) {
  Terminal terminal;
  ASSERT_TRUE(terminal.Ok());
  {
    Progress progress("converting big.rtf (" + SizeText(48'000'000) + ")", 20ms, terminal.Fd());
    std::this_thread::sleep_for(300ms);
  }
  const std::string shown = terminal.Drain();
  EXPECT_TRUE(std::regex_match(shown, std::regex("vlrtf: converting big\\.rtf \\(48 MB\\)\\.\\.\\. [0-9]+\\.[0-9] s\r?\n")))
      << shown;
}

TEST(ProgressTest, AShortJobOrAnotherOutputShowsNothing) {
  Terminal terminal;
  ASSERT_TRUE(terminal.Ok());
  {
    Progress progress("converting small.rtf", 10s, terminal.Fd());
  }
  EXPECT_EQ(terminal.Drain(), "");

  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  {
    Progress progress("converting big.rtf", 0ms, pipeFds[1]);
    std::this_thread::sleep_for(50ms);
  }
  ::close(pipeFds[1]);
  char c;
  EXPECT_EQ(::read(pipeFds[0], &c, 1), 0);
  ::close(pipeFds[0]);
}

TEST(ProgressTest, SizesInTheUnitsAPersonReads) {
  const std::pair<size_t, const char*> cases[] = {
      {12, "12 bytes"}, {4'096, "4 KB"}, {1'500'000, "1.5 MB"}, {48'200'000, "48 MB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

}  // namespace
}  // namespace vl::vlrtf
