/*
 * Checks the two steps that lead from a Windows-style path to a file: making a path full and
 * translating it through a table of drive letters into a native path. The first keeps the slash
 * style of its input, so POSIX paths stay POSIX and backslashed ones gain a drive. The drive table
 * is shared between calls, so changes to it reach later translations until it is reset, which the
 * fixture does after each test.
 */
#include "platform/file_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/last_error.h"
#include "platform/tests/file_temp_dir.h"

namespace vl {
namespace {

std::u16string Backslashed(const std::string& s) {
  std::u16string w = test::WideOf(s);
  for (auto& c : w) {
    if (c == u'/') c = u'\\';
  }
  return w;
}

// A result of 600 or more is the room needed, not a length, and the buffer then holds no path to
// return.
std::u16string FullPath(const char16_t* path) {
  char16_t buffer[600];
  const DWORD n = GetFullPathNameW(path, 600, buffer, nullptr);
  if (n == 0 || n >= 600) return u"<failed>";
  return std::u16string(buffer, n);
}

// Runs in a directory of its own under /tmp, so that relative paths are known.
class FilePathTest : public test::FileTempDir {};

// The separators decide the form: "nope.bin" is joined to the POSIX working directory, while
// "sub\f.rtf" gets the same directory written with C: and backslashes. Going above a root stays at
// the root, and a trailing separator is kept.
TEST_F(FilePathTest, FullPathsKeepTheFormTheyWereGivenIn) {
  const std::u16string cwd = test::WideOf(dir_);
  const std::u16string cwdWindows = u"C:" + Backslashed(dir_);
  const struct {
    const char16_t* in;
    std::u16string out;
  } cases[] = {
      {u"C:\\a\\..\\b\\.\\c", u"C:\\b\\c"},
      {u"c:/x//y/", u"C:\\x\\y\\"},
      {u"C:\\..\\..", u"C:\\"},
      {u"/tmp/x/../y", u"/tmp/y"},
      {u"nope.bin", cwd + u"/nope.bin"},
      {u"./sub/../f.rtf", cwd + u"/f.rtf"},
      {u"sub\\f.rtf", cwdWindows + u"\\sub\\f.rtf"},
      {u"\\x\\y", u"C:\\x\\y"},
      {u"C:f.rtf", cwdWindows + u"\\f.rtf"},
      {u"\\\\server\\share\\a\\..\\b", u"\\\\server\\share\\b"},
      {u"\\\\?\\C:\\long\\name", u"C:\\long\\name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FullPath(c.in), c.out) << std::string(c.in, c.in + std::char_traits<char16_t>::length(c.in));
  }
}

TEST_F(FilePathTest, FullPathAnswersTheRoomItNeeds) {
  char16_t small[4] = {u'#', u'#', u'#', u'#'};
  // The path has 10 characters. When it does not fit, the answer is 11, counting the terminator,
  // and the buffer is left alone; when it fits, the answer is 10, without it.
  EXPECT_EQ(GetFullPathNameW(u"C:\\abc\\def", 4, small, nullptr), 11u);
  EXPECT_EQ(small[0], u'#');
  char16_t buffer[11];
  char16_t* filePart = nullptr;
  EXPECT_EQ(GetFullPathNameW(u"C:\\abc\\def", 11, buffer, &filePart), 10u);
  EXPECT_EQ(std::u16string(buffer), u"C:\\abc\\def");
  ASSERT_NE(filePart, nullptr);
  EXPECT_EQ(std::u16string(filePart), u"def");
  // A path ending in a separator has no file part, so the pointer left over from the previous call
  // must be set back to null.
  EXPECT_EQ(GetFullPathNameW(u"C:\\abc\\", 11, buffer, &filePart), 7u);
  EXPECT_EQ(filePart, nullptr);
  SetLastError(0);
  EXPECT_EQ(GetFullPathNameW(u"", 11, buffer, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST_F(FilePathTest, NativePathsGoThroughTheDriveTable) {
  // The root is given with a trailing slash, yet the results below contain a single one. The
  // working directory now lies under both C: and D:, and the closer root D: is taken for relative
  // paths.
  ASSERT_TRUE(SetDriveMapping(u'd', (dir_ + "/").c_str(), DRIVE_REMOVABLE));
  const struct {
    const char16_t* in;
    std::string native;  // empty: fails
    DWORD error;
  } cases[] = {
      {u"C:\\tmp\\a.rtf", "/tmp/a.rtf", 0},
      {u"/var/x:y", "/var/x:y", 0},  // POSIX names may hold a colon
      {u"D:\\f.rtf", dir_ + "/f.rtf", 0},
      {u"d:sub/f", dir_ + "/sub/f", 0},  // the working directory is on D: now
      {u"\\top", dir_ + "/top", 0},      // and D: is the current drive
      {u"E:\\f", "", ERROR_PATH_NOT_FOUND},
      {u"\\\\server\\share\\f", "", ERROR_BAD_NETPATH},
      {u"C:\\a|b", "", ERROR_INVALID_NAME},
      {u"C:\\a\\b?", "", ERROR_INVALID_NAME},
      {u"", "", ERROR_PATH_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in, c.in + std::char_traits<char16_t>::length(c.in)));
    std::string native;
    SetLastError(0);
    const bool ok = NativePathOf(c.in, native);
    if (c.native.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(GetLastError(), c.error);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(native, c.native);
    }
  }
  // A lone unpaired surrogate has no native name.
  const char16_t bad[] = {u'/', u't', 0xD800, 0};
  std::string native;
  EXPECT_FALSE(NativePathOf(bad, native));
}

TEST_F(FilePathTest, DriveTypesAndLogicalDrives) {
  EXPECT_EQ(GetDriveTypeW(u"C:\\"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeW(u"c:"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeW(u"C:\\dir"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeW(u"Q:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeW(nullptr), DRIVE_FIXED);
  ASSERT_TRUE(SetDriveMapping(u'R', "/tmp", DRIVE_REMOTE));
  EXPECT_FALSE(SetDriveMapping(u'1', "/tmp"));
  EXPECT_FALSE(SetDriveMapping(u'S', "relative"));
  EXPECT_EQ(GetDriveTypeW(u"R:/"), DRIVE_REMOTE);

  char16_t buffer[16];
  // Two drives take four characters each with their terminators, plus one final terminator: 9 are
  // needed, and a successful call answers 8.
  EXPECT_EQ(GetLogicalDriveStringsW(3, buffer), 9u);
  ASSERT_EQ(GetLogicalDriveStringsW(16, buffer), 8u);
  EXPECT_EQ(std::u16string(buffer, 9), std::u16string(u"C:\\\0R:\\\0\0", 9));
  std::string root;
  EXPECT_TRUE(GetDriveRoot(u'r', root));
  EXPECT_EQ(root, "/tmp");
  // A null root removes the drive, even C:, until the reset restores the default table.
  ASSERT_TRUE(SetDriveMapping(u'C', nullptr));
  EXPECT_EQ(GetDriveTypeW(u"C:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_FALSE(GetDriveRoot(u'C', root));
  ResetDriveMappings();
  EXPECT_EQ(GetDriveTypeW(u"R:\\"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeW(u"C:\\"), DRIVE_FIXED);
}

}  // namespace
}  // namespace vl
