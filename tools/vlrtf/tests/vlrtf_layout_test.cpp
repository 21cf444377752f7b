// vlrtf layout and vlrtf find, run as a user runs them, with the stand-in's
// fixed font metrics (12 points: 16 px high, 8 px a character).
#include <gtest/gtest.h>

#include <filesystem>

#include "vlrtf_runner.h"

namespace vl::test {
namespace {

class VlrtfLayout : public VlrtfRunner {};

// RTF counts \fs in half points, so \fs24 is the 12-point size that the dump shows as Arial/12.
constexpr const char* kHello = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello world\\par Second}";

TEST_F(VlrtfLayout, DumpsTheElementsOfTheRtf) {
  Write("hello.rtf", kHello);
  const RunResult run = Vlrtf("layout hello.rtf --width 200 --dump out.txt");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Each rectangle reads left, top, right, bottom: "Hello world" is 11 characters of 8 px, hence
  // 88 wide. The paragraph break is an element of its own with zero width, and its rectangle
  // already lies on the second line, 16 to 32.
  EXPECT_EQ(Read(Path("out.txt")),
            "page 1\n"
            "text 0,0,88,16 \"Hello world\" font=Arial/12/0 color=#000000 back=none\n"
            "text 0,16,0,32 \"\\n\" font=Arial/12/0 color=#000000 back=none\n"
            "text 0,16,48,32 \"Second\" font=Arial/12/0 color=#000000 back=none\n");
}

TEST_F(VlrtfLayout, InputKinds) {
  Write("hello.rtf", kHello);
  Write("para.html", "<p>Hello</p>");
  const struct {
    const char* args;
    int exitCode;
    // Null means that only the exit status is checked, while "" demands an empty standard error.
    const char* err;
  } cases[] = {
      {"layout para.html --width 200 --dump out.txt", 0, ""},
      {"layout hello.rtf --html --width 200 --dump out.txt", 0, ""},
      {"layout para.html --rtf --width 200 --dump out.txt", 0, ""},
      {"layout hello.rtf --rtf --html --width 200 --dump out.txt", 2, nullptr},
      {"find para.html --text x --word", 2, nullptr},
      {"layout hello.rtf --width 200 --base x --dump out.txt", 2, nullptr},
      {"layout hello.rtf --dump out.txt", 2, nullptr},
      {"layout hello.rtf --width 200", 2, nullptr},
      {"layout hello.rtf --width 0 --dump out.txt", 2, nullptr},
      {"layout hello.rtf --width 200 --dpi 120 --png p --dump out.txt", 0, ""},
      {"layout missing.rtf --width 200 --dump out.txt", 1, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The cases share one output name, so a file left by an earlier success would hide a failing
    // run that writes nothing, or make it look as if it had written one.
    std::filesystem::remove(Path("out.txt"));
    const RunResult run = Vlrtf(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    if (c.err != nullptr) {
      EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(std::filesystem::exists(Path("out.txt")), c.exitCode == 0);
  }
}

TEST_F(VlrtfLayout, PagesHoldTheLinesThatFit) {
  std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ";
  // The last line takes the closing brace instead of \par, so that no empty tenth line follows.
  for (int i = 1; i <= 9; ++i) rtf += "line" + std::to_string(i) + (i < 9 ? "\\par " : "}");
  Write("nine.rtf", rtf);
  const RunResult run = Vlrtf("layout nine.rtf --width 200 --page-height 48 --dump out.txt --png page");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string dump = Read(Path("out.txt"));
  // A 48 px page holds three 16 px lines, so nine lines fill exactly three pages and line7 opens
  // the third. Its top is 0 because coordinates start again on each page.
  EXPECT_NE(dump.find("page 3\ntext 0,0,40,16 \"line7\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("page 2\ntext 0,0,40,16 \"line4\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("page 4"), std::string::npos);
  for (const char* name : {"page-001.png", "page-002.png", "page-003.png"}) {
    const std::string png = Read(Path(name));
    ASSERT_GT(png.size(), 8u) << name;
    // Skips the first byte of the PNG signature, which is not ASCII, and compares the three
    // letters after it.
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  EXPECT_FALSE(std::filesystem::exists(Path("page-004.png")));
}

// \fs48 gives 24 points, so the line is 32 px high on a 16 px page. It must still be placed whole,
// with its paragraph break, and the next line moves to page 2.
TEST_F(VlrtfLayout, ATallFirstLineGetsAPageOfItsOwn) {
  Write("big.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs48 Big\\par small}");
  const RunResult run = Vlrtf("layout big.rtf --width 200 --page-height 16 --dump -");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find("page 2")),
            "page 1\ntext 0,0,48,32 \"Big\" font=Arial/24/0 color=#000000 back=none\n"
            "text 0,32,0,64 \"\\n\" font=Arial/24/0 color=#000000 back=none\n");
}

TEST_F(VlrtfLayout, FindPrintsTheRectanglesOfAHit) {
  Write("ab.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 ab ab}");
  RunResult run = Vlrtf("find ab.rtf --text b --skip 1 --width 200");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // In "ab ab" the letter b stands at indexes 1 and 4. Skipping one hit leaves index 4, which
  // spans 32 to 40 px.
  EXPECT_EQ(run.out, "32,0,40,16\n");
  run = Vlrtf("find ab.rtf --text b --skip 2");
  // A search without a hit still exits with 0; only the message on standard error tells it from a
  // hit.
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "vlrtf: no match\n");
  run = Vlrtf("find ab.rtf --text B --case");
  EXPECT_EQ(run.err, "vlrtf: no match\n");
  run = Vlrtf("find ab.rtf --text b --word");
  EXPECT_EQ(run.err, "vlrtf: no match\n");
}

}  // namespace
}  // namespace vl::test
