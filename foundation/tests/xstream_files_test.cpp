/*
 * Exercises the file helpers for attributes, deletion and drive types on files that the fixture
 * makes in a temporary directory. The failure cases check both halves of the contract: the plain
 * answer, and the details left in a CXError when the caller passes one. The error mode and
 * last-error value are checked too, because callers depend on a helper leaving both as they were.
 */
#include "foundation/xstream_files.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/module_descriptor.h"
#include "foundation/xerror.h"
#include "platform/file_io.h"
#include "platform/file_path.h"
#include "platform/file_system.h"
#include "platform/last_error.h"
#include "platform/tests/file_temp_dir.h"

namespace vl {
namespace {

class FileFunctionsTest : public test::FileTempDir {};

bool HasMessage(const CXError& e, uint32_t id) {
  return std::find(e.MessageIds().begin(), e.MessageIds().end(), id) != e.MessageIds().end();
}

TEST_F(FileFunctionsTest, ExistsAndAttributes) {
  Put("here.txt", "x");
  EXPECT_TRUE(FileExists(nullptr, Path("here.txt").c_str()));
  EXPECT_FALSE(FileExists(nullptr, Path("gone.txt").c_str()));
  DWORD attributes = 0;
  // Starts at 99 so that the 0 expected below proves the call wrote it on success.
  DWORD system = 99;
  EXPECT_TRUE(GetFileAttributesQuiet(nullptr, Path("here.txt").c_str(), &attributes, &system));
  EXPECT_EQ(attributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(system, 0u);

  CXError error(gModuleDescriptor);
  EXPECT_FALSE(GetFileAttributesQuiet(&error, Path("gone.txt").c_str(), &attributes, &system));
  EXPECT_EQ(system, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(error.Level(), CXError::kLevelSevere);
  EXPECT_TRUE(HasMessage(error, kMsgFileAttributesFailed));
  EXPECT_EQ(error.SystemCode(), ERROR_FILE_NOT_FOUND);
  ASSERT_NE(error.FindInfo(1), nullptr);
  EXPECT_EQ(std::u16string(error.FindInfo(1)->value.text), Path("gone.txt"));
  EXPECT_EQ(test::NarrowOf(error.ModuleFileName()), "vl200rtf.dll");
}

TEST_F(FileFunctionsTest, CallersErrorModeAndLastErrorStay) {
  // The error mode outlives the test, so the old one is kept and put back at the end.
  const UINT mode = SetErrorMode(0);
  // 777 is a marker unlike the code a missing file gives, so a leaked failure would show.
  SetLastError(777);
  FileExists(nullptr, Path("gone.txt").c_str());
  EXPECT_EQ(GetLastError(), 777u);
  DeleteFileReported(nullptr, Path("gone.txt").c_str());
  EXPECT_EQ(GetLastError(), 777u);
  EXPECT_EQ(GetDriveTypeOfRoot(u"C:"), DRIVE_FIXED);
  EXPECT_EQ(GetLastError(), 777u);
  EXPECT_EQ(GetErrorMode(), 0u);
  SetErrorMode(mode);
}

TEST_F(FileFunctionsTest, DeleteReportsFailures) {
  Put("del.txt", "x");
  CXError error(gModuleDescriptor);
  error.SetLevel(CXError::kLevelError);  // an earlier failure is cleared first
  EXPECT_TRUE(DeleteFileReported(&error, Path("del.txt").c_str()));
  EXPECT_FALSE(Exists("del.txt"));
  EXPECT_EQ(error.Level(), CXError::kLevelNoError);
  EXPECT_FALSE(DeleteFileReported(&error, Path("del.txt").c_str()));
  EXPECT_TRUE(HasMessage(error, kMsgFileDeleteFailed));
  EXPECT_EQ(error.SystemCode(), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(DeleteFileReported(nullptr, Path("del.txt").c_str()));
}

TEST_F(FileFunctionsTest, DriveTypeOfRootTrimsAndCompletes) {
  EXPECT_EQ(GetDriveTypeOfRoot(u"C:\\"), DRIVE_FIXED);
  // Trailing blanks and tabs go before the root is completed, while a path below the root, as in
  // the next check, is no root at all.
  EXPECT_EQ(GetDriveTypeOfRoot(u"C:  \t"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveTypeOfRoot(u"C:\\dir"), DRIVE_NO_ROOT_DIR);
  EXPECT_EQ(GetDriveTypeOfRoot(u"M:"), DRIVE_NO_ROOT_DIR);
  ASSERT_TRUE(SetDriveMapping(u'M', "/tmp", DRIVE_CDROM));
  EXPECT_EQ(GetDriveTypeOfRoot(u"M:"), DRIVE_CDROM);
  // "C:" and 398 blanks: far longer than MAX_PATH, yet trimming still finds the drive.
  std::u16string longText(400, u' ');
  longText.replace(0, 2, u"C:");
  EXPECT_EQ(GetDriveTypeOfRoot(longText.c_str()), DRIVE_FIXED);
}

}  // namespace
}  // namespace vl
