// `vlrtf layout` and `vlrtf find` over HTML as a user runs them: pages of
// ten paragraphs with the root box carried, the same at 192 dpi, searches,
// the usage errors of options that do not fit the input's kind, a page
// that cannot advance, and pictures of pages at another resolution.
#include <filesystem>
#include <string>

#include "vlrtf_runner.h"

namespace vl::test {
namespace {

// A document of ten one-line paragraphs is laid out, searched and painted by vlrtf, and the
// results are compared with dumps computed here. This function makes the input and TenPages the
// matching dump, so a change to the paragraphs or the style needs a change in both. Margins are
// set to zero so that lines follow each other without gaps and coordinates are plain multiples of
// the line height. The runs go through Fixed, whose font metrics the expected numbers rely on.
// Other tests cover options refused for the kind of input, a page too low for its picture, and RTF
// pages.
std::string TenHtml() {
  std::string html = "<html style=\"background:#fff\"><style>body,p{margin:0}</style>";
  for (int i = 1; i <= 10; ++i) html += "<p>p" + std::to_string(i) + "</p>";
  return html;
}

// The dump of the ten paragraphs on pages of four lines, every coordinate
// times `scale`.
std::string TenPages(int scale) {
  auto rect = [scale](int l, int t, int r, int b) {
    return std::to_string(l * scale) + "," + std::to_string(t * scale) + "," + std::to_string(r * scale) + "," +
           std::to_string(b * scale);
  };
  auto text = [&](int n, int line) {
    const int width = n < 10 ? 16 : 24;
    return "text " + rect(0, line * 16, width, line * 16 + 16) + " \"p" + std::to_string(n) +
           "\" font=Times New Roman/12/0 color=#000000 back=none\n";
  };
  // The root box is repeated on every page at the full page size, even on the last one, where only
  // two lines are used.
  const std::string box = "box " + rect(0, 0, 300, 64) +
                          " fill=#FFFFFF sides=0:none,0:none,0:none,0:none uniform=1 shape=0\n";
  std::string dump;
  // Counts on across pages and is not reset, so the three pages hold p1 to p4, p5 to p8, and p9
  // and p10.
  int n = 1;
  for (int page = 1; page <= 3; ++page) {
    dump += "page " + std::to_string(page) + "\n" + box;
    for (int line = 0; line < 4 && n <= 10; ++line) dump += text(n++, line);
  }
  return dump;
}

class VlrtfLayoutHtmlTest : public VlrtfRunner {
 protected:
  RunResult Fixed(const std::string& args) const {
    // The setting is placed before the program so that it applies to this run only. The widths of
    // 8 per character expected in these tests hold for the fixed metrics.
    return Run("VLHOST_FONT_METRICS=fixed " + std::string(VL_BINARY_DIR) + "/bin/vlrtf", args);
  }
};

TEST_F(VlrtfLayoutHtmlTest, TenParagraphsMakeThreePagesAtBothResolutions) {
  const std::string in = Write("ten.html", TenHtml());
  struct Case {
    std::string options;
    int scale;
  };
  // The second case doubles the resolution, the width and the page height together. The same
  // paragraphs therefore fall on the same pages, and each coordinate is exactly twice that of the
  // first case.
  for (const Case& c : {Case{"--width 300 --page-height 64", 1}, Case{"--dpi 192 --width 600 --page-height 128", 2}}) {
    SCOPED_TRACE(c.options);
    const RunResult run = Fixed("layout " + in + " " + c.options + " --dump d.txt");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(Read(Path("d.txt")), TenPages(c.scale));
  }
}

TEST_F(VlrtfLayoutHtmlTest, PagesArePaintedAsPictures) {
  const std::string in = Write("ten.html", TenHtml());
  const RunResult run = Fixed("layout " + in + " --width 300 --page-height 64 --dump d.txt --png p");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* name : {"p-001.png", "p-002.png", "p-003.png"}) {
    const std::string png = Read(Path(name));
    // Stops the test on an empty or truncated file before substr reads from it.
    ASSERT_GT(png.size(), 8u) << name;
    // The PNG signature has its letters in bytes 1 to 3, after one byte that is not text.
    EXPECT_EQ(png.substr(1, 3), "PNG");
  }
  // Ten lines at four to a page fill three pages, so a fourth picture would mean an extra empty
  // page.
  EXPECT_FALSE(std::filesystem::exists(Path("p-004.png")));
}

TEST_F(VlrtfLayoutHtmlTest, FindGivesTheRectanglesOfAHit) {
  const std::string in = Write("ten.html", TenHtml());
  struct Case {
    std::string options;
    std::string out;
  };
  // Matching ignores case unless asked otherwise: P with one hit skipped finds the p of the second
  // line. A hit may also run across paragraphs and then gives one rectangle per line. For 1p2p
  // these are the 1 of the first line at 8 to 16, the whole second line, and the p of the third.
  const Case cases[] = {
      {"--text p1", "0,0,16,16\n"},
      {"--text P --skip 1", "0,16,8,32\n"},
      {"--text 1p2p", "8,0,16,16\n0,16,16,32\n0,32,8,48\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const RunResult run = Fixed("find " + in + " --width 300 " + c.options);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  // With --case the capital P matches nothing. That is no failure: the exit code stays 0, standard
  // output is empty, and the notice goes to standard error.
  const RunResult none = Fixed("find " + in + " --text P1 --case");
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "vlrtf: no match\n");
}

TEST_F(VlrtfLayoutHtmlTest, OptionsThatDoNotFitTheInputAreUsageErrors) {
  const std::string rtf = Write("a.rtf", "{\\rtf1 abc}");
  const std::string html = Write("ten.html", TenHtml());
  // --base belongs to HTML input, so for RTF it must be refused before any dump is written.
  const RunResult base = Fixed("layout " + rtf + " --width 300 --base x --dump d.txt");
  EXPECT_EQ(base.exitCode, 2);
  EXPECT_FALSE(std::filesystem::exists(Path("d.txt")));
  // --word is refused in the other direction, for HTML input.
  EXPECT_EQ(Fixed("find " + html + " --text p1 --word").exitCode, 2);
  // Forced to HTML, the RTF file takes --base.
  EXPECT_EQ(Fixed("layout " + rtf + " --html --width 300 --base " + dir_.string() + " --dump d.txt").exitCode, 0);
}

TEST_F(VlrtfLayoutHtmlTest, APictureTallerThanThePageDoesNotAdvance) {
  // The length is passed explicitly because the data contains zero bytes; without it the string
  // would end at the first of them.
  Write("tall.png", std::string("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00"
                                "\x00\x00\x64\x08\x00\x00\x00\x00\x62\x47\x05\xbc\x00\x00\x00\x0d\x49\x44\x41\x54\x78"
                                "\x9c\x63\x68\x60\x18\x16\x10\x00\x89\xe5\x32\x01\x91\x39\x15\x7b\x00\x00\x00\x00\x49"
                                "\x45\x4e\x44\xae\x42\x60\x82",
                                70));
  const std::string in = Write("tall.html", "<img src=\"tall.png\">");
  // The picture is 100 high and the page only 64, so it can never fit and layout has to stop with
  // an error instead of producing pages without end.
  const RunResult run = Fixed("layout " + in + " --width 300 --page-height 64 --dump d.txt");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "vlrtf: layout does not advance at page 1\n");
  // A failed layout leaves no dump behind, not even one of the pages before the failure.
  EXPECT_FALSE(std::filesystem::exists(Path("d.txt")));
  // The picture is found through the input's folder (the body has its
  // default margin of 8 px): on one page it shows.
  const RunResult one = Fixed("layout " + in + " --width 300 --dump d.txt");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_NE(Read(Path("d.txt")).find("picture 8,0,9,100 "), std::string::npos) << Read(Path("d.txt"));
}

TEST_F(VlrtfLayoutHtmlTest, RtfPagesAtAnotherResolutionArePaintedToo) {
  const std::string in = Write("a.rtf", "{\\rtf1 {\\b bold} and plain\\par second line}");
  const RunResult run = Fixed("layout " + in + " --width 300 --dpi 192 --page-height 100 --dump d.txt --png p");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Only the signature of the first page is checked; the test shows that painting works at 192
  // dpi, not what the page looks like.
  EXPECT_EQ(Read(Path("p-001.png")).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace vl::test
