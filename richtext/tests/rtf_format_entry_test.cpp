/*
 * Checks how one format is written as RTF text and how formats are gathered in a list whose
 * positions become table indexes. The writer tests fill a CRtfFormatEntry, let it write into a
 * string output and compare the text. The list tests go through FindOrAddFormatEntry, which
 * compares whole formats or colours alone and adds the format when nothing matches, so the order
 * of lookups within a test matters. By colour, the answer is not the list position but the index
 * in a colour table where all colourless entries share one place. The last test holds both kinds
 * of lookup against a plain walk of the list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "richtext/rtf_format_entry.h"

namespace vl::test {
namespace {

// Replaces what is not ASCII by '?', which would hide a wrong character. The test of a face
// outside ASCII therefore compares the UTF-16 text itself.
std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// Runs one writer on a fresh output and answers its text. The writer has to answer 1 even when it
// has nothing to write, as in the cases that expect an empty string.
template <typename Write>
std::string Written(Write&& write) {
  CRtfStringOutput out;
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
  EXPECT_EQ(write(out), 1);
  return Narrow(out.Text());
}

// --- font-table entries ---------------------------------------------------

struct FontCase {
  // Becomes part of the test's name, so it has to be unique within its suite and made of letters,
  // digits or underscores.
  const char* name;
  const char16_t* face;
  int32_t charset;
  int32_t index;
  const char* expected;
};

// GoogleTest finds this by the type's namespace. Without it a failing case would be printed as the
// raw bytes of the struct.
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class FontEntries : public testing::TestWithParam<FontCase> {};

TEST_P(FontEntries, Written) {
  const FontCase& c = GetParam();
  CRtfFormatEntry e;
  e.SetFace(c.face);
  e.SetCharset(c.charset);
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteFontEntry(&out, c.index); }), c.expected);
}

// Charsets 0, 1 and 65001 give no \fcharset word, while 204 and 238 do. A null face still gives a
// complete entry with its index, so the numbering of the table has no gap.
INSTANTIATE_TEST_SUITE_P(
    RtfFormatEntry, FontEntries,
    testing::Values(FontCase{"UndefinedFace", nullptr, 1, 0, "{\\f0 }"},
                    FontCase{"Charset238", u"Arial", 238, 2, "{\\f2\\fcharset238 Arial}"},
                    FontCase{"Charset0", u"Arial", 0, 1, "{\\f1 Arial}"},
                    FontCase{"Charset1", u"Arial", 1, 1, "{\\f1 Arial}"},
                    FontCase{"Charset65001", u"Arial", 65001, 3, "{\\f3 Arial}"},
                    // A face from a source font table keeps its semicolon.
                    FontCase{"TableFaceKeepsSemicolon", u"Times New Roman;", 204, 4,
                             "{\\f4\\fcharset204 Times New Roman;}"},
                    // Braces and backslashes in a face are escaped, so that
                    // no face ends the entry or starts a control word.
                    FontCase{"BracesEscaped", u"A}{\\b B;", 1, 0, "{\\f0 A\\}\\{\\\\b B;}"},
                    // Bytes the tokenizer widened go back as hexadecimal characters.
                    FontCase{"WidenedBytes", u"\xFFCA\xFFF3;", 204, 5, "{\\f5\\fcharset204 \\'ca\\'f3;}"}),
    [](const testing::TestParamInfo<FontCase>& i) { return std::string(i.param.name); });

TEST(RtfFormatEntry, FaceOutsideAsciiIsWrittenAsItIs) {
  // The output stream converts it to the document's code page.
  CRtfFormatEntry e;
  // U+00E9 is a real character and goes out unchanged, unlike 0xFFCA in the WidenedBytes case
  // above, which stands for the byte CA and becomes \'ca.
  e.SetFace(u"Caf\u00e9");
  CRtfStringOutput out;
  EXPECT_EQ(e.WriteFontEntry(&out, 0), 1);
  EXPECT_EQ(out.Text(), u"{\\f0 Caf\u00e9}");
}

TEST(RtfFormatEntry, PercentInFaceIsText) {
  CRtfFormatEntry e;
  // The face must reach the output as data: used as a format string, it would ask for arguments
  // that do not exist.
  e.SetFace(u"100%s %d");
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteFontEntry(&out, 1); }), "{\\f1 100%s %d}");
}

// --- character formats ----------------------------------------------------

struct CharCase {
  const char* name;
  int32_t font;
  // 0 means that no size is set, and then no \fs word is written, whatever the size field holds.
  int32_t sizeUnit;
  // Written doubled, since \fs counts half points, with the fraction cut off: 10.5 gives 21, and
  // 10.75 gives 21.5 and so 21 as well.
  double size;
  // For weight and italic alike, 2 turns the style on; 0 and 1 write nothing.
  int32_t weight;
  int32_t italic;
  int32_t styleFlags;
  int32_t charset;
  const char* expected;
};

void PrintTo(const CharCase& c, std::ostream* os) { *os << c.name; }

class CharFormats : public testing::TestWithParam<CharCase> {};

TEST_P(CharFormats, Written) {
  const CharCase& c = GetParam();
  CRtfFormatEntry e;
  e.SetSize(c.sizeUnit, c.size);
  e.SetWeight(c.weight);
  e.SetItalic(c.italic);
  e.SetStyleFlags(c.styleFlags);
  e.SetCharset(c.charset);
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteCharFormat(&out, c.font); }), c.expected);
}

// The words come in a fixed order: font, size, \rtlch for charsets 177 and 178, then the styles. A
// single space closes the whole run, so that following text is not read as part of the last word.
// The huge size is clamped to the largest int32_t, because converting a double beyond that range
// is undefined.
INSTANTIATE_TEST_SUITE_P(
    RtfFormatEntry, CharFormats,
    testing::Values(CharCase{"FontOnly", 0, 0, 0.0, 0, 0, 0, 1, "\\f0 "},
                    CharCase{"Size10point5", 1, 6, 10.5, 0, 0, 0, 1, "\\f1\\fs21 "},
                    CharCase{"Size10point75", 1, 6, 10.75, 0, 0, 0, 1, "\\f1\\fs21 "},
                    // Any defined unit gives the word; the unit is not converted.
                    CharCase{"SizeOtherUnit", 1, 3, 2.0, 0, 0, 0, 1, "\\f1\\fs4 "},
                    CharCase{"AllStylesInOrder", 3, 6, 12.0, 2, 2, 2 | 8, 1, "\\f3\\fs24\\b\\ul\\i\\strike "},
                    CharCase{"UprightAndOtherWeights", 2, 0, 0.0, 1, 1, 4, 1, "\\f2 "},
                    CharCase{"Arabic", 1, 0, 0.0, 2, 0, 0, 178, "\\f1\\rtlch\\b "},
                    CharCase{"Hebrew", 1, 0, 0.0, 0, 0, 0, 177, "\\f1\\rtlch "},
                    CharCase{"HugeSizeSaturates", 0, 6, 1e300, 0, 0, 0, 1, "\\f0\\fs2147483647 "},
                    // Without a font (no index could be had) no "\f" word,
                    // and no lone space when nothing else applies.
                    CharCase{"NoFontIndex", -1, 6, 8.0, 0, 0, 0, 1, "\\fs16 "},
                    CharCase{"NothingAtAll", -1, 0, 0.0, 0, 0, 0, 1, ""}),
    [](const testing::TestParamInfo<CharCase>& i) { return std::string(i.param.name); });

TEST(RtfFormatEntry, SizeThatIsNoNumberWritesNoSizeWord) {
  CRtfFormatEntry e;
  // The unit is set, so a \fs word would be due. NaN has no integer value, and the word is left
  // out instead of carrying an arbitrary number.
  e.SetSize(6, std::nan(""));
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteCharFormat(&out, 0); }), "\\f0 ");
}

// --- colours --------------------------------------------------------------

struct ColorCase {
  const char* name;
  // Red is in the lowest byte and blue in the third: 0x00123456 gives red 0x56 = 86, green 0x34 =
  // 52 and blue 0x12 = 18.
  uint32_t color;
  // A colourless entry still writes its semicolon, because a reader numbers the colours by
  // counting them.
  const char* entry;
  const char* word;  // WriteColorWord with index 3
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class Colors : public testing::TestWithParam<ColorCase> {};

TEST_P(Colors, EntryAndWords) {
  const ColorCase& c = GetParam();
  CRtfFormatEntry e;
  e.SetColor(c.color);
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteColorEntry(&out); }), c.entry);
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteColorWord(&out, 3); }), c.word);
  // The border word appears under the same condition as \cf: a case that expects no colour word
  // expects no border word either.
  std::string border = *c.word ? "\\brdrcf3 " : "";
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteBorderColorWord(&out, 3); }), border);
}

INSTANTIATE_TEST_SUITE_P(
    RtfFormatEntry, Colors,
    testing::Values(ColorCase{"Blue", 0x00FF0000u, "\\red0\\green0\\blue255;", "\\cf3 "},
                    ColorCase{"Mixed", 0x00123456u, "\\red86\\green52\\blue18;", "\\cf3 "},
                    ColorCase{"Black", 0u, "\\red0\\green0\\blue0;", "\\cf3 "},
                    ColorCase{"Undefined", kColorUndefined, " ;", ""},
                    ColorCase{"NotAColorRef", 0x01000000u, " ;", ""},
                    // The explicitly-undefined marker is a colour of its own.
                    ColorCase{"ExplicitlyUndefined", kColorExplicitUndefined, "\\red253\\green255\\blue255;",
                              "\\cf3 "}),
    [](const testing::TestParamInfo<ColorCase>& i) { return std::string(i.param.name); });

TEST(RtfFormatEntry, ControlWordNamesAndMissingIndex) {
  CRtfFormatEntry e;
  e.SetColor(0x0000FF);
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteControlWord(&out, u"highlight", 12); }),
            "\\highlight12 ");
  // -1 is the answer of a lookup that could not add the format: no word.
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteControlWord(&out, u"cf", -1); }), "");
  EXPECT_EQ(Written([&](CRtfStringOutput& out) { return e.WriteColorWord(&out, -1); }), "");
}

// An output that refuses everything.
class RefusingOutput : public IRtfOutput {
 public:
  // Answers 0 without looking at the text, so a writer can answer 1 only by ignoring the result or
  // by not writing at all.
  int32_t WriteText(const char16_t*, int32_t) override { return 0; }
};

TEST(RtfFormatEntry, WritersAnswerTheWrite) {
  CRtfFormatEntry e;
  // Needed for the WriteColorWord check: without a colour there would be nothing to write, and the
  // answer would be 1 although the output refuses.
  e.SetColor(0x0000FF);
  RefusingOutput refusing;
  EXPECT_EQ(e.WriteFontEntry(&refusing, 0), 0);
  EXPECT_EQ(e.WriteCharFormat(&refusing, 0), 0);
  EXPECT_EQ(e.WriteColorEntry(&refusing), 0);
  EXPECT_EQ(e.WriteColorWord(&refusing, 1), 0);
  // A null output is answered like a failed write, not dereferenced.
  EXPECT_EQ(e.WriteFontEntry(nullptr, 0), 0);
}

// --- the list -------------------------------------------------------------

CTextFormat& WithColor(CTextFormat& f, uint32_t color) {
  f.SetColor(color);
  return f;
}

TEST(RtfFormatList, LookupByColorAnswersColorTableIndexes) {
  CRtfFormatList list;
  CTextFormat undefined, red, blue, green;
  WithColor(red, 0x0000FF);
  WithColor(blue, 0xFF0000);
  WithColor(green, 0x00FF00);
  CTextFormat undefinedAgain;
  undefinedAgain.SetFace(u"Arial");  // a different format, but no colour either

  // [undefined, red, undefined, blue], added by full comparison.
  ASSERT_EQ(FindOrAddFormatEntry(&list, &undefined, false), 0);
  ASSERT_EQ(FindOrAddFormatEntry(&list, &red, false), 1);
  ASSERT_EQ(FindOrAddFormatEntry(&list, &undefinedAgain, false), 2);
  ASSERT_EQ(FindOrAddFormatEntry(&list, &blue, false), 3);

  // By colour, the answer is the position less the colourless entries up to it, not counting the
  // first. Blue is at 3 with two of them before it, so 3 - 1 = 2; red is at 1 with one before it
  // and stays 1. Both colourless formats answer 0, the first such entry, although their faces
  // differ.
  EXPECT_EQ(FindOrAddFormatEntry(&list, &red, true), 1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &blue, true), 2);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &undefined, true), 0);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &undefinedAgain, true), 0);
  EXPECT_EQ(list.Count(), 4);

  // A new colour goes to the end of the list and after blue in the table.
  EXPECT_EQ(FindOrAddFormatEntry(&list, &green, true), 3);
  EXPECT_EQ(list.Count(), 5);
  EXPECT_EQ(list.At(4)->GetColor(), 0x00FF00u);

  // The argument is an exclusive bound: position 2 is itself colourless but is not counted for 2,
  // only for 3. A bound past the end counts the whole list.
  EXPECT_EQ(list.UndefinedColorsBefore(0), 0);
  EXPECT_EQ(list.UndefinedColorsBefore(2), 1);
  EXPECT_EQ(list.UndefinedColorsBefore(3), 2);
  EXPECT_EQ(list.UndefinedColorsBefore(99), 2);
}

TEST(RtfFormatList, EqualFormatIsAddedOnce) {
  CRtfFormatList list;
  CTextFormat a, sameInOtherCase, otherSize;
  a.SetFace(u"Arial;");
  a.SetSize(6, 12.0);
  sameInOtherCase.SetFace(u"ARIAL;");
  sameInOtherCase.SetSize(6, 12.0);
  otherSize.SetFace(u"Arial;");
  otherSize.SetSize(6, 14.0);

  EXPECT_EQ(FindOrAddFormatEntry(&list, &a, false), 0);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &a, false), 0);
  // Faces are compared without regard to case, so this finds the first entry. The size is part of
  // the comparison and makes the next format a new one.
  EXPECT_EQ(FindOrAddFormatEntry(&list, &sameInOtherCase, false), 0);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &otherSize, false), 1);
  EXPECT_EQ(list.Count(), 2);
  // The entry is a copy: changing the format afterwards changes nothing.
  a.SetFace(u"Courier;");
  EXPECT_EQ(std::u16string(list.At(0)->GetFace()), u"Arial;");
}

TEST(RtfFormatList, NullFormatOrListAnswersMinusOne) {
  CRtfFormatList list;
  CTextFormat f;
  EXPECT_EQ(FindOrAddFormatEntry(&list, nullptr, false), -1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, nullptr, true), -1);
  EXPECT_EQ(FindOrAddFormatEntry(nullptr, &f, false), -1);
  EXPECT_EQ(list.Count(), 0);
  // A position outside the list answers null, at either end.
  EXPECT_EQ(list.At(0), nullptr);
  EXPECT_EQ(list.At(-1), nullptr);
}

TEST(RtfFormatList, NoRoomAnswersMinusOneAndAddsNothing) {
  CRtfFormatList list;
  list.SetEntryLimit(2);
  CTextFormat a, b, c;
  a.SetFace(u"A;");
  b.SetFace(u"B;");
  c.SetFace(u"C;");
  // Gives this format a colour the list does not hold, so that the lookup by colour below also has
  // to add it and meets the limit.
  WithColor(c, 0x123456);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &a, false), 0);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &b, false), 1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &c, false), -1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &c, true), -1);
  EXPECT_EQ(list.Count(), 2);
  // What is there is still found, and the indexes are intact.
  EXPECT_EQ(FindOrAddFormatEntry(&list, &b, false), 1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &a, true), 0);
  // Both entries are colourless and both are counted, so the two refused attempts left no trace in
  // the colour bookkeeping.
  EXPECT_EQ(list.UndefinedColorsBefore(2), 2);
}

TEST(RtfFormatList, ClearEmptiesTheListAndItsIndexes) {
  CRtfFormatList list;
  CTextFormat a;
  a.SetFace(u"A;");
  WithColor(a, 0x0000FF);
  ASSERT_EQ(FindOrAddFormatEntry(&list, &a, false), 0);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  CTextFormat b;
  EXPECT_EQ(FindOrAddFormatEntry(&list, &b, false), 0);
  // The list holds just the colourless b, so the red format is added at position 1. Had the old
  // colour index survived Clear, the answer would be the stale position 0.
  EXPECT_EQ(FindOrAddFormatEntry(&list, &a, true), 1);
}

// A colour container whose colours the test changes between lookups.
class ChangingElement : public IColorElement {
 public:
  uint32_t color = 0;
  void Reserved0() override {}
  // The count is a constant: the object is a member of a container that lives on the test's stack,
  // so no Release may delete it.
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  void Reserved3() override {}
  uint32_t ColorByPointer() override { return color; }
  uint32_t ColorValue() override { return color; }
};

class ChangingContainer : public IColorContainer {
 public:
  ChangingElement element;
  void Reserved0() override {}
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  // Answers the same element for any pair of ids, so the values given to SetIds in the test are
  // arbitrary.
  IColorElement* GetElement(int32_t, int32_t) override { return &element; }
};

TEST(RtfFormatList, ColorsFromAContainerAreReadAtEachLookup) {
  // Declared before the list and the formats, and so destroyed after them: they refer to it until
  // their own end.
  ChangingContainer container;
  container.element.color = 0x0000FF;
  CRtfFormatList list;
  CTextFormat plain, fromContainer, red, green;
  WithColor(red, 0x0000FF);
  WithColor(green, 0x00FF00);
  fromContainer.SetColorContainer(&container);
  fromContainer.GetColorRef()->SetIds(1, 2);

  ASSERT_EQ(FindOrAddFormatEntry(&list, &plain, false), 0);
  ASSERT_EQ(FindOrAddFormatEntry(&list, &fromContainer, false), 1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &red, true), 1);
  // Changes the colour of an entry already in the list. Position 1 now answers to green, and red
  // is no longer found and gets a new entry at 2. A colour remembered from the time of adding
  // would give the opposite answers.
  container.element.color = 0x00FF00;
  EXPECT_EQ(FindOrAddFormatEntry(&list, &green, true), 1);
  EXPECT_EQ(FindOrAddFormatEntry(&list, &red, true), 2);  // added now
  EXPECT_EQ(list.Count(), 3);
  container.element.color = kColorUndefined;
  // The plain entry and the one from the container are both colourless now, so the count follows
  // the container as well.
  EXPECT_EQ(list.UndefinedColorsBefore(2), 2);
}

// The lookups as a plain walk of the list, the way the font and colour
// tables are read: the indexed lookups must answer exactly the same.
int32_t WalkLookup(const CRtfFormatList& list, ITextFormatProperties* f, bool byColor, bool* found) {
  int32_t undefined = 0;
  *found = false;
  // Without a match this stays the end of the list, the place where the format will be added.
  int32_t position = list.Count();
  for (int32_t i = 0; i < list.Count(); ++i) {
    CRtfFormatEntry* e = list.At(i);
    // Counted before the comparison, so that a colourless match includes itself. The first one
    // then gives a count of 1, and nothing is taken off.
    if (!IsColorDefined(e->GetColor())) ++undefined;
    if (byColor ? e->GetColor() == f->GetColor() : e->IsEqual(f) == 1) {
      *found = true;
      position = i;
      break;
    }
  }
  // The first colourless entry keeps its place in the colour table, the later ones take none. A
  // colour at position 3 after two colourless entries gets 3 - 1 = 2.
  return byColor ? position - (undefined > 1 ? undefined - 1 : 0) : position;
}

TEST(RtfFormatList, IndexedLookupsAnswerAsAWalkWould) {
  // The fixed seed makes each run repeat the same sequence, so the round number in a failure
  // message is enough to reproduce it.
  std::mt19937 random(12345);
  // Few values on purpose, so that formats recur and both finding and adding are exercised. The
  // two spellings of Arial have to count as one face.
  const char16_t* faces[] = {nullptr, u"Arial;", u"ARIAL;", u"Courier;", u"Times;"};
  const uint32_t colors[] = {kColorUndefined, kColorExplicitUndefined, 0x0000FF, 0x00FF00, 0, 0x01000000};
  CRtfFormatList list;
  for (int round = 0; round < 3000; ++round) {
    CTextFormat f;
    f.SetFace(faces[random() % 5]);
    f.SetColor(colors[random() % 6]);
    if (random() % 3 == 0) f.SetSize(6, static_cast<double>(random() % 3) * 0.5);
    if (random() % 4 == 0) f.SetWeight(2);
    // Both kinds of lookup work on the same list, so an entry added by one has to be found by the
    // other.
    bool byColor = random() % 2 == 0;
    bool found = false;
    int32_t expected = WalkLookup(list, &f, byColor, &found);
    int32_t before = list.Count();
    ASSERT_EQ(FindOrAddFormatEntry(&list, &f, byColor), expected) << "round " << round;
    // A match must leave the list as it was, and a miss must add exactly one entry.
    ASSERT_EQ(list.Count(), before + (found ? 0 : 1)) << "round " << round;
  }
}

}  // namespace
}  // namespace vl::test
