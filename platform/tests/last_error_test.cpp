/*
 * Checks the translation of errno values to Windows error numbers, and that each thread has its
 * own last error. Several errno values share a number, as EACCES, EPERM and EISDIR share 5, so the
 * mapping cannot be reversed.
 */
#include "platform/last_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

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
  // Starts at a value neither thread sets, so the 0 found later must have been read by the new
  // thread.
  DWORD seen = 99;
  std::thread([&] {
    seen = GetLastError();
    SetLastErrorFromErrno(ENOENT);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(seen, 0u);
  EXPECT_EQ(GetLastError(), 5u);
}

}  // namespace
}  // namespace vl
