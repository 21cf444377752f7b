// A UTF-16 text given with SetText is converted to bytes a window at a time:
// wherever the windows end, the tokenizer reads exactly the bytes of the
// whole text converted at once (terminator included), in every host code
// page, and reports the same events, positions and failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ref_string.h"
#include "platform/codepage.h"
#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

struct Outcome {
  int32_t set = 0;
  int32_t begin = 0;
  int32_t run = 0;
  RtfFail reason = RtfFail::None;
  uint64_t failOffset = 0;
  uint64_t position = 0;
  std::vector<std::string> events;

  bool operator==(const Outcome&) const = default;
};

// Begin and Run over an input given to `tok`; `set` is what giving it answered.
Outcome Read(CRtfTextTokenizer& tok, CRtfEventRecorder& sink, int32_t set) {
  Outcome o;
  o.set = set;
  if (set != 0) {
    o.begin = tok.Begin();
    if (o.begin != 0) o.run = tok.Run();
    if (o.run != 0) tok.End();
  }
  o.reason = tok.FailReason();
  o.failOffset = tok.FailOffset();
  o.position = tok.Position();
  o.events = sink.Events();
  return o;
}

// The text read through windows of `windowChars` characters.
Outcome Windowed(const std::u16string& text, int32_t windowChars) {
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.SetWindowChars(windowChars);
  return Read(tok, sink, tok.SetText(text.data(), static_cast<int32_t>(text.size())));
}

// The text converted whole in the host's code page, its terminator after it.
Outcome Whole(const std::u16string& text) {
  CRefString bytes = CRefString::FromWide(text.data(), kRefStringCurrentCodePage, static_cast<int32_t>(text.size()));
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  if (bytes.IsNull()) return Read(tok, sink, 0);
  return Read(tok, sink, tok.AttachBytes(bytes.Bytes(), bytes.ByteLength() + 1));
}

std::u16string Unit(char16_t c) { return std::u16string(1, c); }

// Texts with tokens, escapes, characters of one to four bytes, surrogate
// pairs (and unpaired halves), characters most pages cannot hold and long
// stretches without two ASCII characters in a row, where no window may end.
std::vector<std::u16string> Texts() {
  std::vector<std::u16string> texts = {
      u"{\\rtf1\\ansi{\\fonttbl{\\f0 \\'82\\'6cS;}}{\\colortbl;\\red1\\green2\\blue3;}\\'e9\\u8364?\\u-10179?"
      u"{\\pict 0a0b}{\\*\\x \\}}{\\pict\\bin3 abc}{\\field{\\*\\fldinst{HYPERLINK \"u\"}}{\\fldrslt y}}\\par x}",
      u"{\\rtf1 \u3042\u00e9\u20ac\u4e2d\uac00 x\u3044y\u00e9\u00e9{\\f1\u8868\u80fd}\u8868\\'5c\u00a5}",
      u"{\\rtf1 a\U0001F600b\U00020000\U0001F600\U0001F600c{\\u55357?\\u56832?}}\\par",
      u"{\\rtf1 \u0416\u05d0\u0e01\u0627\u0391 \u2603\uff21\U0001D11E z}",
      u"{\\rtf1 a\u3042b\u3044c\u3046d\u3048e\u304af\u304bg\u304dh\u304fi\u3051j\u3053k\u3055l}",
      u"\u3042\u3044\u3046\u3048\u304a\u304b\u304d\u304f\u3051\u3053\\par",
      u"{\\rtf1\\uc1 \\u12354\\'82\\'a0\\u12356\\'82\\'a2 \\bin",
      u"{\\rtf1 word\\u12",
      u"}x",
  };
  std::u16string halves = u"{\\rtf1 a";
  halves += Unit(0xD800) + u"b" + Unit(0xDC00) + Unit(0xD83D) + Unit(0xD83D) + Unit(0xDE00) + u"c" + Unit(0xDBFF);
  texts.push_back(halves);
  std::u16string zeros = u"{\\rtf1 a";
  zeros += Unit(0) + u"b" + Unit(0) + Unit(0x3042) + Unit(0) + u"}";
  texts.push_back(zeros);
  return texts;
}

// Every window size from one character (a window ends at every place it
// may) to one beyond the whole text.
void ExpectWindowsReadAsWhole(uint32_t page) {
  StringService().SetCodePage(page);
  for (const std::u16string& text : Texts()) {
    const Outcome whole = Whole(text);
    ASSERT_EQ(whole.set, 1);
    ASSERT_GT(whole.events.size(), 3u);
    for (int32_t w = 1; w <= static_cast<int32_t>(text.size()) + 1; ++w)
      ASSERT_EQ(Windowed(text, w), whole) << "code page " << page << ", window " << w << ", text of "
                                          << text.size() << " units";
  }
}

class TextWindows : public testing::TestWithParam<uint32_t> {};

TEST_P(TextWindows, ReadTheBytesOfTheWholeConversion) { ExpectWindowsReadAsWhole(GetParam()); }

// Single-byte (with rotated controls: 437), double-byte, EUC, GB 18030,
// UTF-8 and Symbol pages.
INSTANTIATE_TEST_SUITE_P(CodePages, TextWindows,
                         testing::Values(1252u, 932u, 936u, 949u, 950u, 65001u, 1251u, 1255u, 874u, 437u, 20932u,
                                         51949u, 54936u, 42u, 28591u));

TEST(TextWindowsEveryPage, EveryAvailableCodePageReadsAsWhole) {
  // Every page the conversions know: a page added to them later is checked
  // too, with windows of a few characters.
  int pages = 0;
  for (uint32_t page = 1; page < 65536; ++page) {
    if (page == CP_OEMCP || page == CP_MACCP || page == CP_THREAD_ACP || !IsValidCodePage(page)) continue;
    ++pages;
    StringService().SetCodePage(page);
    for (const std::u16string& text : Texts()) {
      const Outcome whole = Whole(text);
      for (int32_t w : {1, 2, 3, 5, 8})
        ASSERT_EQ(Windowed(text, w), whole) << "code page " << page << ", window " << w;
    }
  }
  EXPECT_GT(pages, 30);
}

TEST(TextWindowsLarge, ManyWindowsOfTheDefaultSize) {
  // A text of several default windows, with a picture and a "\binN" running
  // across their edges and a character of two bytes just before each one.
  StringService().SetCodePage(932);
  std::u16string text = u"{\\rtf1 ";
  while (text.size() < 5 * static_cast<size_t>(CRtfTextTokenizer::kWindowChars)) {
    text += u"abc\u3042 {\\b x}\\u8364?\u8868";
    if (text.size() % 7 == 0) text += u"{\\pict " + std::u16string(1000, u'a') + u"}";
    if (text.size() % 11 == 0) text += u"{\\pict\\bin700 " + std::u16string(700, u'}') + u"}";
  }
  text += u"}";
  const Outcome whole = Whole(text);
  EXPECT_EQ(whole.run, 1);
  EXPECT_EQ(Windowed(text, CRtfTextTokenizer::kWindowChars), whole);
}

TEST(TextWindowsLarge, BinaryDataLongerThanTheRestStopsAtTheEnd) {
  // "\binN" with more bytes than are left skips to the end of the text, as
  // the whole conversion does, in a later window.
  const std::u16string text = u"{\\rtf1 {\\pict\\bin100000 " + std::u16string(3000, u'x') + u"}}";
  for (int32_t w : {1, 64, 1000, 4096}) EXPECT_EQ(Windowed(text, w), Whole(text)) << "window " << w;
}

TEST(TextWindowsFailure, MemoryForALongerWindowRunningOutFailsTheRun) {
  // No two ASCII characters follow each other after the first window: the
  // piece is longer than the window buffer, which must grow.
  std::u16string text = u"{\\rtf1 ";
  for (int i = 0; i < 200; ++i) text += u"\u3042";
  text += u"}";
  StringService().SetCodePage(932);
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.SetWindowChars(4);
  ASSERT_EQ(tok.SetText(text.data(), static_cast<int32_t>(text.size())), 1);
  ASSERT_EQ(tok.Begin(), 1);
  Allocator().FailNthCall(1, 8);
  EXPECT_EQ(tok.Run(), 0);
  Allocator().ClearFailure();
  EXPECT_EQ(tok.FailReason(), RtfFail::OutOfMemory);
}

TEST(TextWindowsInput, TheTextOfAStringIsKeptWhileItIsRead) {
  // The caller's string goes away after SetText; the tokenizer reads its own
  // reference to it.
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  tok.SetWindowChars(2);
  ASSERT_EQ(tok.SetText(CRefString::FromUtf8("{\\rtf1 caf\xC3\xA9 ok}")), 1);
  ASSERT_EQ(tok.Begin(), 1);
  EXPECT_EQ(tok.Run(), 1);
  tok.End();
  EXPECT_EQ(sink.Events(), Whole(u"{\\rtf1 caf\u00e9 ok}").events);
}

}  // namespace
}  // namespace vl::test
