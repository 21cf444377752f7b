/*
 * Runs small RTF sources through a CRtfCopyFilter that is the only sink of a CRtfTextTokenizer,
 * and compares the written text, the character counter and the target list with fixed
 * expectations. During Run the tokenizer drives the filter, which replaces the source's font and
 * colour numbers by those of the target CRtfFormatList; a test may fill that list beforehand to
 * force different numbers. The Copy helpers keep the required order of calls. Tests that look at
 * the maps, at Reset or at the filter's own operations build the filter by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "richtext/rtf_copy_filter.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtf_copy_test_util.h"

namespace vl::test {
namespace {

// The flag separates "to the end" from a length of 0: From(1) copies everything after the first
// character, Span(1, 0) copies no text at all. The defaults select the whole text.
struct Range {
  uint32_t start = 0;
  int32_t hasLength = 0;
  uint32_t length = 0;
};

Range From(uint32_t start) { return Range{start, 0, 0}; }
Range Span(uint32_t start, uint32_t length) { return Range{start, 1, length}; }

struct CopyResult {
  int32_t run = 0;
  std::string output;
  // Counts the whole source, not just the copied part: `abc\b def` with Span(2, 2) copies two
  // characters and still ends at 6.
  uint32_t counter = 0;
};

// Copies `rtf` (bytes as written) through the filter, in the order the
// export driver uses it.
CopyResult Copy(const std::string& rtf, Range range, CRtfFormatList* target) {
  CRtfCopyFilter filter(range.start, range.hasLength, range.length);
  filter.SetTargetList(target);
  CRtfTextTokenizer tok;
  tok.AddSink(&filter);
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  CopyResult r;
  // `run` stays 0 when Begin refuses, and End is called only after a successful Run, as the
  // tokenizer requires.
  if (tok.Begin()) r.run = tok.Run();
  if (r.run) tok.End();
  r.output = Narrow(filter.GetOutput());
  r.counter = filter.Counter();
  EXPECT_FALSE(filter.Failed());
  return r;
}

// Uses an empty target that is gone afterwards, so fonts are numbered from 0 and only the text and
// the counter can be checked.
CopyResult Copy(const std::string& rtf, Range range = {}) {
  CRtfFormatList target;
  return Copy(rtf, range, &target);
}

// A missing entry and an entry without a face both give an empty string, since a std::u16string
// must not be built from null. Where the difference matters, ask GetFace directly.
std::u16string FaceAt(const CRtfFormatList& list, int32_t i) {
  const char16_t* face = list.At(i) ? list.At(i)->GetFace() : nullptr;
  return face ? face : u"";
}

TEST(RtfCopyFilter, WholeCopyRenumbersFontsAndColoursIntoTheTarget) {
  CRtfFormatList target;
  CTextFormat courier;
  courier.SetFace(u"Courier;");
  ASSERT_EQ(FindOrAddFormatEntry(&target, &courier, false), 0);

  // Courier is already entry 0, so source font 1 becomes `\f0` and Arial is added as entry 1. Red
  // lands in entry 2 but is written as `\cf1`: colour numbers are not entry indexes. Its value
  // 0x0000FF has red in the low byte.
  CopyResult r = Copy(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}{\\colortbl;\\red255\\green0\\blue0;}\\f1\\cf1 Hi\\par}",
      From(0), &target);
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(r.output, "{\\f0 \\cf1 Hi\\par }");
  ASSERT_EQ(target.Count(), 3);
  EXPECT_EQ(FaceAt(target, 0), u"Courier;");
  EXPECT_EQ(FaceAt(target, 1), u"Arial;");
  EXPECT_EQ(target.At(1)->GetColor(), kColorUndefined);
  EXPECT_EQ(target.At(2)->GetFace(), nullptr);
  EXPECT_EQ(target.At(2)->GetColor(), 0x0000FFu);
}

TEST(RtfCopyFilter, MapsHoldTheTargetIndexesBySourceNumber) {
  CRtfFormatList target;
  CRtfCopyFilter filter(0, 0, 0);
  filter.SetTargetList(&target);
  CRtfTextTokenizer tok;
  tok.AddSink(&filter);
  std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}{\\f2 A;}}{\\colortbl;\\red0\\green0\\blue255;"
      "\\red0\\green255\\blue0;\\red0\\green0\\blue255;}x}";
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  ASSERT_TRUE(tok.Begin() && tok.Run());
  tok.End();
  ASSERT_EQ(filter.FontMap().Count(), 3);
  EXPECT_EQ(filter.FontMap()[0], 0);
  EXPECT_EQ(filter.FontMap()[1], 1);
  EXPECT_EQ(filter.FontMap()[2], 0);
  // The empty entry before the first semicolon counts, which makes four. Blue comes after A and B
  // in the target and yet maps to 1, because the two fonts have no colour and take up only number
  // 0. The second blue finds the first one again.
  ASSERT_EQ(filter.ColorMap().Count(), 4);
  EXPECT_EQ(filter.ColorMap()[0], 0);  // the automatic colour: the first entry without one
  EXPECT_EQ(filter.ColorMap()[1], 1);
  EXPECT_EQ(filter.ColorMap()[2], 2);
  EXPECT_EQ(filter.ColorMap()[3], 1);
  EXPECT_EQ(target.Count(), 4);  // A, B, blue, green
}

struct CopyCase {
  // Also becomes the last part of the googletest test name, so it must be unique in the table and
  // hold only letters and digits.
  const char* name;
  std::string rtf;
  Range range;
  std::string expected;
  uint32_t counter;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CopyCase.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class Copies : public testing::TestWithParam<CopyCase> {};

TEST_P(Copies, Output) {
  const CopyCase& c = GetParam();
  CopyResult r = Copy(c.rtf, c.range);
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(r.output, c.expected);
  EXPECT_EQ(r.counter, c.counter);
}

INSTANTIATE_TEST_SUITE_P(
    RtfCopyFilter, Copies,
    testing::Values(
        CopyCase{"DocumentWordsDropped", "{\\rtf1\\ansi\\viewkind4\\uc1 ab}", {}, "{\\ansi \\uc1 ab}", 2},
        // Binary data is not copied, and neither is the word that announces it.
        CopyCase{"BinaryDataDropped", std::string("{\\rtf1 a\\bin3 {}x\\b b}"), {}, "{a\\b b}", 2},
        // Formatting before the range is kept, its text and marks are not.
        CopyCase{"RangeAfterFirstParagraph", "{\\rtf1\\b one\\par\\i two\\par}", From(4), "{\\b \\i two\\par }", 8},
        CopyCase{"RangeInsideParagraph", "{\\rtf1 abc\\b def}", Span(2, 2), "{c\\b d}", 6},
        // After the range only braces and the remaining control symbols.
        CopyCase{"AfterTheRange", "{\\rtf1 ab{\\i cd\\par}\\b ef\\-}", Span(0, 1), "{a{}\\-}", 7},
        CopyCase{"HexCharInRange", "{\\rtf1 caf\\'e9}", Span(3, 1), "{\\'e9}", 4},
        CopyCase{"HexCharOutsideRange", "{\\rtf1 caf\\'e9}", Span(0, 3), "{caf}", 4},
        CopyCase{"HighByte", "{\\rtf1 caf\xe9!}", {}, "{caf\\'e9!}", 5},
        CopyCase{"CountedWords", "{\\rtf1 a\\tab b\\emdash\\endash\\cell\\rquote c}", Span(2, 3),
                 "{b\\emdash \\endash }", 8},
        CopyCase{"LineBreaksAreNotCounted", "{\\rtf1 a\r\nb}", Span(1, 1), "{\r\nb}", 2},
        CopyCase{"EmptyGroupLeavesNoBraces", "{}", {}, "", 0},
        CopyCase{"EmptyInnerGroups", "{\\rtf1 a{}{{}}b}", {}, "{ab}", 2},
        CopyCase{"InfoGroupLeavesNothing", "{\\info{\\title x}}", {}, "", 0},
        CopyCase{"SkippedDestinations",
                 "{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\author me}}{\\pict\\wmetafile8 0102}x}", {}, "{x}",
                 1},
        // A closing brace only for groups whose opening brace was written.
        CopyCase{"LazyGroupsStayBalanced", "{\\rtf1{{\\b x}}y}", {}, "{{\\b x}y}", 2},
        CopyCase{"GroupOpenedByText", "{\\rtf1{{x}}}", {}, "{{x}}", 1},
        // A source cut off inside groups is closed at the end.
        CopyCase{"CutOffSourceIsClosed", "{\\rtf1{\\b x", {}, "{{\\b x}}", 1},
        // Control symbols that stand for text count under the range rule.
        CopyCase{"TextSymbolsInRange", "{\\rtf1 a\\~\\{\\}\\\\\\_b}", Span(1, 5), "{\\~\\{\\}\\\\\\_}", 7},
        CopyCase{"TextSymbolsOutsideRange", "{\\rtf1 a\\~\\{b\\}}", Span(0, 1), "{a}", 5},
        CopyCase{"BackslashLineBreakCounts", "{\\rtf1 a\\\nb}", Span(2, 1), "{b}", 3},
        CopyCase{"OtherSymbolsWrittenAlways", "{\\rtf1 ab\\-\\|\\:cd}", Span(0, 1), "{a\\-\\|\\:}", 4},
        // Words that stand for text are never written outside the range.
        CopyCase{"TextWordsOnlyInRange", "{\\rtf1 a\\line b\\u8364?\\bullet c\\page}", Span(2, 2),
                 "{\\u8364 ?\\bullet c}", 4},
        // References beyond the source's tables are dropped.
        CopyCase{"ReferencesWithoutTable", "{\\rtf1\\f3\\cf2\\highlight1\\cb-1 x}", {}, "{x}", 1},
        CopyCase{"ZeroLengthRangeKeepsOnlyFormatting", "{\\rtf1\\b ab\\par}", Span(1, 0), "{\\b }", 3},
        CopyCase{"RangeReachingPast4G", "{\\rtf1 abc}", Span(1, 0xFFFFFFFFu), "{bc}", 3},
        CopyCase{"NamesIgnoreCase", "{\\RTF1{\\INFO x}\\PAR a}", {}, "{\\PAR a}", 2}),
    [](const testing::TestParamInfo<CopyCase>& i) { return std::string(i.param.name); });

TEST(RtfCopyFilter, ColourWordsAreRenumbered) {
  CRtfFormatList target;
  // Base has no colour and holds number 0, so gray gets 1 and the red added by the copy gets 2.
  // The order is the reverse of the source's, so a colour word that was passed through unchanged
  // would show up.
  CTextFormat first;
  first.SetFace(u"Base;");
  FindOrAddFormatEntry(&target, &first, false);
  CTextFormat gray;
  gray.SetColor(0x808080);
  FindOrAddFormatEntry(&target, &gray, true);
  // Source colours: 1 red, 2 gray; in the target gray is 1 and red 2.
  CopyResult r = Copy(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red128\\green128\\blue128;}"
      "\\cf1\\highlight2\\cb2\\chcbpat1\\brdrcf2\\ulc1\\cf0 x}",
      From(0), &target);
  EXPECT_EQ(r.output, "{\\cf2 \\highlight1 \\cb1 \\chcbpat2 \\brdrcf1 \\ulc2 \\cf0 x}");
}

TEST(RtfCopyFilter, FontNamesKeepTheirCharacterSetAndBytes) {
  CRtfFormatList target;
  // Both names have the same two bytes, once raw and once as `\'` characters. Only the character
  // set keeps the entries apart; a font without `\fcharset` reads as 1 and is written back without
  // the word.
  CopyResult r = Copy("{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset204 \xCA\xF3;}{\\f1\\'ca\\'f3;}}\\f0 x\\f1 y}",
                      From(0), &target);
  EXPECT_EQ(r.output, "{\\f0 x\\f1 y}");
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.At(0)->GetCharset(), 204);
  EXPECT_EQ(target.At(1)->GetCharset(), 1);
  CRtfStringOutput out;
  ASSERT_EQ(target.At(0)->WriteFontEntry(&out, 0), 1);
  ASSERT_EQ(target.At(1)->WriteFontEntry(&out, 1), 1);
  EXPECT_EQ(Narrow(out.Text().c_str()), "{\\f0\\fcharset204 \\'ca\\'f3;}{\\f1 \\'ca\\'f3;}");
}

TEST(RtfCopyFilter, FontTheTargetCannotTakeIsDropped) {
  CRtfFormatList target;
  // With room for one entry A is taken and B is not. The copy still succeeds: `\f1` is left out,
  // so y stays in the font of x.
  target.SetEntryLimit(1);
  CopyResult r = Copy("{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0 x\\f1 y}", From(0), &target);
  EXPECT_EQ(r.run, 1);
  EXPECT_EQ(r.output, "{\\f0 xy}");
  EXPECT_EQ(target.Count(), 1);
}

TEST(RtfCopyFilter, WithoutTargetListReferencesAreDropped) {
  CopyResult r = Copy("{\\rtf1{\\fonttbl{\\f0 A;}}{\\colortbl;}\\f0\\cf0\\b x}", From(0), nullptr);
  EXPECT_EQ(r.output, "{\\b x}");
}

TEST(RtfCopyFilter, ResetKeepsMapsAndOutput) {
  CRtfFormatList target;
  CRtfCopyFilter filter(5, 1, 2);
  filter.SetTargetList(&target);
  {
    // The inner block destroys the tokenizer before Reset, so the checks after it depend on the
    // filter alone. Characters 5 and 6 of the text are f and g.
    CRtfTextTokenizer tok;
    tok.AddSink(&filter);
    std::string rtf = "{\\rtf1{\\fonttbl{\\f0 A;}}\\f0 abcdefgh}";
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    ASSERT_TRUE(tok.Begin() && tok.Run());
    tok.End();
  }
  EXPECT_EQ(Narrow(filter.GetOutput()), "{\\f0 fg}");
  filter.Reset();
  EXPECT_EQ(filter.Counter(), 0u);
  EXPECT_EQ(filter.CopiedDepth(), 0);
  EXPECT_EQ(filter.InRange(), 1);  // the range is now the whole text
  EXPECT_EQ(filter.FontMap().Count(), 1);
  EXPECT_EQ(Narrow(filter.GetOutput()), "{\\f0 fg}");
}

TEST(RtfCopyFilter, NewFilterHasEmptyOutput) {
  CRtfCopyFilter filter(0, 0, 0);
  EXPECT_STREQ(Narrow(filter.GetOutput()).c_str(), "");
  EXPECT_EQ(filter.OutputLength(), 0u);
  // Without a tokenizer state nothing fails.
  EXPECT_EQ(filter.OnChar('a'), 1);
  // No opening brace was written, so closing a group adds none and the output stays `a`.
  EXPECT_EQ(filter.OnGroupEnd(nullptr), 1);
  EXPECT_EQ(Narrow(filter.GetOutput()), "a");
}

TEST(RtfCopyFilter, DeepNestingStaysBalanced) {
  std::string rtf = "{\\rtf1";
  // Even steps open a group with `\b`, odd steps one that directly holds only the next group,
  // except the last, which holds x.
  for (int i = 0; i < 5000; ++i) rtf += i % 2 ? "{" : "{\\b ";
  rtf += "x";
  for (int i = 0; i < 5000; ++i) rtf += "}";
  rtf += "}";
  CopyResult r = Copy(rtf);
  ASSERT_EQ(r.run, 1);
  int depth = 0, lowest = 0;
  for (char c : r.output) {
    depth += c == '{' ? 1 : c == '}' ? -1 : 0;
    // Stays 0 only if no closing brace comes before its opening one; a final depth of 0 alone
    // would not show that. Plain counting works because the source has no escaped braces.
    lowest = std::min(lowest, depth);
  }
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(lowest, 0);
  // 2500 groups with `\b`, the innermost with x and the `\rtf1` group; the other 2499 hold nothing
  // but a group and lose their braces.
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '{'), 2502);
}

// The filter's own operations follow the sink's sixteen in its table.
TEST(RtfCopyFilter, OwnOperationsFollowTheSinkSlots) {
  CRtfCopyFilter* filter = new CRtfCopyFilter(3, 0, 0);
  // Reads the virtual table through the first word of the object. The sink's operations take slots
  // 0 to 15, so a virtual operation added or moved ahead of the ones used here shifts these
  // indexes.
  void** table = *reinterpret_cast<void***>(filter);
  using InRangeSlot = int32_t (*)(CRtfCopyFilter*);
  using OutputSlot = const char16_t* (*)(CRtfCopyFilter*);
  using DeleteSlot = void (*)(CRtfCopyFilter*);
  // The range starts at 3 and nothing has been counted yet, so the answer is 0.
  EXPECT_EQ(reinterpret_cast<InRangeSlot>(table[18])(filter), 0);
  EXPECT_EQ(reinterpret_cast<OutputSlot>(table[21])(filter), filter->GetOutput());
  // The object comes from `new` and is released through this slot, so no `delete` may follow.
  reinterpret_cast<DeleteSlot>(table[19])(filter);
}

}  // namespace
}  // namespace vl::test
