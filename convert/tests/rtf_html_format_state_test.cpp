// The writer as a base: the format state a derived sink reads, the answers
// it gives the tokenizer, and its tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/html_control_words.h"
#include "platform/utf16.h"
#include "rtf_html_test_util.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::Convert;
using test::ToUtf8;

// A sink that wants the format tracking without HTML: it writes nothing and
// notes the format of every character.
class FormatProbe : public CRtfHtmlWriter {
 public:
  // A copy of the format at one character. Being values and not pointers into the sink, earlier
  // entries stay as they were when the format changes later.
  struct Seen {
    char ch;
    int32_t bold, italic, underline, color, halfPoints, alignment, left;
    std::string face;
  };

  // Drops the output but reports success, so the run goes on to its end while the result text
  // stays empty.
  int32_t WriteText(const char16_t*) override { return 1; }
  // Replaces the base's handling of a character and does not call it; the format members are read
  // as they stand when the character arrives.
  int32_t OnChar(int32_t ch) override {
    // The values are matched to the fields of Seen by position, so a new field needs its value at
    // the same place here.
    seen.push_back({static_cast<char>(ch), chars.bold, chars.italic, chars.underline, chars.color,
                    chars.halfPoints, para.alignment, para.left, ToUtf8(chars.face)});
    return 1;
  }

  // In document order. The using declarations below open the base's members to the tests, which
  // read them after the conversion.
  std::vector<Seen> seen;
  using CRtfHtmlWriterBase::ansiCodePage;
  using CRtfHtmlWriterBase::chars;
  using CRtfHtmlWriterBase::colors;
  using CRtfHtmlWriterBase::decimalTab;
  using CRtfHtmlWriterBase::defaultFace;
  using CRtfHtmlWriterBase::defaultTab;
  using CRtfHtmlWriterBase::documentCodePage;
  using CRtfHtmlWriterBase::fontNumber;
  using CRtfHtmlWriterBase::fonts;
  using CRtfHtmlWriterBase::para;
  using CRtfHtmlWriterBase::skipNextChar;
};

// One document sets nearly all the tracked state. The letter a has the outer format, b adds italic
// and underline in a group of its own, and c follows \plain.
TEST(RtfHtmlFormatState, ADerivedSinkThatWritesNothingStillSeesTheFormat) {
  FormatProbe probe;
  auto c = Convert(
      "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset0 Times;}}"
      "{\\colortbl;\\red255\\green0\\blue0;}\\deftab360\\pard\\qc\\li720\\tx720\\tx1440\\tqdec"
      "\\f1\\b\\cf1\\fs24 a{\\i\\ul b}\\plain c}",
      probe);
  EXPECT_EQ(c.run, 1);
  EXPECT_EQ(c.html, "");
  // Stops the test here on a wrong count, since the entries are indexed below.
  ASSERT_EQ(probe.seen.size(), 3u);
  const FormatProbe::Seen& a = probe.seen[0];
  EXPECT_EQ(a.ch, 'a');
  EXPECT_EQ(a.face, "Times");
  EXPECT_EQ(a.bold, 1);
  EXPECT_EQ(a.italic, 0);
  // Colours are held as red, green, blue from the high byte down. Index 1 is the red entry because
  // the bare semicolon that opens the colour table makes entry 0.
  EXPECT_EQ(a.color, 0xFF0000);
  EXPECT_EQ(a.halfPoints, 24);
  EXPECT_EQ(a.alignment, kHtmlAlignCenter);
  // Pixels at 96 dpi: 720 twips * 96 / 1440 = 48.
  EXPECT_EQ(a.left, 48);
  const FormatProbe::Seen& b = probe.seen[1];
  EXPECT_EQ(b.italic, 1);
  EXPECT_EQ(b.underline, 1);
  // The inner group never sets bold; it inherits it from the outer one.
  EXPECT_EQ(b.bold, 1);
  const FormatProbe::Seen& p = probe.seen[2];
  EXPECT_EQ(p.face, "Arial");  // the default face after \plain
  EXPECT_EQ(p.bold, 0);
  EXPECT_EQ(p.color, 0);
  // After \plain the size is 0, which stands for no size given, and not the 24 from before.
  EXPECT_EQ(p.halfPoints, 0);

  EXPECT_EQ(probe.fonts.Count(), 2);
  auto* times = static_cast<HtmlFontEntry*>(probe.fonts.Last());
  EXPECT_EQ(times->number, 1);
  EXPECT_EQ(times->charset, 0);
  // Tells a written \fcharset0 from no \fcharset at all. The two differ for text: the first stays
  // Western, the second takes the document's code page.
  EXPECT_EQ(times->charsetGiven, 1);
  EXPECT_EQ(probe.colors.Count(), 2);
  EXPECT_EQ(probe.fontNumber, -1);  // a paragraph opened since: the next \f selects again
  EXPECT_EQ(probe.defaultTab, 360);
  EXPECT_EQ(probe.decimalTab, 1);
  EXPECT_EQ(probe.ansiCodePage, 1252);  // whatever \ansicpg says
  EXPECT_EQ(probe.documentCodePage, 1251u);
  // Tab stops keep the twips of the file, unlike the left indent above, which is turned into
  // pixels.
  ASSERT_EQ(probe.para.tabStops.Count(), 2);
  EXPECT_EQ(probe.para.tabStops[0], 720);
  EXPECT_EQ(probe.para.tabStops[1], 1440);
  EXPECT_EQ(probe.para.chars, &probe.chars);
  EXPECT_EQ(probe.para.owner, &probe);
  EXPECT_EQ(probe.chars.owner, &probe);
}

TEST(RtfHtmlFormatState, TheUnicodeFallbackCountIsVisible) {
  FormatProbe probe;
  Convert("{\\rtf1\\uc3\\u1055}", probe);
  EXPECT_EQ(probe.skipNextChar, 3);
}

// The given name has 36 characters. The default face keeps 26 letters and 5 digits, 31 in all,
// while the font entry keeps 33, so the two limits are separate. The second font leaves the
// default face alone.
TEST(RtfHtmlFormatState, TheDefaultFaceIsTheFirst31CharactersOfTheFirstFont) {
  FormatProbe probe;
  Convert("{\\rtf1{\\fonttbl{\\f0 Abcdefghijklmnopqrstuvwxyz0123456789;}{\\f1 B;}}}", probe);
  EXPECT_EQ(ToUtf8(probe.defaultFace), "Abcdefghijklmnopqrstuvwxyz01234");
  EXPECT_EQ(ToUtf8(static_cast<HtmlFontEntry*>(probe.fonts.First())->name), "Abcdefghijklmnopqrstuvwxyz0123456");
}

// hasParameter is held apart from the value because \b and \b0 both arrive with 0 but mean
// opposite things.
struct WordAnswer {
  const char* name;
  int32_t parameter;
  int32_t hasParameter;
  int32_t answer;
};

// Destinations to skip are matched without regard to case, as Info and PICT show. Other words,
// known or not, are answered as done: an unknown word such as foo does not skip its group here.
TEST(RtfHtmlFormatState, AnswersToControlWords) {
  const WordAnswer cases[] = {
      {"stylesheet", 0, 0, kRtfWordSkipGroup}, {"Info", 0, 0, kRtfWordSkipGroup},
      {"PICT", 0, 0, kRtfWordSkipGroup},       {"pict", 0, 0, kRtfWordSkipGroup},
      {"pntext", 0, 0, kRtfWordSkipGroup},     {"foo", 3, 1, kRtfWordDone},
      {"B", 0, 0, kRtfWordDone},               {"b", 0, 1, kRtfWordDone},
      {"emdash", 0, 0, kRtfWordDone},          {"par", 0, 0, kRtfWordDone},
      {"page", 0, 0, kRtfWordDone},            {"u", 8364, 1, kRtfWordDone},
  };
  for (const WordAnswer& w : cases) {
    CRtfHtmlWriter writer;
    ASSERT_EQ(writer.Begin(), 1);
    EXPECT_EQ(writer.OnControlWord(w.name, w.parameter, w.hasParameter), w.answer) << w.name;
  }
}

// The star is noted in the state handed to SetState, so that call comes first. The same foo that
// is answered as done in an ordinary group now skips the group, while a known word is still
// carried out.
TEST(RtfHtmlFormatState, AnIgnorableDestinationSkipsUnknownWords) {
  CRtfHtmlWriter writer;
  RtfState state = InitialRtfState();
  writer.SetState(&state);
  EXPECT_EQ(writer.OnControlSymbol('*'), 1);
  EXPECT_EQ(state.ignorable, 1);
  EXPECT_EQ(writer.OnControlWord("foo", 0, 0), kRtfWordSkipGroup);
  EXPECT_EQ(writer.OnControlWord("b", 0, 0), kRtfWordDone);
}

TEST(RtfHtmlFormatState, AClosingBraceWithoutGroupStops) {
  CRtfHtmlWriter writer;
  // A null state means that there is no outer group to return to; the answer 0 ends the run.
  EXPECT_EQ(writer.OnGroupEnd(nullptr), 0);
  EXPECT_EQ(writer.WriteSpecialChar(kHwPar), kRtfWordStop);
}

// Plays the tokenizer's part by hand, so the order matters: size and target first, then BeforeChar
// ahead of the character, then End before the result is read. The size is needed for the link tag
// to appear. No font is set, which leaves the family in the style empty.
TEST(RtfHtmlFormatState, AHyperlinkTargetIsEscaped) {
  CRtfHtmlWriter writer;
  ASSERT_EQ(writer.Begin(), 1);
  writer.OnControlWord("fs", 20, 1);
  writer.OnHyperlink(u"a\"b<c");
  writer.BeforeChar();
  writer.OnChar('x');
  writer.End();
  EXPECT_EQ(ToUtf8(writer.GetResultText()), "<A HREF=\"a&quot;b&lt;c\"  Style=\"Font: 13px ; color:#000000;\">x</A>");
}

TEST(RtfHtmlFormatState, FontSizeClasses) {
  // Half-points to the HTML sizes 1 to 7. The pairs sit at the steps: 15 gives 1 and 16 gives 2,
  // 37 gives 5 and 38 gives 6. Zero and negative sizes fall to 1, and the largest integer stays at
  // 7.
  const int32_t cases[][2] = {{20, 2}, {24, 3}, {48, 6}, {50, 7}, {14, 1}, {15, 1}, {16, 2}, {0, 1}, {-9, 1},
                              {28, 4}, {36, 5}, {37, 5}, {38, 6}, {INT32_MAX, 7}};
  for (const auto& c : cases) EXPECT_EQ(CRtfHtmlWriterBase::FontSizeClass(c[0]), c[1]) << c[0];
}

// The constants are indexes into the table, so a word inserted in the middle shifts those after
// it; the fixed numbers below catch that.
TEST(RtfHtmlFormatState, ControlWordTable) {
  for (int32_t i = 0; i < kHtmlControlWordCount; ++i)
    EXPECT_EQ(FindHtmlControlWord(HtmlControlWords[i].name), i) << HtmlControlWords[i].name;
  // The lookup is case-sensitive and does not hold the skipped destinations; OnControlWord knows
  // stylesheet by other means.
  EXPECT_EQ(FindHtmlControlWord("B"), -1);
  EXPECT_EQ(FindHtmlControlWord("stylesheet"), -1);
  EXPECT_EQ(FindHtmlControlWord(""), -1);
  EXPECT_EQ(FindHtmlControlWord(nullptr), -1);
  EXPECT_STREQ(HtmlControlWords[kHwEmdash].name, "emdash");
  EXPECT_STREQ(HtmlControlWords[kHwEndash].name, "endash");
  EXPECT_STREQ(HtmlControlWords[kHwRquote].name, "rquote");
  EXPECT_EQ(kHwEmdash, 48);
  EXPECT_EQ(kHwEndash, 49);
  EXPECT_EQ(kHwRquote, 53);
  int32_t withOne = 0;
  for (int32_t i = 0; i < kHtmlControlWordCount; ++i) {
    // The value a word takes when it has no parameter: 1 makes a bare \b switch bold on, where \b0
    // brings its own 0.
    const int32_t d = HtmlControlWords[i].defaultValue;
    if (i == kHwDeftab) {
      EXPECT_EQ(d, 720);
    } else if (d == 1) {
      ++withOne;
    } else {
      EXPECT_EQ(d, 0) << HtmlControlWords[i].name;
    }
  }
  EXPECT_EQ(withOne, 1 + 2 + 18 + 1);  // rtf; b, i; ul to ulnone; strike
  // The underline words must stay together in the table, from ul to ulnone. The last has the
  // default 1 too, so switching off lies in the word and not in its value.
  for (int32_t i = kHwUl; i <= kHwUlnone; ++i) EXPECT_EQ(HtmlControlWords[i].defaultValue, 1);
}

// A writer limited to a range of the characters, as a derived sink may set it.
class RangeWriter : public CRtfHtmlWriter {
 public:
  // start counts characters from 0. The length takes effect together with rangeLimited; a writer
  // without it is in range from the beginning.
  RangeWriter(uint32_t start, uint32_t length) {
    rangeStart = start;
    rangeLimited = 1;
    rangeLength = length;
  }
};

TEST(RtfHtmlFormatState, OnlyCharactersInTheRangeAreWritten) {
  {
    // Of a, b, c, d at 0 to 3 the range covers 1 and 2.
    RangeWriter writer(1, 2);
    EXPECT_EQ(Convert("{\\rtf1 abcd}", writer).html, "bc");
  }
  {
    // A tab stands for one character.
    RangeWriter writer(1, 1);
    EXPECT_EQ(Convert("{\\rtf1 a\\tab b}", writer).html, "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
  }
  CRtfHtmlWriter whole;
  EXPECT_TRUE(whole.IsInRange());
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

// Builds 100000 fonts, colours and tab stops and then selects by number near the end of the
// tables.
TEST(RtfHtmlFormatState, LargeTablesAreIndexedByNumber) {
  constexpr int kCount = 100000;
  std::string rtf = "{\\rtf1{\\fonttbl";
  for (int i = 0; i < kCount; ++i) rtf += "{\\f" + std::to_string(i) + " F" + std::to_string(i) + ";}";
  rtf += "}{\\colortbl;";
  // Starts at 1 because the bare semicolon above is already entry 0. The mask keeps red within a
  // byte.
  for (int i = 1; i < kCount; ++i) rtf += "\\red" + std::to_string(i & 255) + "\\green1\\blue2;";
  rtf += "}";
  // Of the 200 selections the last one counts: font 99999 - 199 * 7 = 98606 and colour 99999 - 199
  // * 13 = 97412, whose red is 97412 & 255 = 132.
  for (int i = 0; i < 200; ++i) rtf += "\\f" + std::to_string(kCount - 1 - i * 7) + "\\cf" + std::to_string(kCount - 1 - i * 13);
  // The loop below sets position 1 again. Both are kept, which is why the count ends at kCount +
  // 1.
  rtf += "\\tx1";
  for (int i = 0; i < kCount; ++i) rtf += "\\tx" + std::to_string(i);
  rtf += " x}";
  FormatProbe probe;
  Convert(rtf, probe);
  ASSERT_EQ(probe.seen.size(), 1u);
  const int last = kCount - 1 - 199 * 7;
  EXPECT_EQ(probe.seen[0].face, "F" + std::to_string(last));
  const int color = kCount - 1 - 199 * 13;
  EXPECT_EQ(probe.seen[0].color, ((color & 255) << 16) | (1 << 8) | 2);
  EXPECT_EQ(probe.fonts.Count(), kCount);
  EXPECT_EQ(probe.colors.Count(), kCount);
  EXPECT_EQ(probe.para.tabStops.Count(), kCount + 1);
}

}  // namespace
}  // namespace vl
