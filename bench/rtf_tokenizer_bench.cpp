// Throughput of the RTF tokenizer with a sink that does nothing: ordinary
// RTF (text, control words, groups) and picture hex data.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "richtext/rtf_sink.h"
#include "richtext/rtf_text_tokenizer.h"

namespace {

using namespace vl;

// Claims every word, consumes every byte, and takes the readings a writer
// would (hexadecimal characters, picture data). PerCharSink takes its text
// byte by byte; NullSink also takes runs of text, as the writers do.
class PerCharSink : public IRtfSink {
 public:
  int32_t Begin() override { return 1; }
  int32_t SetOutputFileName(const char16_t*) override { return 1; }
  int32_t OnChar(int32_t) override { return 1; }
  int32_t OnUnicodeChar(char16_t) override { return 1; }
  int32_t End() override { return 1; }
  // For \' it switches the shared state to the hex character reading, so that in caf\'e9 the e9 is
  // taken as one character code and not as text.
  int32_t OnControlSymbol(int32_t ch) override {
    if (ch == '\'') {
      // The pointer is used unchecked, so SetState has to come before the first \' or \pict.
      m_state->mode = kRtfModeSpecial;
      m_state->specialId = kRtfSpecialHexChar;
    }
    return 1;
  }
  int32_t OnControlWord(const char* name, int32_t, int32_t) override {
    // Comparing the closing 0 as well makes this an exact match: \picw fails at its fourth letter.
    // The && stops at the first difference, so a shorter name isn't read past its end.
    if (name[0] == 'p' && name[1] == 'i' && name[2] == 'c' && name[3] == 't' && name[4] == 0) {
      m_state->mode = kRtfModeSpecial;
      m_state->specialId = kRtfSpecialPicture;
    }
    return 1;
  }
  int32_t SetState(RtfState* state) override {
    m_state = state;
    return 1;
  }
  int32_t OnGroupEnd(const RtfState*) override { return 1; }
  int32_t OnColorTableEntryEnd() override { return 1; }
  int32_t OnFontTableEntryEnd(const char16_t*) override { return 1; }
  int32_t SetBackgroundColor(int32_t) override { return 1; }
  int32_t OnHyperlink(const char16_t*) override { return 1; }
  int32_t BeforeChar() override { return 1; }
  int32_t WriteMarkup(const char16_t*) override { return 1; }
  int32_t OnPictureData(const char*, int32_t length, int64_t) override {
    m_pictureBytes += length;
    return 1;
  }

 private:
  RtfState* m_state = nullptr;
  int64_t m_pictureBytes = 0;
};

class NullSink : public PerCharSink, public IRtfTextRunSink {
 public:
  // Answers the number of bytes taken, here the whole run, where the other methods answer 1.
  int32_t OnTextRun(const uint8_t*, int32_t count) override { return count; }
};

std::string OrdinaryRtf(size_t bytes) {
  const std::string paragraph =
      "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 The quick brown fox jumps over the lazy dog, "
      "{\\b bold words} and {\\i italic ones}, caf\\'e9 cr\\'e8me \\u8364?, then more plain text "
      "that runs on for a while as ordinary documents do.\\par\n";
  return vl::bench::RepeatedParagraphRtf(paragraph, bytes);
}

// Opens two groups, the document and the picture, which the final }} closes. The hex is added in
// whole lines, so the size passes bytes by less than a line plus the braces.
std::string PictureRtf(size_t bytes) {
  std::string rtf = "{\\rtf1{\\pict\\wmetafile8\\picw100\\pich100 ";
  const std::string line = "0100090000037a0000000000560000000000050000000b0200000000050000000c02640064\n";
  while (rtf.size() < bytes) rtf += line;
  rtf += "}}";
  return rtf;
}

// Both sink types go through the same loop, so the two ordinary-text results differ by how the
// text is delivered.
template <typename Sink>
void Tokenize(benchmark::State& state, const std::string& rtf) {
  for (auto _ : state) {
    // Declared before the tokenizer and so destroyed after it: the pointer given to AddSink stays
    // valid for the tokenizer's whole life.
    Sink sink;
    CRtfTextTokenizer tok;
    tok.AddSink(&sink);
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    if (!tok.Begin() || !tok.Run()) state.SkipWithError("the run failed");
    tok.End();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}

void BM_OrdinaryRtf20MB(benchmark::State& state) {
  static const std::string rtf = OrdinaryRtf(20u << 20);
  Tokenize<NullSink>(state, rtf);
}
BENCHMARK(BM_OrdinaryRtf20MB)->Unit(benchmark::kMillisecond);

// The same text offered one byte at a time, to a sink without runs.
void BM_OrdinaryRtf20MBPerChar(benchmark::State& state) {
  // A second copy from the same generator and size, so its bytes equal those of the benchmark
  // above.
  static const std::string rtf = OrdinaryRtf(20u << 20);
  Tokenize<PerCharSink>(state, rtf);
}
BENCHMARK(BM_OrdinaryRtf20MBPerChar)->Unit(benchmark::kMillisecond);

void BM_PictureHex50MB(benchmark::State& state) {
  // The throughput counts the hex characters and line ends of the input, not the picture bytes
  // they stand for.
  static const std::string rtf = PictureRtf(50u << 20);
  Tokenize<NullSink>(state, rtf);
}
BENCHMARK(BM_PictureHex50MB)->Unit(benchmark::kMillisecond);

}  // namespace
