// The sample reports exported to RTF and read back as text: every text of
// every page is there, pictures and rich-text elements notwithstanding.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "vlrtf_runner.h"

namespace {

namespace fs = std::filesystem;

// Blanks, tabs, line ends and non-breaking spaces (UTF-8) all read as one
// blank: the text keeps its words, the layout of the page is not compared.
std::string Words(const std::string& text) {
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    bool isBlank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0) {
      isBlank = true;
      ++i;
    }
    if (isBlank) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(c);
  }
  return out;
}

// The texts of the text elements of a report file (the last quoted value of
// each "text" line, with its escapes read), page by page.
std::vector<std::string> ReportTexts(const std::string& report) {
  std::vector<std::string> texts;
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("text ", 0) != 0) continue;
    const size_t close = line.rfind('"');
    const size_t open = close == std::string::npos ? close : line.rfind('"', close - 1);
    if (open == std::string::npos) continue;
    std::string text;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) {
        const char e = line[++i];
        text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        text += line[i];
      }
    }
    texts.push_back(Words(text));
  }
  return texts;
}

class VlrtfExportText : public vl::test::VlrtfRunner, public ::testing::WithParamInterface<const char*> {
 protected:
  // The words of the text that rtf2text reads from the RTF file.
  std::string Text(const fs::path& rtf) {
    const std::string out = Path(rtf.stem().string() + ".txt");
    const vl::test::RunResult run = Vlrtf("rtf2text " + rtf.string() + " " + out);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Words(Read(out));
  }
};

TEST_P(VlrtfExportText, HoldsEveryTextOfEveryPage) {
  const fs::path samples = fs::path(VL_SOURCE_DIR) / "samples";
  const fs::path report = samples / GetParam();
  const fs::path rtf = Path("report.rtf");
  const vl::test::RunResult run = Vlrtf("export " + report.string() + " " + rtf.string());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string text = Text(rtf);

  std::vector<std::string> expected = ReportTexts(Read(report.string()));
  ASSERT_GE(expected.size(), 4u);
  // The rich-text note, as the same reading gives it on its own.
  expected.push_back(Text(samples / "report-note.rtf"));
  ASSERT_FALSE(expected.back().empty());
  for (const std::string& piece : expected) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\nin\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Samples, VlrtfExportText, ::testing::Values("report-flow.txt", "report-frames.txt"));

}  // namespace
