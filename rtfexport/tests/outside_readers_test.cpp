// Exported reports as other programs read them: unrtf for the text in
// reading order, LibreOffice (converting to PDF) with pdftotext for the
// texts of each page. Each check is skipped when its reader is not
// installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "export_driver_harness.h"
#include "hoststub/report/report_feeder.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

const std::string kSamples = std::string(VL_SOURCE_DIR) + "/samples";

// Two pages: a heading, a row of two table cells and a rich-text block;
// then a heading, a text and a picture. The picture comes last in reading
// order: unrtf takes a "\bin" count for twice as many bytes as it names and
// loses the text behind a binary picture.
constexpr char kReport[] =
    "format code=9 top=15000 bottom=15000 left=20000 right=20000\n"
    "text 0 0 170000 9000 font=Arial size=18 bold \"Quarterly report\"\n"
    "rect 0 15000 85000 7000 bg=EEEEEE border=000000\n"
    "text 2000 16000 60000 5000 font=Arial size=11 cell \"North region\"\n"
    "rect 85000 15000 85000 7000 bg=EEEEEE border=000000\n"
    "text 87000 16000 60000 5000 font=Arial size=11 cell \"South region\"\n"
    "rtf 0 30000 170000 20000 report-note.rtf\n"
    "endpage\n"
    "text 0 0 170000 9000 font=Arial size=16 bold \"Second page\"\n"
    "text 0 12000 170000 5000 font=Arial size=11 \"Closing words\"\n"
    "picture 0 30000 48000 32000 report-logo.png\n"
    "endpage\n";

const std::vector<std::string> kFirstPage = {"Quarterly report", "North region", "South region",
                                             "A note in rich text: bold, italic and red words."};
const std::vector<std::string> kSecondPage = {"Second page", "Closing words"};

bool Installed(const char* program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The standard output of a shell command; false when it fails.
bool RunShell(const std::string& command, std::string* out) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return false;
  char buffer[4096];
  size_t n = 0;
  out->clear();
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out->append(buffer, n);
  return ::pclose(pipe) == 0;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// True when every word of the phrases is among the page's words.
::testing::AssertionResult PageHolds(const std::string& page, const std::vector<std::string>& phrases) {
  const std::vector<std::string> words = Words(page);
  for (const std::string& phrase : phrases)
    for (const std::string& w : Words(phrase))
      if (std::find(words.begin(), words.end(), w) == words.end())
        return ::testing::AssertionFailure() << "\"" << w << "\" is not on the page:\n" << page;
  return ::testing::AssertionSuccess();
}

class OutsideReaders : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("outside_readers_" + std::to_string(::getpid()) + (GetParam() ? "_frames" : "_flow"));
    fs::create_directories(m_dir);
    hoststub::Report report;
    std::string error;
    ASSERT_TRUE(hoststub::ParseReport(kReport, kSamples, &report, &error)) << error;
    MemoryDriver d;
    const auto result = hoststub::FeedReport(d.driver, report, u"memory.rtf", hoststub::FeedOptions{GetParam(), false});
    ASSERT_TRUE(result.ok) << result.failedCall;
    std::ofstream(m_dir / "report.rtf", std::ios::binary) << d.Bytes();
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Dir() const { return m_dir.string(); }

 private:
  fs::path m_dir;
};

TEST_P(OutsideReaders, UnrtfReadsTheTextsInReadingOrder) {
  if (!Installed("unrtf")) GTEST_SKIP() << "unrtf is not installed (scripts/install-deps installs it)";
  std::string text;
  // unrtf writes the pictures it finds into the current folder.
  ASSERT_TRUE(RunShell("cd '" + Dir() + "' && unrtf --text report.rtf 2>/dev/null", &text));
  size_t at = 0;
  std::vector<std::string> all = kFirstPage;
  all.insert(all.end(), kSecondPage.begin(), kSecondPage.end());
  for (const std::string& phrase : all) {
    const size_t found = text.find(phrase, at);
    ASSERT_NE(found, std::string::npos) << "\"" << phrase << "\" missing or out of order in:\n" << text;
    at = found + phrase.size();
  }
}

TEST_P(OutsideReaders, LibreOfficeShowsEachPageOnItsOwn) {
  if (!Installed("soffice")) GTEST_SKIP() << "LibreOffice is not installed (package libreoffice-writer-nogui)";
  if (!Installed("pdftotext") || !Installed("pdfinfo"))
    GTEST_SKIP() << "pdftotext is not installed (package poppler-utils)";
  std::string out;
  ASSERT_TRUE(RunShell("cd '" + Dir() + "' && HOME='" + Dir() +
                      "' soffice --headless --norestore --convert-to pdf --outdir . report.rtf >/dev/null 2>&1",
                  &out));
  std::string info;
  ASSERT_TRUE(RunShell("pdfinfo '" + Dir() + "/report.pdf'", &info));
  EXPECT_NE(info.find("\nPages:           2\n"), std::string::npos) << info;
  std::string first;
  std::string second;
  ASSERT_TRUE(RunShell("pdftotext -f 1 -l 1 '" + Dir() + "/report.pdf' -", &first));
  ASSERT_TRUE(RunShell("pdftotext -f 2 -l 2 '" + Dir() + "/report.pdf' -", &second));
  EXPECT_TRUE(PageHolds(first, kFirstPage));
  EXPECT_TRUE(PageHolds(second, kSecondPage));
  EXPECT_EQ(first.find("Second"), std::string::npos) << first;
  EXPECT_EQ(second.find("Quarterly"), std::string::npos) << second;
}

INSTANTIATE_TEST_SUITE_P(Modes, OutsideReaders, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Frames" : "Flow"; });

}  // namespace
}  // namespace vl::test
