// Every RTF file of tests/data through the tokenizer: the documents written
// the way word processors write them are read to their last closing brace;
// the hostile ones (named hostile-<Reason>.rtf) fail with that reason, and the
// truncated ones (truncated-*.rtf) are read to their end with the text before the cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtf_test_sinks.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

fs::path DataDir() { return fs::path(VL_SOURCE_DIR) / "richtext" / "tests" / "data"; }

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> RtfFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(DataDir()))
    if (e.path().extension() == ".rtf") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool Has(const CRtfEventRecorder& sink, const std::string& line) {
  const auto& ev = sink.Events();
  return std::find(ev.begin(), ev.end(), line) != ev.end();
}

size_t CountPrefix(const CRtfEventRecorder& sink, const std::string& prefix) {
  size_t n = 0;
  for (const std::string& e : sink.Events()) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

TEST(RtfFiles, EveryFileEndsAsExpected) {
  std::vector<fs::path> files = RtfFiles();
  ASSERT_GE(files.size(), 12u);
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    std::string rtf = ReadFile(file);
    CRtfEventRecorder sink;
    CRtfTextTokenizer tok;
    tok.AddSink(&sink);
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    ASSERT_EQ(tok.Begin(), 1) << name;
    int32_t run = tok.Run();
    if (name.rfind("hostile-", 0) == 0) {
      std::string reason = name.substr(8, name.size() - 8 - 4);
      EXPECT_EQ(run, 0) << name;
      EXPECT_EQ(std::string(RtfFailName(tok.FailReason())), reason) << name;
      continue;
    }
    if (name.rfind("truncated-", 0) == 0) {
      // Cut off inside a word, a destination or after a backslash: read to
      // the end, with the text before the cut.
      EXPECT_EQ(run, 1) << name << ": " << RtfFailName(tok.FailReason());
      EXPECT_EQ(tok.Position(), rtf.size()) << name;
      EXPECT_TRUE(Has(sink, "char 116")) << name;  // the "t" of its text
      tok.End();
      continue;
    }
    EXPECT_EQ(run, 1) << name << ": " << RtfFailName(tok.FailReason());
    // Read to the outermost closing brace: only line ends may follow it.
    std::string rest = rtf.substr(static_cast<size_t>(tok.Position()));
    EXPECT_EQ(rest.find_first_not_of("\r\n"), std::string::npos) << name << " stopped early";
    EXPECT_EQ(tok.SavedCount(), 0) << name;
    tok.End();
  }
}

struct FileEvents {
  const char* file;
  std::vector<std::string> lines;  // each must appear
};

TEST(RtfFiles, EventsOfSelectedDocuments) {
  const FileEvents cases[] = {
      {"hyperlink_field.rtf", {"hyperlink https://example.com/page?a=1&b=2"}},
      {"cyrillic_1251.rtf", {"word fcharset 204 1", "font-entry Arial;", "char 207"}},
      {"japanese_932.rtf", {"font-entry \\x82l\\x82r \\x96\\xBE\\x92\\xA9;", "word u 26085 1", "word uc 2 1"}},
      {"unicode.rtf", {"word u 8364 1", "word u -10179 1", "word uc 0 1"}},
      {"binary_picture.rtf", {"word bin 16 1", "picture 32 101"}},
      {"list_bullets.rtf", {"symbol {", "symbol }", "symbol \\", "word pntext 0 0"}},
      {"word_table.rtf", {"word cell 0 0", "word row 0 0", "word cellx 6000 1"}},
      {"colors_styles.rtf", {"color-entry", "word red 255 1", "symbol ~", "symbol -", "symbol _"}},
  };
  for (const FileEvents& c : cases) {
    std::string rtf = ReadFile(DataDir() / c.file);
    CRtfEventRecorder sink;
    RunResult r = Tokenize(rtf, {&sink});
    EXPECT_EQ(r.run, 1) << c.file;
    for (const std::string& line : c.lines) EXPECT_TRUE(Has(sink, line)) << c.file << ": no \"" << line << "\"";
  }
  // The hyperlink written inline after the instruction word is not reported.
  CRtfEventRecorder links;
  Tokenize(ReadFile(DataDir() / "hyperlink_field.rtf"), {&links});
  EXPECT_EQ(CountPrefix(links, "hyperlink "), 1u);
  // Word's "\*\shppict" destination is skipped as a whole; the picture of
  // "\nonshppict" arrives.
  CRtfEventRecorder pictures;
  Tokenize(ReadFile(DataDir() / "picture_png.rtf"), {&pictures});
  EXPECT_EQ(CountPrefix(pictures, "picture "), 1u);
  EXPECT_TRUE(Has(pictures, "picture 10 456"));
}

}  // namespace
}  // namespace vl::test
