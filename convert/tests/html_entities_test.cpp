/*
 * Holds the HTML entity decoder, its lookup table and the colour-name table to literal
 * expectations. Text cases run through Decode, which copies the input into a CPlainString, has it
 * decoded in place and hands the result back, so the table check and the parameterized suites
 * share one path. The decoding suites separate named references, whose values come from the table,
 * from numeric ones, whose values are computed from the digits. The colour tests check the table's
 * own rows first and then the lookup by name.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "convert/html_colors.h"
#include "convert/html_entities.h"
#include "html_text_test_util.h"
#include "platform/utf16.h"

namespace vl {
namespace {

// The result is read back as a NUL-terminated string, so an embedded NUL would cut it short. Texts
// with a NUL inside go to the overload that takes a buffer and a length, as
// DecodesInPlaceWithinTheGivenLength does.
std::u16string Decode(std::u16string_view text) {
  CPlainString s(text.data(), static_cast<int32_t>(text.size()));
  // The answer is 1 even when nothing in the text changes. A fatal ASSERT cannot be used here,
  // because the function returns a value.
  EXPECT_EQ(DecodeHTMLEntities(s), 1);
  return std::u16string(s.CStr());
}

// ---- the table ----

TEST(HTMLEntityTable, HasItsRowsInOrderAndAnEndRow) {
  EXPECT_EQ(std::u16string_view(HTMLEntityTable[0].name), u"&quot;");
  EXPECT_EQ(HTMLEntityTable[1].value, 38);
  EXPECT_EQ(std::u16string_view(HTMLEntityTable[4].name), u"&nbsp;");
  // The Latin-1 rows run from 160 to 255 in code order.
  for (size_t row = 4; row < 100; ++row) {
    // Row 4 holds 160 and row 99 holds 160 + 95 = 255, which is why &yuml; is expected at row 99.
    EXPECT_EQ(HTMLEntityTable[row].value, 160 + (row - 4)) << row;
  }
  EXPECT_EQ(std::u16string_view(HTMLEntityTable[99].name), u"&yuml;");
  EXPECT_EQ(std::u16string_view(HTMLEntityTable[100].name), u"&OElig;");
  EXPECT_EQ(std::u16string_view(HTMLEntityTable[124].name), u"&trade;");
  // The last two rows are keyed by a single character instead of a reference: 0x97 turns into a
  // hyphen and 0xA0 into an ordinary blank.
  EXPECT_EQ(HTMLEntityTable[125].name[0], 0x97);
  EXPECT_EQ(HTMLEntityTable[125].value, u'-');
  EXPECT_EQ(HTMLEntityTable[126].name[0], 0xA0);
  EXPECT_EQ(HTMLEntityTable[126].value, u' ');
  // The end row sits at index kHTMLEntityRows, so the count leaves it out and the array is one
  // element longer.
  EXPECT_EQ(HTMLEntityTable[kHTMLEntityRows].name[0], 0);
  EXPECT_EQ(HTMLEntityTable[kHTMLEntityRows].value, 0);
}

TEST(HTMLEntityTable, NamesAreDistinctReferencesThatFitTheirField) {
  std::set<std::u16string> names;
  // Stops two rows early, since the character rows have neither "&" nor ";".
  for (size_t row = 0; row < kHTMLEntityRows - 2; ++row) {
    const std::u16string name(HTMLEntityTable[row].name);
    EXPECT_EQ(name.front(), u'&') << row;
    EXPECT_EQ(name.back(), u';') << row;
    EXPECT_LT(name.size(), 10u) << row;
    // insert answers false in second for a name already in the set, so a duplicate fails with the
    // index of its later row.
    EXPECT_TRUE(names.insert(name).second) << row;
    // Every row decodes to its own value.
    EXPECT_EQ(Decode(name), std::u16string(1, static_cast<char16_t>(HTMLEntityTable[row].value)))
        << row;
  }
}

// ---- decoding ----

struct DecodeCase {
  std::u16string_view text;
  std::u16string_view decoded;
};

class HTMLEntityDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(HTMLEntityDecoding, GivesTheDecodedText) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(test::Utf8(Decode(c.text)), test::Utf8(c.decoded)) << test::Utf8(c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Named, HTMLEntityDecoding,
    testing::Values(
        DecodeCase{u"&amp;lt;", u"&lt;"},            // nothing is decoded twice
        DecodeCase{u"a &lt;b&gt; c", u"a <b> c"},
        DecodeCase{u"&foo;", u"&foo;"},
        DecodeCase{u"&AMP;", u"&AMP;"},              // names are case-sensitive
        DecodeCase{u"&amp", u"&amp"},                // the ";" belongs to the name
        DecodeCase{u"&eacute;", u"\u00E9"},
        DecodeCase{u"&euro;", u"\u20AC"},
        DecodeCase{u"&mdash;&ndash;&OElig;&hellip;", u"--E\u2026"},
        DecodeCase{u"&&amp;&", u"&&&"},
        DecodeCase{u"&frac14;&sup2;", u"\u00BC\u00B2"},
        DecodeCase{u"&verylongname;", u"&verylongname;"},
        // The two character rows apply only in texts that hold an "&".
        DecodeCase{u"a\u00A0b\u0097c", u"a\u00A0b\u0097c"},
        DecodeCase{u"a\u00A0b\u0097c&", u"a b-c&"},
        DecodeCase{u"text before the first &amp; stays", u"text before the first & stays"},
        DecodeCase{u"ab\u0097&lt;", u"ab-<"},
        DecodeCase{u"&nbsp;\u00A0", u"\u00A0 "}));

// Only a ";" or one blank directly behind the digits is consumed. A number too large for any
// character still has all its digits consumed and yields one U+FFFD. Unlike &ndash; in the table,
// &#150; keeps its typographic form, U+2013.
INSTANTIATE_TEST_SUITE_P(
    Numeric, HTMLEntityDecoding,
    testing::Values(
        DecodeCase{u"&#65;", u"A"},
        DecodeCase{u"&#65 x", u"Ax"},                // one blank after the number is consumed
        DecodeCase{u"&#65  x", u"A x"},
        DecodeCase{u"&#65x;y", u"Ax;y"},             // nothing after the digits is skipped
        DecodeCase{u"&#65", u"A"},
        DecodeCase{u"&#x41;&#X42;&#x6a;", u"ABj"},
        DecodeCase{u"&#233;", u"\u00E9"},
        DecodeCase{u"&#8364;", u"\u20AC"},
        // References without digits stay as written.
        DecodeCase{u"&#;", u"&#;"},
        DecodeCase{u"&#", u"&#"},
        DecodeCase{u"&#x;", u"&#x;"},
        DecodeCase{u"&#xg;", u"&#xg;"},
        DecodeCase{u"a&#b", u"a&#b"},
        // Values that are not characters.
        DecodeCase{u"&#0;x", u"\uFFFDx"},
        DecodeCase{u"&#xD800;", u"\uFFFD"},
        DecodeCase{u"&#57343;", u"\uFFFD"},
        DecodeCase{u"&#x110000;", u"\uFFFD"},
        DecodeCase{u"&#99999999999999999999999;z", u"\uFFFDz"},
        // Above the first plane: a surrogate pair.
        DecodeCase{u"&#x1F600;", u"\U0001F600"},
        DecodeCase{u"&#128512;!", u"\U0001F600!"},
        DecodeCase{u"&#x10FFFF;", u"\U0010FFFF"},
        // 128-159 name what code page 1252 has there; its holes stay.
        DecodeCase{u"&#150;&#151;&#128;&#146;", u"\u2013\u2014\u20AC\u2019"},
        DecodeCase{u"&#129;&#157;", u"\u0081\u009D"},
        DecodeCase{u"&#160;", u"\u00A0"}));

TEST(HTMLEntityDecoding, DecodesInPlaceWithinTheGivenLength) {
  char16_t text[] = u"a&lt;b\0&amp;";
  // Drops the literal's own terminator but keeps the NUL in the middle: 13 units less 1 is 12.
  const size_t length = sizeof(text) / sizeof(char16_t) - 1;
  // The length rules, not the NUL: &amp; behind it is decoded too, and the new length is 5.
  const size_t decoded = DecodeHTMLEntities(text, length);
  EXPECT_EQ(std::u16string_view(text, decoded), std::u16string_view(u"a<b\0&", 5));
}

TEST(HTMLEntityDecoding, ATextWithoutAmpersandIsLeftAlone) {
  CPlainString empty;
  EXPECT_EQ(DecodeHTMLEntities(empty), 1);
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(Decode(u"plain text"), u"plain text");
}

TEST(HTMLEntityDecoding, HostileRunsDecodeInOnePass) {
  std::u16string text;
  // None of the nine characters completes a reference: "&#" lacks digits, "&a;" is unknown and
  // "&amp" lacks its ";". The size must therefore stay at 1,800,000, and a search to the end of
  // the text from every "&" would show as a very long run.
  for (int i = 0; i < 200000; ++i) text += u"&#&a;&amp";
  const std::u16string decoded = Decode(text);
  EXPECT_EQ(decoded.size(), text.size());
}

// ---- colours ----

TEST(HTMLColorTable, Has140NamesWithTheirColours) {
  EXPECT_EQ(std::u16string_view(HTMLColorTable[0].name), u"AliceBlue");
  // A COLORREF keeps red in the low byte, so F0 F8 FF reads as 0xFFF8F0.
  EXPECT_EQ(HTMLColorTable[0].color, 0xFFF8F0u);
  EXPECT_EQ(std::u16string_view(HTMLColorTable[kHTMLColorRows - 1].name), u"YellowGreen");
  std::set<std::u16string> names;
  for (const HTMLColor& row : HTMLColorTable) {
    std::u16string lower(row.name);
    // Names must differ even when case is ignored, because the lookup ignores it.
    for (char16_t& c : lower) c = ToLower(c);
    EXPECT_TRUE(names.insert(lower).second) << test::Utf8(lower);
    // With the top byte zero, no row can be confused with 0xFFFFFFFF, the answer for an unknown
    // name.
    EXPECT_LE(row.color, 0xFFFFFFu);
  }
}

struct ColorCase {
  // A plain pointer, so that a case can pass null.
  const char16_t* name;
  COLORREF color;
};

class HTMLColorLookup : public testing::TestWithParam<ColorCase> {};

TEST_P(HTMLColorLookup, AnswersTheColourOfTheName) {
  const ColorCase& c = GetParam();
  EXPECT_EQ(LookupHTMLColor(c.name), c.color) << test::Utf8(c.name ? c.name : u"(null)");
}

INSTANTIATE_TEST_SUITE_P(
    Table, HTMLColorLookup,
    testing::Values(ColorCase{u"yellowgreen", 0x32CD8B}, ColorCase{u"YellowGreen", 0x32CD8B},
                    ColorCase{u"GRAY", 0x7F7F7F}, ColorCase{u"BlanchedAlmond", 0xCDFFFF},
                    ColorCase{u"red", 0x0000FF}, ColorCase{u"Blue", 0xFF0000},
                    ColorCase{u"lime", 0x00FF00}, ColorCase{u"Green", 0x008000},
                    ColorCase{u"navy", 0x800000}, ColorCase{u"DarkOrange", 0x008CFF},
                    ColorCase{u"lawngreen", 0x00FC7C}, ColorCase{u"LightGrey", 0xD3D3D3},
                    // Spellings that are not in the table.
                    ColorCase{u"Grey", 0xFFFFFFFF}, ColorCase{u"DarkGrey", 0xFFFFFFFF},
                    ColorCase{u"LightGray", 0xFFFFFFFF}, ColorCase{u"RebeccaPurple", 0xFFFFFFFF},
                    ColorCase{u"", 0xFFFFFFFF}, ColorCase{u"red ", 0xFFFFFFFF},
                    ColorCase{nullptr, 0xFFFFFFFF}));

}  // namespace
}  // namespace vl
