// The RTF written from HTML as readers see it: our own tokenizer reads every
// document written for the HTML test data to its end with balanced groups,
// and outside readers (unrtf, LibreOffice), when installed, show its texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "html_rtf_test_util.h"
#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  // Binary mode keeps the line ends and 8-bit bytes of the test data as they are. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The HTML files of the test data: the samples and the fuzz seeds of the
// HTML readers and writers.
std::vector<fs::path> HtmlTestFiles() {
  const fs::path source = VL_SOURCE_DIR;
  std::vector<fs::path> files;
  for (const fs::path& dir :
       {source / "samples", source / "fuzz/seeds/html_parser", source / "fuzz/seeds/html_to_text",
        source / "fuzz/seeds/html_to_rtf"}) {
    // A missing directory is skipped; the caller's minimum of 10 files notices when too much is
    // gone.
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      const std::string name = entry.path().filename().string();
      if (!entry.is_regular_file()) continue;
      // In samples only .html files count; in the seed directories a file is taken whatever its
      // extension.
      if (dir.filename() == "samples" && entry.path().extension() != ".html") continue;
      files.push_back(entry.path());
    }
  }
  // directory_iterator promises no order; sorting makes failures come in the same order on each
  // run.
  std::sort(files.begin(), files.end());
  return files;
}

// Reads RTF bytes with our tokenizer: empty when it read them to their end
// with every group closed, else what went wrong.
std::string TokenizerProblem(const std::string& rtf) {
  CRtfTextTokenizer tokenizer;
  CRtfEventRecorder recorder;
  tokenizer.AddSink(&recorder);
  tokenizer.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  if (tokenizer.Begin() != 1) return "not begun";
  if (tokenizer.Run() != 1) return std::string("failed: ") + RtfFailName(tokenizer.FailReason());
  // Both are read before End(), so that they describe the state in which Run() stopped.
  const int32_t open = tokenizer.SavedCount();
  const uint64_t position = tokenizer.Position();
  tokenizer.End();
  if (open != 0) return std::to_string(open) + " groups left open";
  if (position != rtf.size()) return "stopped at " + std::to_string(position);
  // A group end too many leaves no open group behind, so the count above cannot show it; the
  // recorder notes it as group-end null.
  for (const std::string& event : recorder.Events()) {
    if (event == "group-end null") return "a group closed that was not open";
  }
  return {};
}

TEST(HTMLToRtfReaders, OurTokenizerReadsEveryTestDocumentToItsEnd) {
  const std::vector<fs::path> files = HtmlTestFiles();
  // Without this an empty file list would pass without testing anything.
  ASSERT_GE(files.size(), 10u);
  for (const uint32_t hostPage : {1252u, 932u, 65001u}) {
    // The host page decides which page the RTF declares and writes its bytes in, documentPage how
    // the HTML bytes are decoded: six combinations per file. 932 brings double-byte characters
    // whose second byte can be a brace or a backslash, and 65001 falls back to ASCII under 1252.
    test::StringService().SetCodePage(hostPage);
    for (const fs::path& file : files) {
      const std::string html = ReadFile(file);
      for (const int32_t documentPage : {1252, 65001}) {
        test::RtfConversion how;
        how.documentCodePage = documentPage;
        const std::string rtf = test::HtmlToRtf(html, how);
        EXPECT_EQ(TokenizerProblem(rtf), "")
            << file.filename() << " host " << hostPage << " document " << documentPage;
      }
    }
  }
}

TEST(HTMLToRtfReaders, OurTokenizerSeesTheLinkTarget) {
  CRtfTextTokenizer tokenizer;
  CRtfEventRecorder recorder;
  tokenizer.AddSink(&recorder);
  const std::string rtf = test::HtmlToRtf("<a href=\"http://example.com/a\"><b>y</b></a>");
  tokenizer.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  ASSERT_EQ(tokenizer.Begin(), 1);
  ASSERT_EQ(tokenizer.Run(), 1);
  tokenizer.End();
  const std::string events = recorder.Text();
  EXPECT_NE(events.find("hyperlink http://example.com/a"), std::string::npos) << events;
}

// ---- outside readers, as black boxes ----

bool HaveProgram(const char* name) {
  // The shell's exit status tells whether the program is there; its output is thrown away.
  const std::string command = std::string("command -v ") + name + " > /dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

std::string RunCommand(const std::string& command) {
  std::string output;
  // popen runs the command in a shell, so it may hold quotes and redirections. If the pipe cannot
  // be opened the output is empty, as for a command that prints nothing.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

class OutsideReader : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/vl_html_rtf_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    // The error_code overload reports a failed removal without throwing, so cleaning up does not
    // fail a test.
    std::error_code ignored;
    fs::remove_all(m_dir, ignored);
  }
  fs::path Write(const std::string& name, const std::string& bytes) {
    const fs::path path = m_dir / name;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before an outside program opens it.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path m_dir;
};

TEST_F(OutsideReader, UnrtfReadsTheTextAroundALink) {
  if (!HaveProgram("unrtf")) GTEST_SKIP() << "unrtf is not installed";
  const fs::path file =
      Write("link.rtf", test::HtmlToRtf("before <a href=\"http://example.com/x\"><b>y</b></a> after"
                                        "<p>{braces} and \\ stay</p>"));
  const std::string html = RunCommand("unrtf --html '" + file.string() + "' 2>/dev/null");
  // unrtf makes a HYPERLINK field its own anchor (with a text of its own);
  // the texts around it must all be there.
  EXPECT_NE(html.find("example.com/x"), std::string::npos) << html;
  EXPECT_NE(html.find("before"), std::string::npos) << html;
  EXPECT_NE(html.find("after"), std::string::npos) << html;
  EXPECT_NE(html.find("{braces} and \\ stay"), std::string::npos) << html;
}

TEST_F(OutsideReader, LibreOfficeShowsTheLinkTextInTheLinkAndEveryCharacter) {
  if (!HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
  Write("link.rtf", test::HtmlToRtf("<a href=\"http://example.com/x\"><b>y</b></a> z"));
  Write("chars.rtf", test::HtmlToRtf("caf\xE9 &#945; &#x1D11E; {x}"));
  test::RtfConversion utf8;
  utf8.documentCodePage = 65001;
  utf8.outputCodePage = 65001;
  Write("utf8.rtf", test::HtmlToRtf("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", utf8));
  const std::string dir = m_dir.string();
  // HOME in the test's directory makes LibreOffice keep its profile there, cd makes the output
  // files land beside the inputs, and timeout ends a hanging run after 120 seconds.
  RunCommand("cd '" + dir + "' && HOME='" + dir +
             "' timeout 120 soffice --headless --convert-to html link.rtf chars.rtf utf8.rtf"
             " > soffice.log 2>&1");
  const std::string link = ReadFile(m_dir / "link.html");
  ASSERT_FALSE(link.empty()) << ReadFile(m_dir / "soffice.log");
  // The link's text is the anchor's text.
  const size_t anchor = link.find("<a href=\"http://example.com/x\"");
  ASSERT_NE(anchor, std::string::npos) << link;
  const size_t end = link.find("</a>", anchor);
  ASSERT_NE(end, std::string::npos) << link;
  // B's own format group must still lie within the field result; otherwise y would be shown
  // outside the anchor.
  EXPECT_NE(link.substr(anchor, end - anchor).find(">y<"), std::string::npos) << link;
  // The expected texts are UTF-8: byte E9, read as 1252, has to come back as C3 A9, and U+1D11E as
  // one character of four bytes.
  EXPECT_NE(ReadFile(m_dir / "chars.html").find("caf\xC3\xA9 \xCE\xB1 \xF0\x9D\x84\x9E {x}"),
            std::string::npos);
  EXPECT_NE(ReadFile(m_dir / "utf8.html").find("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC"), std::string::npos);
}

}  // namespace
}  // namespace vl
