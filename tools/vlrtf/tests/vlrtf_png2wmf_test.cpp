// vlrtf png2wmf, run as a user runs it: PNG pictures of an RTF file
// rewritten as metafiles through the loaded component, files and standard
// streams, unreadable inputs and usage errors, OUT kept on failure.
#include <gtest/gtest.h>

#include <string>

#include "vlrtf_runner.h"

namespace vl::test {
namespace {

class VlrtfPng2Wmf : public VlrtfRunner {};

// A 2 x 1 red PNG picture and the metafile lines that replace its data.
constexpr const char* kPicture =
    "{\\rtf1{\\pict\\pngblip\\picwgoal30\\pichgoal15 "
    "89504e470d0a1a0a0000000d49484452000000020000000108020000007b40e8dd0000000d4944415478da63f8cf"
    "c000440008fe01ff19c06be70000000049454e44ae426082}}";
constexpr const char* kConverted =
    "{\\rtf1{\\pict\\wmetafile8\\picwgoal30\\pichgoal15 0100090000033C0000000000260000000000\r\n"
    "050000000B0200000000\r\n"
    "050000000C0201000200\r\n"
    "26000000430F2000CC00000001000200000000000100020000000000\r\n"
    "280000000200000001000000010018000000000008000000C40E0000C40E00000000000000000000\r\n"
    "0000FF0000FF0000\r\n"
    "030000000000\r\n"
    "}}";

TEST_F(VlrtfPng2Wmf, RewritesThePngPicturesOfAFileOrOfStandardInput) {
  Write("in.rtf", kPicture);
  RunResult run = Vlrtf("png2wmf in.rtf out.rtf");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Read(Path("out.rtf")), kConverted);

  const std::string input = kPicture;
  run = Vlrtf("png2wmf - -", &input);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kConverted);

  // Without pictures the text comes back byte for byte, an empty one too.
  const std::string plain = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello \\\\pngblip\\par}\r\n";
  run = Vlrtf("png2wmf - -", &plain);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, plain);
  Write("empty.rtf", "");
  run = Vlrtf("png2wmf empty.rtf empty-out.rtf");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Read(Path("empty-out.rtf")), "");
}

TEST_F(VlrtfPng2Wmf, FailuresAndUsageErrorsLeaveOutAsItWas) {
  Write("in.rtf", kPicture);
  Write("out.rtf", "old");
  Write("zero.rtf", std::string("{\\rtf1 a\0b}", 11));
  const struct {
    const char* args;
    int exitCode;
    const char* err;  // the first line of standard error
  } cases[] = {
      {"png2wmf missing.rtf out.rtf", 1, "vlrtf: cannot read missing.rtf: No such file or directory"},
      {"png2wmf . out.rtf", 1, "vlrtf: cannot read .: Is a directory"},
      {"png2wmf zero.rtf out.rtf", 1, "vlrtf: zero.rtf holds a zero byte: not an RTF text"},
      {"png2wmf in.rtf no-such-dir/out.rtf", 1, "vlrtf: cannot write no-such-dir/out.rtf"},
      {"png2wmf in.rtf", 2, "vlrtf: png2wmf needs IN and OUT"},
      {"png2wmf", 2, "vlrtf: png2wmf needs IN and OUT"},
      {"png2wmf in.rtf out.rtf more.rtf", 2, "vlrtf: too many arguments"},
      {"png2wmf --fast in.rtf out.rtf", 2, "vlrtf: too many arguments"},
      {"png2wmf --fast out.rtf", 2, "vlrtf: unknown option --fast"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult run = Vlrtf(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')).substr(0, std::string(c.err).size()), c.err) << run.err;
    if (c.exitCode == 2) {
      EXPECT_NE(run.err.find("usage: vlrtf png2wmf IN.rtf OUT.rtf"), std::string::npos);
    }
    EXPECT_EQ(Read(Path("out.rtf")), "old");
  }
  const RunResult help = Vlrtf("png2wmf --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("\\wmetafile8"), std::string::npos);
}

}  // namespace
}  // namespace vl::test
