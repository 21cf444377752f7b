// `vlrtf export`, run as a user runs it: the component loaded through the
// system loader, the driver from pQueryProxy(0).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "testsupport/metafile_reader.h"
#include "testsupport/output_kinds.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(VL_SOURCE_DIR) + "/samples";

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output, then standard error
};

// The arguments go to the shell unquoted, so a path with a space in it would split in two.
// exitCode stays -1 when the pipe cannot be opened or the command is ended by a signal, so neither
// can pass for an exit code a test expects.
RunResult Vlrtf(const std::string& args) {
  const std::string command = std::string(VL_BINARY_DIR) + "/bin/vlrtf " + args + " 2>&1";
  RunResult run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The picture's width in pixels, from its metafile's window extent.
int PictureWidth(const std::string& rtf) {
  // Only the first picture is looked at. The count must fill exactly ten characters: 4 for "\bin",
  // 10 for the digits and 1 for the delimiter put the data at bin + 15, however short the number
  // itself is.
  const size_t bin = rtf.find("\\bin");
  if (bin == std::string::npos) return -1;
  const size_t count = std::stoul(rtf.substr(bin + 4, 10));
  const auto* bytes = reinterpret_cast<const uint8_t*>(rtf.data() + bin + 15);
  Metafile metafile;
  std::string error;
  if (!ReadMetafile(bytes, count, &metafile, &error) || metafile.records.size() < 2) return -1;
  const auto& extent = metafile.records[1].parameters;
  // The window extent stores its height first, so the width is the second 16-bit word, low byte
  // first: 453 is stored as 0xC5 0x01, and 197 + 256 gives it back.
  return extent[2] | extent[3] << 8;
}

// Each test works in a folder named after the process id, so test processes running side by side
// stay apart. Tests within one process share the name, and the removal in TearDown is what lets
// the next one start from an empty folder, as the file counts require.
class VlrtfExport : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vlrtf_export_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  size_t FilesInDir() const { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }
  fs::path dir;
};

TEST_F(VlrtfExport, ExportsTheSamples) {
  const fs::path flow = dir / "flow.rtf";
  RunResult run = Vlrtf("export " + kSamples + "/report-flow.txt " + flow.string());
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string rtf = Read(flow);
  // A search from the end limited to position 0 can match only at the start, so this checks the
  // prefix.
  EXPECT_EQ(rtf.rfind("{\\rtf{\\fonttbl", 0), 0u);
  EXPECT_EQ(rtf.back(), '}');
  EXPECT_EQ(rtf.find("\\viewkind1"), std::string::npos);
  EXPECT_NE(rtf.find("Quarterly report"), std::string::npos);
  EXPECT_EQ(PictureWidth(rtf), 181);  // 48000 micrometres at 96 dpi
  EXPECT_EQ(FilesInDir(), 1u);        // no temporary file is left

  const fs::path frames = dir / "frames.rtf";
  run = Vlrtf("export " + kSamples + "/report-frames.txt " + frames.string() + " --frames --rtl --dpi 192");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string framed = Read(frames);
  EXPECT_NE(framed.find("\\viewkind1\\landscape "), std::string::npos);
  EXPECT_NE(framed.find("\\pard\\plain\\rtlpar\\posx"), std::string::npos);
  // 60000 / 25400 x 192 is 453.54, so the expected width drops the fraction instead of rounding
  // it.
  EXPECT_EQ(PictureWidth(framed), 453);  // 60000 micrometres at 192 dpi

  run = Vlrtf("export " + kSamples + "/report-flow.txt -");
  ASSERT_EQ(run.exitCode, 0);
  // Both streams land in out, so equality also shows that nothing was printed to standard error.
  EXPECT_EQ(run.out, rtf);
}

TEST_F(VlrtfExport, FailuresExitWithOneAndLeaveNoFile) {
  // No folder to make the file in.
  const std::string missing = (dir / "missing/out.rtf").string();
  RunResult run = Vlrtf("export " + kSamples + "/report-flow.txt " + missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "vlrtf: cannot write " + missing + ": No such file or directory\n");
  EXPECT_EQ(FilesInDir(), 0u);

  // A report that cannot be read names its line; an output already there
  // stays as it was.
  const fs::path report = dir / "bad.txt";
  std::ofstream(report) << "text 0 0 1 1 \"fine\"\nblob 1 2 3 4\n";
  const fs::path out = dir / "out.rtf";
  std::ofstream(out) << "old";
  run = Vlrtf("export " + report.string() + " " + out.string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("line 2: unknown statement \"blob\""), std::string::npos) << run.out;
  EXPECT_EQ(Read(out), "old");
  // The two entries are the report and the old output.
  EXPECT_EQ(FilesInDir(), 2u);
}

TEST_F(VlrtfExport, OutputsAreWrittenNotReplaced) {
  const std::string report = kSamples + "/report-flow.txt";
  RunResult run = Vlrtf("export " + report + " -");
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::string rtf = run.out;

  // A 0600 file keeps its mode; a symlink stays and its target is written.
  const fs::path secret = dir / "secret.rtf";
  std::ofstream(secret) << "old";
  // Set explicitly, since the mode the stream creates the file with depends on the umask.
  ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
  run = Vlrtf("export " + report + " " + secret.string());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Read(secret), rtf);
  EXPECT_EQ(ModeOf(secret.string()), 0600);
  const fs::path real = dir / "real.rtf";
  std::ofstream(real) << "old";
  // A relative target is resolved from the link's own folder, so this points at real.rtf beside
  // it.
  fs::create_symlink("real.rtf", dir / "link.rtf");
  run = Vlrtf("export " + report + " " + (dir / "link.rtf").string());
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(IsSymlink((dir / "link.rtf").string()));
  EXPECT_EQ(Read(real), rtf);
  EXPECT_EQ(FilesInDir(), 3u);  // no temporary is left

  // A FIFO is written directly (the pictures' lengths are settled first).
  const fs::path fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    // The reader is set up before the export starts, because opening a FIFO for writing normally
    // blocks until something has it open for reading.
    FifoReader reader(fifo.string());
    run = Vlrtf("export " + report + " " + fifo.string());
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(reader.Finish(), rtf);
  }
  EXPECT_TRUE(IsFifo(fifo.string()));
}

TEST_F(VlrtfExport, AFullDeviceFailsTheExportAndStaysADevice) {
  const std::string full = (dir / "full").string();
  std::string why;
  // Where the device cannot be made, the test is skipped with the reason instead of failing.
  if (!MakeFullDevice(full, &why)) GTEST_SKIP() << why;
  RunResult run = Vlrtf("export " + kSamples + "/report-flow.txt " + full);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "vlrtf: cannot write " + full + ": No space left on device\n");
  EXPECT_TRUE(IsCharacterDevice(full));
  // The one entry is the device node itself, so a leftover temporary would show here.
  EXPECT_EQ(FilesInDir(), 1u);
}

TEST_F(VlrtfExport, UsageErrorsExitWithTwo) {
  // The cases cover missing and surplus operands, bad --dpi values, an unknown option and a code
  // page that is refused. A failed export exits with 1, so a 2 tells a rejected command line from
  // a report that could not be converted.
  for (const char* args : {"export", "export one", "export a b c", "export a b --dpi 0", "export a b --dpi x",
                           "export a b --shiny", "export a b --codepage 12345"}) {
    RunResult run = Vlrtf(args);
    EXPECT_EQ(run.exitCode, 2) << args << ": " << run.out;
  }
  RunResult help = Vlrtf("export --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: vlrtf export REPORT OUT.rtf"), std::string::npos);
}

}  // namespace
}  // namespace vl::test
