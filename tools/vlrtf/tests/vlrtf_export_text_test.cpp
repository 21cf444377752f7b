// The sample reports exported to RTF and read back as text: every text of
// every page is there, pictures and rich-text elements notwithstanding.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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

class VlrtfExportText : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vlrtf-export-text-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs vlrtf (leak checking off, as for every run of the loaded module:
  // its process-lifetime tables stay behind after the unload).
  int Vlrtf(const std::string& args) const {
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(VL_BINARY_DIR) + "/bin/vlrtf " + args +
                                " >" + (dir_ / "stdout").string() + " 2>" + (dir_ / "stderr").string() +
                                " </dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Text(const fs::path& rtf) {
    const fs::path out = dir_ / (rtf.stem().string() + ".txt");
    EXPECT_EQ(Vlrtf("rtf2text " + rtf.string() + " " + out.string()), 0) << Read(dir_ / "stderr");
    return Words(Read(out));
  }

  fs::path dir_;
};

TEST_P(VlrtfExportText, HoldsEveryTextOfEveryPage) {
  const fs::path samples = fs::path(VL_SOURCE_DIR) / "samples";
  const fs::path report = samples / GetParam();
  const fs::path rtf = dir_ / "report.rtf";
  ASSERT_EQ(Vlrtf("export " + report.string() + " " + rtf.string()), 0) << Read(dir_ / "stderr");
  const std::string text = Text(rtf);

  std::vector<std::string> expected = ReportTexts(Read(report));
  ASSERT_GE(expected.size(), 4u);
  // The rich-text note, as the same reading gives it on its own.
  expected.push_back(Text(samples / "report-note.rtf"));
  ASSERT_FALSE(expected.back().empty());
  for (const std::string& piece : expected) EXPECT_NE(text.find(piece), std::string::npos) << piece << "\nin\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Samples, VlrtfExportText, ::testing::Values("report-flow.txt", "report-frames.txt"));

}  // namespace
