#include "platform/last_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/system_messages.h"

namespace vl {
namespace {

TEST(LastError, MapsErrnoToWindowsNumbers) {
  const struct {
    int err;
    DWORD code;
  } cases[] = {
      {0, 0},          {ENOENT, 2},   {ENOTDIR, 3},   {EMFILE, 4},        {EACCES, 5},  {EPERM, 5},
      {EISDIR, 5},     {EBADF, 6},    {ENOMEM, 8},    {EROFS, 19},        {EAGAIN, 33}, {EEXIST, 183},
      {EINVAL, 87},    {ENOSPC, 112}, {EPIPE, 109},   {ENAMETOOLONG, 206}, {ENOTEMPTY, 145},
      {EBUSY, 32},     {EXDEV, 17},   {EIO, 1117},    {EFBIG, 223},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorFromErrno(c.err), c.code) << c.err;
  EXPECT_EQ(ErrorFromErrno(12345), ERROR_GEN_FAILURE);
}

TEST(LastErrorThread, IsKeptPerThread) {
  SetLastError(5);
  DWORD seen = 99;
  std::thread([&] {
    seen = GetLastError();
    SetLastErrorFromErrno(ENOENT);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(GetLastError(), 5u);
}

TEST(SystemMessages, TextsOfTheReportedNumbers) {
  EXPECT_EQ(std::u16string(SystemMessageText(2)), u"The system cannot find the file specified.");
  EXPECT_EQ(std::u16string(SystemMessageText(5)), u"Access is denied.");
  EXPECT_EQ(std::u16string(SystemMessageText(183)), u"Cannot create a file when that file already exists.");
  EXPECT_EQ(SystemMessageText(424242), nullptr);
  std::u16string out = u"unchanged";
  EXPECT_FALSE(FormatSystemMessage(424242, out));
  EXPECT_EQ(out, u"unchanged");
  EXPECT_TRUE(FormatSystemMessage(87, out));
  EXPECT_EQ(out, u"The parameter is incorrect.\r\n");
  // Every number that errno maps to has a text.
  for (int err = 1; err < 134; ++err) EXPECT_NE(SystemMessageText(ErrorFromErrno(err)), nullptr) << err;
}

}  // namespace
}  // namespace vl
