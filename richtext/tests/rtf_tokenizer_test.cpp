/*
 * Drives CRtfTextTokenizer over small RTF inputs and checks, event by event, what the sinks are
 * told, how the run ends and what state is left. Many tests go through Tokenize, which attaches
 * the bytes, calls Begin, Run and End in that order and copies the outcome into a RunResult; Body
 * then strips the framing events. Tests that need a text, a buffer, the fail offset or a probe of
 * the initial state build the tokenizer themselves in the same order. Two rules shape the expected
 * lists: reading stops when the outermost group closes, and attached bytes carry no terminator
 * while a SetText input ends with one.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/buffered_stream.h"
#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "richtext/rtf_token_dump.h"
#include "rtf_test_sinks.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using Events = std::vector<std::string>;

// One row of the recording table. The defaults describe a run that succeeds, so a row spells out
// `run` and `reason` when the text must fail.
struct RecordCase {
  // Becomes the suffix of the gtest name, so it must be unique in the table and hold letters and
  // digits without spaces.
  const char* name;
  // A std::string because the input is taken by its length; a row with binary data passes the
  // length explicitly.
  std::string rtf;
  Events body;          // events after begin/state, before end
  int32_t run = 1;
  RtfFail reason = RtfFail::None;
};

class RecordingTable : public testing::TestWithParam<RecordCase> {};

// Begin must succeed for each row, the empty text included; failures are expected from Run. Events
// delivered before a failure would still be compared, so the failing rows, with their empty lists,
// also prove that nothing reached the sink.
TEST_P(RecordingTable, Events) {
  const RecordCase& c = GetParam();
  CRtfEventRecorder sink;
  RunResult r = Tokenize(c.rtf, {&sink});
  ASSERT_EQ(r.begin, 1);
  EXPECT_EQ(r.run, c.run) << RtfFailName(r.reason);
  EXPECT_EQ(r.reason, c.reason) << RtfFailName(r.reason);
  EXPECT_EQ(Body(sink), c.body);
}

// Builds control words at the length limit: 32 letters are accepted, the 33rd fails the run.
std::string Letters(int n) { return std::string(static_cast<size_t>(n), 'a'); }

// Parameters are limited twice: up to 12 digits are read and clamped to the int32 range, so
// 999999999999 arrives as 2147483647, while a 13th digit fails the run. A byte that ends a word is
// put back unless it is a space, so "\li--" gives li with parameter 0 and then the second minus as
// text. Binary bytes are counted, not parsed: after "{\bin3 " the bytes "}{\" are skipped, and "x"
// and "}" are the next text and brace.
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, RecordingTable,
    testing::Values(
        RecordCase{"Empty", "", {}},
        RecordCase{"BoldGroup", "{\\b1 x}", {"word b 1 1", "before", "char 120", "group-end"}},
        RecordCase{"LeadingZeros", "\\fs024 ", {"word fs 24 1"}},
        RecordCase{"SpaceAfterWordConsumedSecondIsText", "\\b  ", {"word b 0 0", "before", "char 32"}},
        RecordCase{"DelimiterPutBack", "\\b\\i;", {"word b 0 0", "word i 0 0", "before", "char 59"}},
        RecordCase{"Word32Letters", "\\" + Letters(32) + " ", {"word " + Letters(32) + " 0 0"}},
        RecordCase{"Word33Letters", "\\" + Letters(33) + " ", {}, 0, RtfFail::WordTooLong},
        RecordCase{"StarDestinationSkipped", "{\\*\\foo {a}}b}", {"group-end"}},
        RecordCase{"StarEscapedClosingBraceIsText", "{\\*\\x \\}}y", {"group-end"}},
        RecordCase{"StarEscapedOpeningBraceIsText", "{{\\*\\x \\{}y}", {"group-end", "before", "char 121", "group-end"}},
        RecordCase{"StarEscapedBackslash", "{{\\*\\x \\\\}y}", {"group-end", "before", "char 121", "group-end"}},
        // A truncated text keeps what came before the unfinished part.
        RecordCase{"StarUnterminated", "{a{\\*\\x {", {"before", "char 97"}},
        RecordCase{"HexChar", "a\\'e9b",
                   {"before", "char 97", "symbol '", "before", "char 233", "before", "char 98"}},
        RecordCase{"HexCharUpperCase", "\\'C4", {"symbol '", "before", "char 196"}},
        RecordCase{"HexCharOneBadDigit", "\\'4zq", {"symbol '", "before", "char 63", "before", "char 113"}},
        RecordCase{"HexCharNoDigit", "\\'zz", {"symbol '", "before", "char 63"}},
        // A backslash before the second digit ends the pending character:
        // nothing is delivered, the word is read and "ab" stays text.
        RecordCase{"HexCharCutByBackslash", "\\'4\\par ab",
                   {"symbol '", "word par 0 0", "before", "char 97", "before", "char 98"}},
        RecordCase{"HexCharCutByBrace", "\\'4{ab}",
                   {"symbol '", "before", "char 97", "before", "char 98", "group-end"}},
        RecordCase{"FontTable", "{\\fonttbl{\\f0 Arial;}}",
                   {"word fonttbl 0 0", "word f 0 1", "font-entry Arial;", "group-end", "group-end"}},
        // Escaped braces and backslashes belong to the name they stand in.
        RecordCase{"FontTableEscapedSymbols", "{\\fonttbl{\\f0 A\\{B\\}\\\\C;}}",
                   {"word fonttbl 0 0", "word f 0 1", "symbol {", "symbol }", "symbol \\",
                    "font-entry A{B}\\u005CC;", "group-end", "group-end"}},
        RecordCase{"FontTableHighBytesWidened", "{\\fonttbl{\\f0\\fcharset204 \xCA\xF3;}}",
                   {"word fonttbl 0 0", "word f 0 1", "word fcharset 204 1", "font-entry \\xCA\\xF3;",
                    "group-end", "group-end"}},
        RecordCase{"ColorTable", "{\\colortbl;\\red255\\green0\\blue0;}",
                   {"word colortbl 0 0", "color-entry", "word red 255 1", "word green 0 1",
                    "word blue 0 1", "color-entry", "group-end"}},
        RecordCase{"HyperlinkOwnGroup", "{\\field{\\*\\fldinst{HYPERLINK \"http://a.b/c\"}}{\\fldrslt x}}",
                   {"word field 0 0", "word fldinst 0 0", "hyperlink http://a.b/c", "group-end",
                    "group-end", "word fldrslt 0 0", "before", "char 120", "group-end", "group-end"}},
        RecordCase{"HyperlinkInlineIsNotReported", "{\\field{\\*\\fldinst HYPERLINK \"http://a.b/c\"}}",
                   {"word field 0 0", "word fldinst 0 0", "group-end", "group-end"}},
        RecordCase{"ClosingBraceWithoutGroup", "}x", {"group-end null"}},
        RecordCase{"BytesAfterOutermostGroupNotRead", "{a}b", {"before", "char 97", "group-end"}},
        RecordCase{"OpenGroupsAtEndSucceed", "{{{a", {"before", "char 97"}},
        RecordCase{"TrailingBackslash", "a\\", {"before", "char 97"}},
        RecordCase{"WordCutOff", "{\\b a\\par", {"word b 0 0", "before", "char 97"}},
        RecordCase{"ParameterCutOff", "a\\fs24", {"before", "char 97"}},
        RecordCase{"StarWordCutOff", "a{\\*\\fo", {"before", "char 97"}},
        RecordCase{"StarBinaryCutOff", "a{\\*\\x\\bi", {"before", "char 97"}},
        RecordCase{"HugeParameterSaturates", "\\f999999999999 ", {"word f 2147483647 1"}},
        RecordCase{"HugeNegativeParameterSaturates", "\\f-99999999999 ", {"word f -2147483648 1"}},
        RecordCase{"LoneMinus", "\\li- ", {"word li 0 1"}},
        RecordCase{"MinusThenMinus", "\\li--", {"word li 0 1", "before", "char 45"}},
        RecordCase{"ParameterOf13Digits", "\\f1234567890123 ", {}, 0, RtfFail::ParameterTooLong},
        RecordCase{"ControlSymbol", "\\~\\-", {"symbol ~", "symbol -"}},
        RecordCase{"CrLfOffered", "a\r\nb", {"before", "char 97", "char 13", "char 10", "before", "char 98"}},
        // Binary data never counts as braces or text; in picture mode it is
        // delivered as hexadecimal digits.
        RecordCase{"BinarySkippedInText", std::string("{\\bin3 }{\\x}y", 13),
                   {"word bin 3 1", "before", "char 120", "group-end"}},
        RecordCase{"BinaryInPicture", std::string("{\\pict\\bin2 {}}", 15),
                   {"word pict 0 0", "word bin 2 1", "picture 4 13", "group-end"}},
        RecordCase{"BinaryInStarDestination", std::string("{\\*\\x\\bin2 }{}z", 15), {"group-end"}},
        RecordCase{"BinaryHugeCountClamped", "{\\bin999999999999 ab", {"word bin 2147483647 1"}}),
    [](const testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Offsets count from zero and name the byte that broke the limit, not the start of its token.
TEST(Tokenizer, FailureGivesTheOffsetOfTheByteWhereReadingStopped) {
  struct Case {
    std::string rtf;
    RtfFail reason;
    uint64_t offset;
  };
  // In the first case the letters start at offset 3, so the 33rd stands at 3 + 32 = 35. In the
  // second "{\fs" takes 4 bytes and the 13th digit stands at 4 + 12 = 16. In the third the first
  // brace beyond the cap has the cap itself as its offset.
  const Case cases[] = {
      {"ab\\" + Letters(33), RtfFail::WordTooLong, 3 + 32},
      {"{\\fs1234567890123 ", RtfFail::ParameterTooLong, 4 + 12},
      {std::string(static_cast<size_t>(kRtfMaxOpenGroups) + 1, '{'), RtfFail::TooDeep,
       static_cast<uint64_t>(kRtfMaxOpenGroups)},
  };
  for (const Case& c : cases) {
    CRtfEventRecorder sink;
    // The tokenizer is built here instead of through Tokenize because RunResult does not carry
    // FailOffset.
    CRtfTextTokenizer tok;
    ASSERT_TRUE(tok.AddSink(&sink));
    ASSERT_EQ(tok.AttachBytes(c.rtf.data(), static_cast<uint32_t>(c.rtf.size())), 1);
    ASSERT_EQ(tok.Begin(), 1);
    EXPECT_EQ(tok.Run(), 0);
    EXPECT_EQ(tok.FailReason(), c.reason);
    EXPECT_EQ(tok.FailOffset(), c.offset) << RtfFailName(c.reason);
  }
}

// The length 20 has to be given: building the string from a plain char pointer would stop at the
// zero byte, after 15 bytes, and the case would be lost.
TEST(Tokenizer, ZeroByteInFontNameIsDropped) {
  // Within special mode a zero byte is dropped, so the name reads "AB;".
  std::string rtf("{\\fonttbl{\\f0 A\0B;}}", 20);
  CRtfEventRecorder sink;
  RunResult r = Tokenize(rtf, {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(sink), Lines({"word fonttbl 0 0", "word f 0 1", "font-entry AB;", "group-end", "group-end"}));
}

// Ordinary text stops at the sink that consumes it, but a character written as \'hh is delivered
// to both sinks. The order of registration matters: `first` takes "a" and "b", so `second` gets no
// char event for them.
TEST(Tokenizer, HexCharacterReachesEverySink) {
  CRtfEventRecorder first;
  CRtfEventRecorder::Options o;
  o.readings = false;  // takes no hexadecimal mode itself
  CRtfEventRecorder second(o);
  RunResult r = Tokenize("a\\'e9b", {&first, &second});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(first), Lines({"before", "char 97", "symbol '", "before", "char 233", "before", "char 98"}));
  // The second sink sees no ordinary text byte (the first consumed them) but
  // the hexadecimal character and every BeforeChar.
  EXPECT_EQ(Body(second), Lines({"before", "symbol '", "before", "char 233", "before"}));
}

// The reported length counts digits, not decoded bytes, and odd counts are delivered as they are.
// The position is one past the offset of the first digit: the prefix is 7 bytes long, the first
// digit is at offset 7 and the event says 8.
TEST(Tokenizer, PictureDataLengthsAndPositions) {
  for (int digits : {1, 1024, 1025, 2049}) {
    std::string prefix = "{\\pict ";
    std::string rtf = prefix + std::string(static_cast<size_t>(digits), 'a') + "}x";
    CRtfEventRecorder sink;
    RunResult r = Tokenize(rtf, {&sink});
    EXPECT_EQ(r.run, 1);
    std::string picture = "picture " + std::to_string(digits) + " " + std::to_string(prefix.size() + 1);
    EXPECT_EQ(Body(sink), Lines({"word pict 0 0", picture.c_str(), "group-end"})) << digits;
  }
}

// Blanks and line ends are skipped only before the first data byte. From "0a" on, the line end,
// the opening brace and the backslash are all data, and the first closing brace ends both the
// picture and the group.
TEST(Tokenizer, PictureDataRunsToFirstClosingBraceAndSkipsLeadingBlanks) {
  struct Capture : CRtfEventRecorder {
    std::string data;
    // Replaces `data` instead of appending, so the capture holds the latest delivery; the text has
    // one picture, delivered in one call. Passing the call on keeps the recorder's event and its
    // answer.
    int32_t OnPictureData(const char* d, int32_t n, int64_t pos) override {
      data.assign(d, static_cast<size_t>(n));
      return CRtfEventRecorder::OnPictureData(d, n, pos);
    }
  } capture;
  RunResult r = Tokenize("{\\pict\r\n 0a\r\n{b\\c}", {&capture});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(capture.data, "0a\r\n{b\\c");
}

// The end of the input ends the picture as a brace would, so the four digits are still delivered.
// No group-end follows, because no brace was read, and the run succeeds.
TEST(Tokenizer, PictureWithoutBraceDeliversWhatWasRead) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("{\\pict 0123", {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(sink), Lines({"word pict 0 0", "picture 4 8"}));
}

// The brace itself is consumed, which gives position 1, and "x" is left unread. A surplus brace
// ends the run without failing it.
TEST(Tokenizer, ClosingBraceWithoutGroupStopsReading) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("}x", {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(r.position, 1u);
}

// In "a{b{\b c}d}e" the letters a, b, c and d are read at depths 0, 1, 2 and 1. The letter e has
// no entry because the brace before it closes the outermost group and ends the run.
TEST(Tokenizer, StatesFollowGroups) {
  struct Probe : CRtfEventRecorder {
    std::vector<int32_t> depths;
    int32_t OnChar(int32_t ch) override {
      depths.push_back(LiveState()->depth);
      return CRtfEventRecorder::OnChar(ch);
    }
    // Writes bold into the live state at depth 2. The closing brace restores the level saved when
    // the group opened, so the change must be gone by the end of the run. The answer 1 lets
    // reading go on.
    int32_t OnControlWord(const char* name, int32_t p, int32_t h) override {
      CRtfEventRecorder::OnControlWord(name, p, h);
      if (std::string(name) == "b") LiveState()->bold = 1;
      return 1;
    }
  } probe;
  CRtfTextTokenizer tok;
  tok.AddSink(&probe);
  std::string rtf = "a{b{\\b c}d}e";
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  ASSERT_EQ(tok.Begin(), 1);
  // Checked between Begin and Run, so these are the values a document starts with before a byte
  // has been interpreted.
  EXPECT_EQ(tok.State()->specialId, -1);
  EXPECT_EQ(tok.State()->highlight, -1);
  ASSERT_EQ(tok.Run(), 1);
  EXPECT_EQ(probe.depths, (std::vector<int32_t>{0, 1, 2, 1}));
  EXPECT_EQ(tok.State()->bold, 0);
}

// ---- a sink that declines -------------------------------------------------

TEST(TokenizerDeclining, CrLfGetNoBeforeChar) {
  CRtfEventRecorder sink;
  Tokenize("\r\n", {&sink});
  EXPECT_EQ(Body(sink), Lines({"char 13", "char 10"}));
}

// The recorder notes a byte before it declines it, so "a" shows up in the events. The failure
// comes at once and "b" is not offered.
TEST(TokenizerDeclining, UnconsumedTextByteFails) {
  CRtfEventRecorder::Options o;
  o.charAnswer = 0;
  CRtfEventRecorder sink(o);
  RunResult r = Tokenize("ab", {&sink});
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::CharUnconsumed);
  EXPECT_EQ(Body(sink), Lines({"before", "char 97"}));
  // With no sink at all the first text byte fails too.
  EXPECT_EQ(Tokenize("a", {}).reason, RtfFail::CharUnconsumed);
}

// BeforeChar goes to all three sinks, while the byte is offered in order of registration until one
// answers nonzero. `last` therefore sees the announcement but not the character.
TEST(TokenizerDeclining, TextByteStopsAtFirstConsumer) {
  CRtfEventRecorder::Options o;
  o.charAnswer = 0;
  CRtfEventRecorder decliner(o);
  CRtfEventRecorder taker;
  CRtfEventRecorder last;
  RunResult r = Tokenize("a", {&decliner, &taker, &last});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(decliner), Lines({"before", "char 97"}));
  EXPECT_EQ(Body(taker), Lines({"before", "char 97"}));
  EXPECT_EQ(Body(last), Lines({"before"}));
}

TEST(TokenizerDeclining, SymbolDroppedInFieldGroup) {
  CRtfEventRecorder sink;
  // Inside {\field {...}} the group-start copy carries field mark 1.
  Tokenize("{\\field{\\~}}\\~", {&sink});
  EXPECT_EQ(Body(sink), Lines({"word field 0 0", "group-end", "group-end"}));
  // The symbol at the end is outside every group: never read (the outer
  // group closed the run).
}

// An answer of 0 to a symbol ends the run on the spot, so the "x" after it produces no event.
TEST(TokenizerDeclining, SymbolRefusedFails) {
  CRtfEventRecorder::Options o;
  o.symbolAnswer = 0;
  CRtfEventRecorder sink(o);
  RunResult r = Tokenize("\\~x", {&sink});
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::SymbolRefused);
  EXPECT_EQ(Body(sink), Lines({"symbol ~"}));
}

// A sink's answer to a control word steers the tokenizer. Each block below gives one answer and
// checks its effect on levels, skipping, failure or the choice of the next sink.
TEST(TokenizerDeclining, WordAnswers) {
  // 0: a new state level, closed by the next brace.
  {
    // Records the depth at each text byte. In "{\lvl a}b}c" the brace makes depth 1 and the word's
    // answer 0 makes depth 2, so "a" is read at 2. The first closing brace undoes the word's
    // level, "b" is read at 1, and the second one closes the group and ends the run before "c".
    struct DepthProbe : ScriptedSink {
      std::vector<int32_t> depths;
      int32_t OnChar(int32_t) override {
        depths.push_back(LiveState()->depth);
        return 1;
      }
    } probe;
    probe.answers["lvl"] = 0;
    CRtfTextTokenizer tok;
    tok.AddSink(&probe);
    std::string rtf = "{\\lvl a}b}c";
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    ASSERT_EQ(tok.Begin(), 1);
    EXPECT_EQ(tok.Run(), 1);
    EXPECT_EQ(probe.depths, (std::vector<int32_t>{2, 1}));
  }
  // 2: the rest of the group is skipped, in both copies.
  {
    // Braces are still counted while skipping. The first group-end belongs to "{c}", the second to
    // the group that holds the skipped word, after which "d" is text again. The word \b and the
    // symbol inside are not reported.
    ScriptedSink sink;
    sink.answers["skip"] = 2;
    RunResult r = Tokenize("{{\\skip a\\b{c}\\~}d}", {&sink});
    EXPECT_EQ(r.run, 1);
    EXPECT_EQ(Body(sink), Lines({"word skip 0 0", "group-end", "group-end", "before", "char 100", "group-end"}));
  }
  // 3: the parse fails.
  {
    ScriptedSink sink;
    sink.answers["stop"] = 3;
    RunResult r = Tokenize("\\stop x", {&sink});
    EXPECT_EQ(r.run, 0);
    EXPECT_EQ(r.reason, RtfFail::WordRefused);
  }
  // 5 and above go on, and so does 1; 4 hands the word to the next sink.
  {
    // `first` claims \five with 5 and passes \other on with 4, so `second` sees just \other. It
    // also gets the BeforeChar for "x", whose char event stays with `first`.
    ScriptedSink first;
    first.otherWords = 4;
    first.answers["five"] = 5;
    ScriptedSink second;
    RunResult r = Tokenize("\\five\\other x", {&first, &second});
    EXPECT_EQ(r.run, 1);
    EXPECT_EQ(Body(second), Lines({"word other 0 0", "before"}));
  }
  // Every sink answering 4 fails the parse.
  {
    ScriptedSink sink;
    sink.otherWords = 4;
    RunResult r = Tokenize("\\x y", {&sink});
    EXPECT_EQ(r.reason, RtfFail::WordUnclaimed);
  }
  // With no sinks nobody can claim the word, which ends the same way as when all of them pass it
  // on.
  EXPECT_EQ(Tokenize("\\x y", {}).reason, RtfFail::WordUnclaimed);
}

TEST(TokenizerDeclining, SkipAnswerWritesBothCopies) {
  // After a skip answer the group-start copy is in skip mode too: a
  // control-word level saved afterwards still skips.
  ScriptedSink sink;
  sink.answers["skip"] = 2;
  RunResult r = Tokenize("{\\skip x", {&sink});
  ASSERT_EQ(r.run, 1);
  // The text ends inside the group, so no closing brace has restored an older level and the live
  // state still shows the skip.
  EXPECT_EQ(r.state.mode, kRtfModeSkip);
}

// The sinks are asked before the level is restored. At the first closing brace two levels are
// saved, and after the refusal both are still there.
TEST(TokenizerDeclining, GroupEndRefusedFailsWithoutPop) {
  CRtfEventRecorder::Options o;
  o.groupEndAnswer = 0;
  CRtfEventRecorder sink(o);
  RunResult r = Tokenize("{{a}b}", {&sink});
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::GroupEndRefused);
  EXPECT_EQ(r.savedCount, 2);
}

// With no saved level the sink is told of the brace, but its answer does not count: reading stops
// there in either case, and the run succeeds.
TEST(TokenizerDeclining, GroupEndRefusedWithoutOpenGroupStillSucceeds) {
  CRtfEventRecorder::Options o;
  o.groupEndAnswer = 0;
  CRtfEventRecorder sink(o);
  RunResult r = Tokenize("}x", {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(sink), Lines({"group-end null"}));
}

// Sinks are asked in the order they were added. The first refusal closes the input and ends Begin,
// so `later` receives no event at all.
TEST(TokenizerDeclining, BeginRefusedClosesInput) {
  CRtfEventRecorder::Options o;
  o.beginAnswer = 0;
  CRtfEventRecorder refuser(o);
  CRtfEventRecorder later;
  CRtfTextTokenizer tok;
  tok.AddSink(&refuser);
  tok.AddSink(&later);
  std::string rtf = "x";
  tok.AttachBytes(rtf.data(), 1);
  EXPECT_EQ(tok.Begin(), 0);
  EXPECT_EQ(tok.FailReason(), RtfFail::BeginRefused);
  EXPECT_FALSE(tok.InputIsOpen());
  EXPECT_TRUE(later.Events().empty());
  // Run after a failed Begin answers 0 and leaves the first reason in place, so a caller can read
  // it afterwards.
  EXPECT_EQ(tok.Run(), 0);
  EXPECT_EQ(tok.FailReason(), RtfFail::BeginRefused);
}

// The second AddSink also answers true, so the return value does not tell a duplicate apart. The
// events do: a sink registered twice would record "begin" and "state" twice.
TEST(TokenizerDeclining, AddSinkIgnoresDuplicates) {
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  EXPECT_TRUE(tok.AddSink(&sink));
  EXPECT_TRUE(tok.AddSink(&sink));
  std::string rtf = "{a}";
  tok.AttachBytes(rtf.data(), 3);
  ASSERT_EQ(tok.Begin(), 1);
  ASSERT_EQ(tok.Run(), 1);
  tok.End();
  EXPECT_EQ(sink.Events(), Lines({"begin", "state", "before", "char 97", "group-end", "end"}));
}

// A word is complete once a byte after it has been seen. Attached bytes end right behind "\par",
// so the word is dropped without a failure; with SetText the terminator would complete it.
TEST(TokenizerDeclining, ControlWordCutOffByEndOfAttachedBytesIsDropped) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("abc\\par", {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(r.reason, RtfFail::None);
  EXPECT_EQ(Body(sink), Lines({"before", "char 97", "before", "char 98", "before", "char 99"}));
}

// ---- input and hostile input -------------------------------------------------

TEST(TokenizerInput, SecondInputAnswersZero) {
  CRtfTextTokenizer tok;
  std::string a = "a", b = "bb";
  EXPECT_EQ(tok.AttachBytes(a.data(), 1), 1);
  // The refused input leaves the first one untouched, which the single "a" in the events confirms.
  EXPECT_EQ(tok.AttachBytes(b.data(), 2), 0);
  CRtfEventRecorder sink;
  tok.AddSink(&sink);
  ASSERT_EQ(tok.Begin(), 1);
  ASSERT_EQ(tok.Run(), 1);
  EXPECT_EQ(Body(sink), Lines({"before", "char 97"}));
}

// Begin looks for an input before it tells the sinks anything, so the recorder stays empty.
TEST(TokenizerInput, NoInputFailsBegin) {
  CRtfTextTokenizer tok;
  CRtfEventRecorder sink;
  tok.AddSink(&sink);
  EXPECT_EQ(tok.Begin(), 0);
  EXPECT_EQ(tok.FailReason(), RtfFail::NoInput);
  EXPECT_TRUE(sink.Events().empty());
}

// The 1048576 braces must outnumber kRtfMaxOpenGroups for this to fail. The brace that goes over
// the cap saves nothing, so the count of saved levels equals the cap.
TEST(TokenizerHostile, DeepNestingFailsCleanly) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize(std::string(1 << 20, '{'), {&sink});
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::TooDeep);
  EXPECT_EQ(r.savedCount, kRtfMaxOpenGroups);
}

// Exactly as many groups as the cap allows is still accepted, and groups left open at the end are
// no error.
TEST(TokenizerHostile, NestingBelowTheCapSucceeds) {
  std::string rtf(static_cast<size_t>(kRtfMaxOpenGroups), '{');
  rtf += "x";
  CRtfEventRecorder sink;
  RunResult r = Tokenize(rtf, {&sink});
  EXPECT_EQ(r.run, 1);
}

TEST(TokenizerHostile, ControlWordLevelsCountTowardTheCap) {
  ScriptedSink sink;
  sink.answers["lvl"] = 0;
  std::string rtf;
  // Runs one time more than the cap, since the loop includes the end value. Each word saves a
  // level through its answer 0, without a brace.
  for (int i = 0; i <= kRtfMaxOpenGroups; ++i) rtf += "\\lvl ";
  RunResult r = Tokenize(rtf, {&sink});
  EXPECT_EQ(r.reason, RtfFail::TooDeep);
}

// Each open group saves one RtfState. Four fit the limit, the fifth does not, and the four already
// saved remain after the failure.
TEST(TokenizerHostile, MemoryLimitFailsWithOutOfMemory) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("{{{{{{{{{{x}}}}}}}}}}", {&sink},
                         [](CRtfTextTokenizer& t) { t.SetMemoryLimit(4 * sizeof(RtfState)); });
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::OutOfMemory);
  EXPECT_EQ(r.savedCount, 4);
}

// The limit that stops saved levels also stops this font name of 1000 letters, with the same
// reason.
TEST(TokenizerHostile, CollectedTextCountsTowardTheLimit) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("{\\fonttbl{\\f0 " + std::string(1000, 'n') + ";}}", {&sink},
                         [](CRtfTextTokenizer& t) { t.SetMemoryLimit(1000); });
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::OutOfMemory);
}

// Pictures have a limit and a reason of their own. With 3000 digits against 2048 the sink gets no
// picture event, not even a partial one.
TEST(TokenizerHostile, PictureBeyondTheLimitFailsWithTooLarge) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("{\\pict " + std::string(3000, 'f') + "}", {&sink},
                         [](CRtfTextTokenizer& t) { t.SetPictureLimit(2048); });
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::TooLarge);
  EXPECT_EQ(Body(sink), Lines({"word pict 0 0"}));
}

TEST(TokenizerHostile, ManyQuotesInFieldInstructionStayLinear) {
  // Only the second double quote of a run can make a target; thousands of
  // quotes must not rescan the collected text each time.
  std::string rtf = "{\\field{\\*\\fldinst{HYPERLINK \"a\"" + std::string(200000, '"') + "}}}";
  CRtfEventRecorder sink;
  RunResult r = Tokenize(rtf, {&sink});
  EXPECT_EQ(r.run, 1);
  // The first pair of quotes encloses "a" and yields the one hyperlink event; the 200000 quotes
  // after it yield none.
  EXPECT_EQ(Body(sink), Lines({"word field 0 0", "word fldinst 0 0", "hyperlink a", "group-end", "group-end",
                               "group-end"}));
}


// Runs a text given with SetText; answers Run's result (0 when SetText or
// Begin failed).
int32_t RunText(CRefString text, CRtfEventRecorder& sink) {
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  // The order matters: Begin needs an input, and the short circuit keeps it from being called when
  // SetText has failed.
  if (!tok.SetText(std::move(text)) || !tok.Begin()) return 0;
  // The result is kept before the second SetText is tried, so the check that follows cannot change
  // what is returned.
  int32_t run = tok.Run();
  EXPECT_EQ(tok.SetText(CRefString::FromUtf8("x")), 0);  // one input per tokenizer
  return run;
}

// A text given with SetText includes its terminator as input, so even an empty one delivers a zero
// byte as text. Attaching zero bytes, as the table's Empty row does, delivers nothing.
TEST(TokenizerText, EmptyTextDeliversTheTerminator) {
  CRtfEventRecorder sink;
  ASSERT_EQ(RunText(CRefString(), sink), 1);
  EXPECT_EQ(Body(sink), Lines({"before", "char 0"}));
}

TEST(TokenizerText, TerminatorDelimitsTheLastWord) {
  // The closing brace ends the run; the text is read in the host's code
  // page (1252), so the e with acute accent arrives as the byte 0xE9.
  CRtfEventRecorder sink;
  ASSERT_EQ(RunText(CRefString::FromUtf8("{\\rtf1 caf\xC3\xA9}\\par"), sink), 1);
  EXPECT_EQ(Body(sink), Lines({"word rtf 1 1", "before", "char 99", "before", "char 97", "before", "char 102",
                               "before", "char 233", "group-end"}));
  // With no brace to end the run, the terminator completes \par. Unlike a space it is not
  // swallowed as a delimiter, so it also arrives as character 0.
  CRtfEventRecorder last;
  ASSERT_EQ(RunText(CRefString::FromUtf8("\\par"), last), 1);
  EXPECT_EQ(Body(last), Lines({"word par 0 0", "before", "char 0"}));
}

// Inside the font table a hexadecimal character joins the name instead of giving before and char
// events: 82 and 6c become the byte 0x82 and the letter l. In the second entry "\'4" is cut off by
// the backslash of \f2, so its lone digit is dropped and the name is just "B;".
TEST(TokenizerFontTable, HexCharactersBelongToTheFontName) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("{\\fonttbl{\\f0\\fcharset128 \\'82\\'6c Gothic;}{\\f1 \\'4\\f2 B;}}x", {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(sink), Lines({"word fonttbl 0 0", "word f 0 1", "word fcharset 128 1", "symbol '", "symbol '",
                               "font-entry \\x82l Gothic;", "group-end", "word f 1 1", "symbol '", "word f 2 1",
                               "font-entry B;", "group-end", "group-end"}));
}

// Both z characters are used up as digits and give one question mark; the "A" after them is an
// ordinary part of the name.
TEST(TokenizerFontTable, BadHexDigitInFontNameGivesQuestionMark) {
  CRtfEventRecorder sink;
  RunResult r = Tokenize("{\\fonttbl{\\f0 \\'zzA;}}", {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(Body(sink), Lines({"word fonttbl 0 0", "word f 0 1", "symbol '", "font-entry ?A;", "group-end",
                               "group-end"}));
}


// `loaded` is handed out separately so that a caller can tell a buffer that was not accepted from
// a run that produced no events. The buffer stays with the caller and is examined again after the
// call.
std::vector<std::string> TokenizeBuffer(hostabi::BufferObject* buffer, int32_t* loaded) {
  CRtfEventRecorder sink;
  CRtfTextTokenizer tok;
  tok.AddSink(&sink);
  *loaded = tok.LoadFromBuffer(buffer);
  if (*loaded && tok.Begin() && tok.Run()) tok.End();
  return Body(sink);
}

TEST(TokenizerBuffer, SealedBufferIsReadThroughAnUnsealedCopy) {
  const std::string rtf = "{\\rtf1 {\\b bold} and plain text, long enough to be compressed: aaaaaaaaaaaaaaaa}";
  CBufferedStream buffer;
  ASSERT_TRUE(buffer.Setup(kBufferModeEnciphered, 1, 4096, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(buffer.Write(rtf.data(), static_cast<uint32_t>(rtf.size())));
  ASSERT_TRUE(buffer.Seal());
  // Keeps the sealed bytes for the comparison at the end. They must differ from the RTF, otherwise
  // the events below would not show that the content was unsealed before it was read.
  std::string stored(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
  ASSERT_NE(stored, rtf);

  int32_t loaded = 0;
  std::vector<std::string> events = TokenizeBuffer(&buffer, &loaded);
  EXPECT_EQ(loaded, 1);
  // Guards the indexing below; an ASSERT ends the test here if there are too few events.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], "word rtf 1 1");
  EXPECT_EQ(events[1], "word b 0 0");
  EXPECT_EQ(events.back(), "group-end");
  // The caller's buffer is still sealed, with the same stored bytes.
  EXPECT_TRUE(buffer.IsSealed());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size()), stored);
}

TEST(TokenizerBuffer, PlainBufferStaysPlain) {
  const std::string rtf = "{a}";
  CBufferedStream buffer;
  ASSERT_TRUE(buffer.Setup(kBufferModePlain, 0, 4096, 0, nullptr, nullptr, nullptr));
  ASSERT_TRUE(buffer.Write(rtf.data(), 3));
  int32_t loaded = 0;
  EXPECT_EQ(TokenizeBuffer(&buffer, &loaded), Lines({"before", "char 97", "group-end"}));
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(buffer.IsSealed());
  // A null buffer is refused without using up the one input a tokenizer takes, so the load after
  // it succeeds and the next is refused. The buffer was already read above and can be loaded
  // again.
  CRtfTextTokenizer tok;
  EXPECT_EQ(tok.LoadFromBuffer(nullptr), 0);
  EXPECT_EQ(tok.LoadFromBuffer(&buffer), 1);
  EXPECT_EQ(tok.LoadFromBuffer(&buffer), 0);
}


// Covers both outcomes of the dump: 0 with one event per line in `out`, or 2 with the failure's
// name in `err`. The strings are emptied before they are compared again, so the checks do not
// depend on whether the functions append or replace.
TEST(TokenDump, PrintsOneEventALineAndFailsWithTheReason) {
  std::string out, err;
  std::string rtf = "{\\b1 x}";
  EXPECT_EQ(DumpRtfTokens(rtf.data(), static_cast<uint32_t>(rtf.size()), out, err), 0);
  EXPECT_EQ(out, "begin\nstate\nword b 1 1\nbefore\nchar 120\ngroup-end\nend\n");
  EXPECT_EQ(err, "");
  out.clear();
  rtf = "{\\" + std::string(33, 'a') + " ";
  EXPECT_EQ(DumpRtfTokens(rtf.data(), static_cast<uint32_t>(rtf.size()), out, err), 2);
  EXPECT_EQ(err, "error: WordTooLong\n");
  err.clear();
  EXPECT_EQ(DumpRtfTokenFile(u"/no/such/file.rtf", out, err), 2);
  EXPECT_EQ(err, "error: NoInput\n");
  out.clear();
  // VL_SOURCE_DIR has to be defined by the build as a string; the data file is looked up beneath
  // it.
  std::string path = std::string(VL_SOURCE_DIR) + "/richtext/tests/data/hyperlink_field.rtf";
  // The path is widened one char at a time, which keeps ASCII characters as they are.
  EXPECT_EQ(DumpRtfTokenFile(std::u16string(path.begin(), path.end()).c_str(), out, err), 0);
  // The line breaks on both sides make the search match a whole line, not part of a longer target.
  EXPECT_NE(out.find("\nhyperlink https://example.com/page?a=1&b=2\n"), std::string::npos);
}


// The collected name starts afresh after each semicolon, so the second entry is "Times;" and not
// "Arial;Times;". The semicolon itself stays in the text, and no new \f is needed between entries.
TEST(TokenizerFontTable, EntriesWithoutSeparatingWordsStartAfterTheSemicolon) {
  CRtfEventRecorder sink;
  Tokenize("{\\fonttbl{\\f0 Arial;Times;}}", {&sink});
  EXPECT_EQ(Body(sink), Lines({"word fonttbl 0 0", "word f 0 1", "font-entry Arial;", "font-entry Times;",
                               "group-end", "group-end"}));
}

TEST(TokenizerHostile, ManySemicolonsInAFontTableStayLinear) {
  // Each entry carries only its own text, so a megabyte of semicolons makes
  // a megabyte of one-character entries, not a quadratic amount of text.
  struct Counter : CRtfEventRecorder {
    size_t entries = 0, chars = 0;
    // Adds up the length of the zero-terminated text and does not call the base class, so no event
    // string is stored for the million entries.
    int32_t OnFontTableEntryEnd(const char16_t* text) override {
      ++entries;
      while (text[0] != 0) ++text, ++chars;
      return 1;
    }
  } sink;
  std::string rtf = "{\\fonttbl{\\f0 " + std::string(1 << 20, ';') + "}}";
  RunResult r = Tokenize(rtf, {&sink});
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(sink.entries, size_t{1} << 20);
  // As many characters as entries means each entry was a lone semicolon. If the text piled up from
  // entry to entry, the sum would be n(n+1)/2, about 550 billion for n = 1048576.
  EXPECT_EQ(sink.chars, size_t{1} << 20);
}


TEST(TokenizerText, TextThatCannotBeConvertedIsNoInput) {
  CRefString text = CRefString::FromUtf8("{\\rtf1 x}");
  // Armed after `text` has been built, so the string exists and the allocation that fails belongs
  // to SetText. It is cleared again before the recorder and Begin need memory.
  Allocator().FailNthCall(1, 8);
  CRtfTextTokenizer tok;
  EXPECT_EQ(tok.SetText(text), 0);
  Allocator().ClearFailure();
  CRtfEventRecorder sink;
  tok.AddSink(&sink);
  EXPECT_EQ(tok.Begin(), 0);
  EXPECT_EQ(tok.FailReason(), RtfFail::NoInput);
}

// A byte of 0x80 or more is widened with its sign: 0xE9 is -23 as a signed byte, which is 0xFFE9
// as a 16-bit unit. The low byte gives the original back, and ASCII units are unchanged.
TEST(TokenizerText, WidenedUnitsGoBackToTheirBytes) {
  EXPECT_EQ(RtfUnitToByte(u'\xFFE9'), 0xE9);
  EXPECT_EQ(RtfUnitToByte(u'A'), 'A');
}

// Each pass makes its own tokenizer and sink. The threads share the text and the reference
// recorder, which are finished before the first thread starts and are just read after that.
TEST(TokenizerThread, ParsesOnSeveralThreadsShareNothing) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
      "{\\field{\\*\\fldinst{HYPERLINK \"x\"}}{\\fldrslt y}}\\'e9{\\pict 0a0b}text}";
  CRtfEventRecorder reference;
  ASSERT_EQ(Tokenize(rtf, {&reference}).run, 1);
  std::vector<std::thread> threads;
  // Holds int, not bool: std::vector<bool> packs its elements into shared bytes, so writes from
  // different threads would collide. Here each thread writes an element of its own.
  std::vector<int> same(4, 0);
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value because the loop goes on changing `t` while the threads run.
    threads.emplace_back([&, t] {
      bool ok = true;
      for (int i = 0; i < 200 && ok; ++i) {
        CRtfEventRecorder sink;
        ok = Tokenize(rtf, {&sink}).run == 1 && sink.Events() == reference.Events();
      }
      same[static_cast<size_t>(t)] = ok ? 1 : 0;
    });
  }
  // All threads are joined before `same` is read, which also makes their writes visible here.
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(same, (std::vector<int>{1, 1, 1, 1}));
}

// A recorder that takes text in runs: each run is one "run" event, and the
// bytes it is given go on, byte by byte, to the recorder's own events, so
// that its events compare with those of a recorder without runs. It
// consumes at most `takes` bytes of a run (all when negative).
class RunRecorder : public CRtfEventRecorder, public IRtfTextRunSink {
 public:
  // Lets a test stop inside a run. A negative value, or one above the run's length, takes the
  // whole run.
  int32_t takes = -1;
  std::vector<std::string> runs;
  // Stores the run at its full length even when fewer bytes are taken, then feeds the taken ones
  // through the recorder's own char handling and returns that result as the answer for the run.
  int32_t OnTextRun(const uint8_t* bytes, int32_t count) override {
    runs.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    const int32_t n = takes < 0 || takes > count ? count : takes;
    return RtfTextRunByChars(*this, bytes, n);
  }
};

// Backslashes and braces split the text, line ends do not. The space after \b is its delimiter and
// is missing from "bold ", while the space after \'e9 is text and opens " x". The line end after
// \par ends the word and is put back, so it starts the last run.
TEST(TokenizerRuns, TextBetweenBackslashesAndBracesComesAsOneRun) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}plain text\r\n  here\\b bold {\\i it}\\'e9 x\\par\r\nend}";
  RunRecorder runs;
  CRtfEventRecorder chars;
  ASSERT_EQ(Tokenize(rtf, {&runs}).run, 1);
  ASSERT_EQ(Tokenize(rtf, {&chars}).run, 1);
  EXPECT_EQ(runs.Events(), chars.Events());
  // The font table is read in special mode and the hexadecimal character
  // is read as its digits: neither comes in runs.
  EXPECT_EQ(runs.runs, (std::vector<std::string>{"plain text\r\n  here", "bold ", "it", " x", "\r\nend"}));
}

// The prefix "{\rtf1 " is 7 bytes, so a, b and c stand at offsets 7, 8 and 9. Two bytes are taken,
// c is refused, and the position is 10, just behind it. The byte-by-byte sink refuses a and stops
// at 8 by the same rule.
TEST(TokenizerRuns, ByteNotConsumedFailsWhereItStands) {
  RunRecorder runs;
  runs.takes = 2;
  RunResult r = Tokenize("{\\rtf1 abcd}", {&runs});
  EXPECT_EQ(r.run, 0);
  EXPECT_EQ(r.reason, RtfFail::CharUnconsumed);
  EXPECT_EQ(r.position, 10u);  // after the byte that was not taken, as byte by byte
  CRtfEventRecorder::Options o;
  o.charAnswer = 0;
  CRtfEventRecorder decliner(o);
  EXPECT_EQ(Tokenize("{\\rtf1 abcd}", {&decliner}).position, 8u);
}

// With a second sink present the tokenizer does not use the run interface, although the first sink
// offers it. The text is announced to both sinks and offered a byte at a time.
TEST(TokenizerRuns, SeveralSinksGetTheTextByteByByte) {
  RunRecorder first;
  CRtfEventRecorder second;
  ASSERT_EQ(Tokenize("{\\rtf1 ab}", {&first, &second}).run, 1);
  EXPECT_TRUE(first.runs.empty());
  EXPECT_EQ(Body(first), Lines({"word rtf 1 1", "before", "char 97", "before", "char 98", "group-end"}));
}

}  // namespace
}  // namespace vl::test
