// The installed tree: `cmake --install` into a fresh prefix gives a vlrtf
// that converts with the libraries installed beside it, also after the
// whole tree has been moved elsewhere.
#include <string>

#include "vlrtf_runner.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

using VlrtfInstallTest = VlrtfRunner;

TEST_F(VlrtfInstallTest, InstalledTreeWorksWhereverItIs) {
  const std::string prefix = Path("prefix");
  const RunResult install =
      Run(VL_CMAKE_COMMAND, std::string("--install '") + VL_BINARY_DIR + "' --prefix '" + prefix + "'");
  ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

  // What is installed, whatever the library folder is called on this system.
  ASSERT_TRUE(fs::exists(prefix + "/bin/vlrtf"));
  std::string lib;
  for (const auto& entry : fs::recursive_directory_iterator(prefix))
    if (entry.path().filename() == "libvl200rtf.so") lib = entry.path().parent_path().string();
  ASSERT_FALSE(lib.empty());
  for (const char* module : {"libhoststub.so", "libhoststub_noentry.so"})
    EXPECT_TRUE(fs::exists(lib + "/" + module)) << module;
  for (const char* header : {"include/vl200rtf/hostabi/host_entry.h", "include/vl200rtf/hostabi/export_driver.h",
                             "include/vl200rtf/platform/win_types.h"})
    EXPECT_TRUE(fs::exists(prefix + "/" + header)) << header;

  // Moved as a whole, with no hint of where its libraries are.
  const std::string moved = Path("elsewhere/tree");
  fs::create_directories(Path("elsewhere"));
  fs::rename(prefix, moved);
  const std::string in = Write("notes.txt", "one  two\n");
  const std::string vlrtf = "env -u VLRTF_LIB_DIR '" + moved + "/bin/vlrtf'";
  RunResult run = Run(vlrtf, "text2html " + in + " -");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "one&nbsp; two<br />");
  run = Run(vlrtf, "--version");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("(" + moved + "/"), std::string::npos) << run.out;
  run = Run(vlrtf, "host attach-trace");
  EXPECT_EQ(run.exitCode, 0) << run.err;
}

}  // namespace
}  // namespace vl::test
