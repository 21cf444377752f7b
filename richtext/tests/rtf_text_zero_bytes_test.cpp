// An RTF text given as a host string is read to its own length: zero bytes
// inside it (binary picture data, stray zeros) do not end the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtf_test_sinks.h"

namespace vl::test {
namespace {

using namespace std::string_literals;

// The text events ("char N") of the RTF bytes given through SetText.
std::vector<std::string> CharsOfText(const std::string& rtf) {
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  CRefString text = CRefString::FromMultiByte(rtf.data(), 1252, static_cast<int32_t>(rtf.size()));
  EXPECT_EQ(text.Length(), static_cast<int32_t>(rtf.size()));
  EXPECT_EQ(tok.SetText(text), 1);
  EXPECT_EQ(tok.Begin(), 1);
  EXPECT_EQ(tok.Run(), 1) << RtfFailName(tok.FailReason());
  tok.End();
  std::vector<std::string> chars;
  for (const std::string& e : sink.Events())
    if (e.rfind("char ", 0) == 0) chars.push_back(e);
  return chars;
}

TEST(RtfTextZeroBytes, BinaryDataAndTheTextAfterItAreRead) {
  // The skipped picture holds zeros and a brace; the text after it is read.
  EXPECT_EQ(CharsOfText("{\\rtf1 a{\\pict\\bin4 \0}\0\x01}b}"s), Lines({"char 97", "char 98"}));
}

TEST(RtfTextZeroBytes, AStrayZeroReachesTheSinksAndTheRestFollows) {
  EXPECT_EQ(CharsOfText("{\\rtf1 a\0b}"s), Lines({"char 97", "char 0", "char 98"}));
}

}  // namespace
}  // namespace vl::test
