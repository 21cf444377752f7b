// The tokenizer over files, read in chunks: the events are those of the same
// bytes in memory, wherever the chunk boundaries fall.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_file_tokenizer.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtf_test_sinks.h"

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Widens byte by byte without decoding, so the path handed in has to be ASCII.
std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Gives each test a scratch directory that goes away with it. The process id in its name keeps
// test processes running at the same time from deleting each other's files.
class FileTokenizer : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() / ("vl_rtf_file_tokenizer_" + std::to_string(getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  std::string Write(const std::string& name, const std::string& bytes) {
    fs::path p = m_dir / name;
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before a
    // tokenizer opens the path.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }

  struct Result {
    std::vector<std::string> events;
    int32_t run = 0;
    RtfFail reason = RtfFail::None;
  };

  static Result FromFile(const std::string& path) {
    CRtfEventRecorder sink;
    CRtfFileTokenizer tok;
    tok.AddSink(&sink);
    Result r;
    if (!tok.SetInputFile(Wide(path).c_str())) return r;
    if (tok.Begin()) {
      r.run = tok.Run();
      // End follows a successful Run only; the reason and the events are collected below either
      // way.
      if (r.run) tok.End();
    }
    r.reason = tok.FailReason();
    r.events = sink.Events();
    return r;
  }

  static Result FromMemory(const std::string& bytes) {
    CRtfEventRecorder sink;
    RunResult rr = Tokenize(bytes, {&sink});
    Result r;
    r.run = rr.run;
    r.reason = rr.reason;
    r.events = sink.Events();
    return r;
  }

  fs::path m_dir;
};

TEST_F(FileTokenizer, SameEventsAsInMemoryWhereverTheChunksEnd) {
  // A tricky stretch lands at every offset around the first chunk boundary;
  // the filler before it is a destination the tokenizer skips unseen.
  const std::string tricky =
      "{\\*\\x \\}}\\'e9\\fs-24 {\\pict 0a0b0c}\\u8364?{\\pict\\bin3 }}}{\\fonttbl{\\f0 \\'82\\'6cA;}}\\par x}";
  for (size_t pad = 0; pad < 100; ++pad) {
    // The prefix up to "\filler " takes 12 bytes, so the filler's closing brace sits at offset
    // fillerLength and the stretch begins at kChunk - 23 + pad: 23 bytes before kChunk at pad 0,
    // exactly at kChunk at pad 23.
    size_t fillerLength = CRtfFileTokenizer::kChunk - 24 + pad;
    // The three braces after "\bin3 " are picture data and close nothing. That \pict group ends at
    // the last brace of the stretch, and the one added here closes the outermost group.
    std::string rtf = "{{\\*\\filler " + std::string(fillerLength - 12, 'a') + "}" + tricky + "}";
    std::string path = Write("boundary.rtf", rtf);
    Result file = FromFile(path);
    Result memory = FromMemory(rtf);
    ASSERT_EQ(memory.run, 1) << RtfFailName(memory.reason);
    EXPECT_EQ(file.run, 1) << "pad " << pad << ": " << RtfFailName(file.reason);
    EXPECT_EQ(file.events, memory.events) << "pad " << pad;
  }
}

TEST_F(FileTokenizer, EveryDataFileReadsAsInMemory) {
  fs::path data = fs::path(VL_SOURCE_DIR) / "richtext" / "tests" / "data";
  int files = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    if (e.path().extension() != ".rtf") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Hostile files are read too, so success is not required: a file that fails in memory has to
    // fail from disk for the same reason and after the same events.
    Result file = FromFile(e.path().string());
    Result memory = FromMemory(bytes);
    EXPECT_EQ(file.run, memory.run) << e.path();
    EXPECT_EQ(file.reason, memory.reason) << e.path();
    EXPECT_EQ(file.events, memory.events) << e.path();
    ++files;
  }
  EXPECT_GE(files, 12);
}

TEST_F(FileTokenizer, LargePictureAcrossManyChunks) {
  std::string hex;
  for (int i = 0; i < 300000; ++i) hex += "0123456789abcdef"[i % 16];
  std::string path = Write("picture.rtf", "{\\pict " + hex + "}");
  Result file = FromFile(path);
  EXPECT_EQ(file.run, 1);
  // 300000 counts hexadecimal digits, not the 150000 bytes they encode. One event covers the whole
  // picture, however many chunks it came in.
  EXPECT_EQ(file.events, Lines({"begin", "state", "word pict 0 0", "picture 300000 8", "group-end", "end"}));
}

TEST_F(FileTokenizer, MissingFileAndSecondInput) {
  CRtfEventRecorder sink;
  CRtfFileTokenizer tok;
  tok.AddSink(&sink);
  // A path is accepted without the file being there; the failure shows at Begin, as NoInput. A
  // second path is refused even so.
  EXPECT_EQ(tok.SetInputFile(Wide((m_dir / "missing.rtf").string()).c_str()), 1);
  EXPECT_EQ(tok.SetInputFile(u"/other.rtf"), 0);
  EXPECT_EQ(tok.Begin(), 0);
  EXPECT_EQ(tok.FailReason(), RtfFail::NoInput);
  EXPECT_TRUE(sink.Events().empty());
  CRtfFileTokenizer none;
  EXPECT_EQ(none.Begin(), 0);
}

TEST_F(FileTokenizer, WordCutOffAtTheEndOfTheFileIsDropped) {
  // No delimiter follows "\par", so the word may be incomplete and is not reported. The missing
  // closing brace is no failure.
  Result r = FromFile(Write("cut.rtf", "{\\rtf1 x\\par"));
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(r.reason, RtfFail::None);
  EXPECT_NE(std::find(r.events.begin(), r.events.end(), "char 120"), r.events.end());
  EXPECT_EQ(std::find(r.events.begin(), r.events.end(), "word par 0 0"), r.events.end());
}

}  // namespace
}  // namespace vl::test
