// The layout sink: which nodes an RTF text becomes, with their texts and
// the character and paragraph records they were given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtflayout/layout_node.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/paragraph_record.h"
#include "rtflayout/rtf_node_parse.h"
#include "rtflayout/picture_node.h"
#include "rtflayout/tab_node.h"
#include "rtflayout/table_row_node.h"

namespace vl {
namespace {

using hostabi::CharacterRecord;

// The nodes of a parse, released with the holder.
struct Parsed {
  CLayoutNodeList list;
  bool ok = false;
  // The tests mostly pass a temporary string that is gone after this constructor, so the nodes
  // must not point into the RTF text.
  explicit Parsed(const std::string& rtf) { ok = ParseRtfIntoNodes(rtf.c_str(), rtf.size(), &list); }
  // Runs after a failed parse as well, so nodes made before the failure are released too.
  ~Parsed() { list.ReleaseNodes(); }
  int32_t Count() const { return list.Count(); }
  // Answers a borrowed pointer; the list keeps the reference, and the node lasts as long as this
  // holder.
  CLayoutNode* At(int32_t i) const { return list.At(i); }
  // "text", "tab" or "break" with the text: one entry per node.
  std::vector<std::u16string> Describe() const {
    std::vector<std::u16string> out;
    for (int32_t i = 0; i < Count(); ++i) {
      CLayoutNode* n = At(i);
      // Plain text has no prefix, so a tab or page break cannot pass for a run that happens to
      // hold the same character.
      const std::u16string kind = n->IsTab() ? u"tab:" : n->IsLineBreakNode() ? u"break:" : u"";
      out.push_back(kind + n->GetText());
    }
    return out;
  }
};

using Texts = std::vector<std::u16string>;

TEST(RtfLayoutSink, NodeTexts) {
  // A paragraph end closes its run with a line feed, so "one" and "two" are two nodes, while \line
  // puts the line feed inside the run and "a\nb" stays one. An empty paragraph still gets a node,
  // with just the line feed. Tabs and page breaks split the text around them.
  const struct {
    const char* rtf;
    Texts nodes;
  } cases[] = {
      {"{\\rtf1 one\\par two}", {u"one\n", u"two"}},
      {"{\\rtf1 a\\line b}", {u"a\nb"}},
      {"{\\rtf1 don\\rquote t}", {u"don't"}},
      {"{\\rtf1 a\\emdash b\\endash c}", {u"a\u2014b\u2013c"}},
      {"{\\rtf1 \\page}", {u"break:\n"}},
      {"{\\rtf1 a\\page b}", {u"a", u"break:\n", u"b"}},
      {"{\\rtf1 a\\~b}", {u"a\u00a0b"}},
      {"{\\rtf1 a\\{b\\}}", {u"a{b}"}},
      {"{\\rtf1 a\\\\b\\_c\\-d}", {u"a\\b_c-d"}},
      {"{\\rtf1 a\r\nb\n}", {u"ab"}},
      {"{\\rtf1 \\u8364?x}", {u"\u20acx"}},
      {"{\\rtf1 \\lquote a\\rdblquote\\bullet}", {u"\u2018a\u201d\u2022"}},
      {"{\\rtf1 a\\par\\par b}", {u"a\n", u"\n", u"b"}},
      {"{\\rtf1 x\\tab y}", {u"x", u"tab:\t", u"y"}},
      {"{\\rtf1 {\\*\\unknown hidden}shown}", {u"shown"}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    Parsed p(c.rtf);
    EXPECT_TRUE(p.ok);
    EXPECT_EQ(p.Describe(), c.nodes);
  }
}

TEST(RtfLayoutSink, BytesConvertInTheFontsCodePage) {
  // The byte FF is U+044F under character set 204 and U+00FF under \ansi, so the font in force
  // decides. Bytes followed by \line or \emdash must be converted before that character is added,
  // or the order would change.
  const struct {
    const char* rtf;
    std::u16string text;
  } cases[] = {
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'c0}", u"\u0410"},
      {"{\\rtf1\\ansi \\'e9t\\'ff}", u"\u00e9t\u00ff"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'ff}", u"\u044f"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset204 X;}}\\f0 \\'e0\\line\\'e1}", u"\u0430\n\u0431"},
      {"{\\rtf1\\ansi a\\'e9\\emdash b}", u"a\u00e9\u2014b"},
      // A lead byte of code page 932 with nothing after it has no character.
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 J;}}\\f0 a\\'82}", u"a\ufffd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    Parsed p(c.rtf);
    // One node in each case: converting bytes must not start a new run. Fatal, as At(0) is read
    // next.
    ASSERT_EQ(p.Count(), 1);
    EXPECT_EQ(std::u16string(p.At(0)->GetText()), c.text);
  }
}

TEST(RtfLayoutSink, AFormatChangeStartsARun) {
  Parsed p("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 \\b a\\b0 b}");
  // The space after \b and \b0 ends the control word and is not part of the text.
  ASSERT_EQ(p.Describe(), (Texts{u"a", u"b"}));
  const CharacterRecord& bold = p.At(0)->CharFormat();
  const CharacterRecord& plain = p.At(1)->CharFormat();
  EXPECT_NE(bold.flags & hostabi::kCharBold, 0u);
  EXPECT_EQ(plain.flags & hostabi::kCharBold, 0u);
  EXPECT_EQ(std::u16string(plain.face), u"Arial");
  // \fs counts half points: 24 of them are 12 points or 240 twips.
  EXPECT_EQ(plain.sizeTwips, 240);
  // Colour 0 of the writer is black, and it is set.
  EXPECT_EQ(plain.color, 0u);
  EXPECT_NE(plain.flags & hostabi::kCharColorSet, 0u);
  EXPECT_EQ(plain.flags & hostabi::kCharBackColorSet, 0u);
}

TEST(RtfLayoutSink, ItalicQuoteInTimesNewRomanIsARunOfItsOwn) {
  Parsed p("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\i a\"b}");
  // The quote is split off when the font is Times New Roman and italic; the same text upright,
  // below, stays one run.
  EXPECT_EQ(p.Describe(), (Texts{u"a", u"\"", u"b"}));
  Parsed upright("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0 a\"b}");
  EXPECT_EQ(upright.Describe(), (Texts{u"a\"b"}));
}

TEST(RtfLayoutSink, CharacterRecords) {
  // The colour table starts with an empty entry 0, so \cf1 is red and \highlight2 is blue.
  Parsed p(
      "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Liberation Serif;}}{\\colortbl;\\red255\\green0\\blue0;"
      "\\red0\\green0\\blue255;}\\f1\\fs30\\cf1\\highlight2\\ul\\strike\\i\\super x}");
  ASSERT_EQ(p.Count(), 1);
  const CharacterRecord& r = p.At(0)->CharFormat();
  EXPECT_EQ(std::u16string(r.face), u"Liberation Serif");
  EXPECT_EQ(r.sizeTwips, 300);
  EXPECT_EQ(r.color, 0x0000FFu);      // red as a COLORREF
  EXPECT_EQ(r.backColor, 0xFF0000u);  // blue
  const uint32_t want = hostabi::kCharFaceSet | hostabi::kCharSizeSet | hostabi::kCharColorSet |
                        hostabi::kCharBackColorSet | hostabi::kCharUnderline | hostabi::kCharStrikeOut |
                        hostabi::kCharItalic | hostabi::kCharSuperscript;
  // The whole word is compared, so a flag set without need fails the test just like a missing one.
  EXPECT_EQ(r.flags, want);
  EXPECT_EQ(r.baselineOffset, 3);

  // Neither face nor size: the first font at 12 points.
  Parsed bare("{\\rtf1{\\fonttbl{\\f3 Courier New;}}x}");
  ASSERT_EQ(bare.Count(), 1);
  EXPECT_EQ(std::u16string(bare.At(0)->CharFormat().face), u"Courier New");
  EXPECT_EQ(bare.At(0)->CharFormat().sizeTwips, 240);
}

TEST(RtfLayoutSink, ParagraphRecords) {
  // The second \pard resets the paragraph, so "b" has no left indent although "a" had 720. Without
  // \slmult1 the spacing of "b" is a length, and its minus sign is kept. Indents and spaces stay
  // in twips.
  Parsed p("{\\rtf1\\pard\\qc\\li720\\fi-360\\sb120\\sa240\\sl360\\slmult1 a\\par\\pard\\qr\\sl-300 b\\par}");
  ASSERT_EQ(p.Count(), 2);
  const ParagraphRecord& a = p.At(0)->ParaFormat();
  EXPECT_EQ(a.alignment, kAlignCentre);
  EXPECT_EQ(a.leftIndent, 720);
  EXPECT_EQ(a.firstLineIndent, -360);
  EXPECT_EQ(a.spaceBefore, 120);
  EXPECT_EQ(a.spaceAfter, 240);
  EXPECT_EQ(a.lineSpacingMode, kLineSpacingMultiple);
  EXPECT_EQ(a.lineSpacing, 30);  // 360 / 240 x 20
  const ParagraphRecord& b = p.At(1)->ParaFormat();
  EXPECT_EQ(b.alignment, kAlignRight);
  EXPECT_EQ(b.leftIndent, 0);
  EXPECT_EQ(b.lineSpacingMode, kLineSpacingLength);
  EXPECT_EQ(b.lineSpacing, -300);
}

TEST(RtfLayoutSink, TabNodeTakesTheStops) {
  Parsed p("{\\rtf1\\deftab360\\tx2250\\tqdec\\tab x}");
  ASSERT_EQ(p.Describe(), (Texts{u"tab:\t", u"x"}));
  // The cast is unchecked; it relies on the assertion above, which found a tab in first place.
  auto* tab = static_cast<CTabNode*>(p.At(0));
  ASSERT_EQ(tab->Stops().Count(), 1);
  EXPECT_EQ(tab->Stops()[0], 2250);
  EXPECT_EQ(tab->DefaultInterval(), 360);
  EXPECT_TRUE(tab->IsDecimal());
}

// The texts of a row's cells, one entry per cell, its nodes' texts run together.
Texts CellTexts(const CTableRowNode& row) {
  Texts out;
  for (int32_t i = 0; i < row.CellCount(); ++i) {
    // An empty cell adds an empty text, so the entries keep the index of their cells.
    std::u16string text;
    const TableCell* cell = row.Cell(i);
    for (int32_t n = 0; n < cell->nodes.Count(); ++n) text += cell->nodes[n]->GetText();
    out.push_back(text);
  }
  return out;
}

TEST(RtfLayoutSink, TableRowsTakeTheirCellsContent) {
  const struct {
    const char* rtf;
    Texts cells;
  } cases[] = {
      {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row}", {u"a", u"b"}},
      // Text after the last defined cell stays in it.
      {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell c\\row}", {u"a", u"bc"}},
      // A stray border word in a cell is a paragraph word.
      {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\brdrs\\cell b\\cell\\row}", {u"a", u"b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    Parsed p(c.rtf);
    // The whole row is a single node in the list; the runs inside it belong to its cells.
    ASSERT_EQ(p.Count(), 1);
    auto* row = dynamic_cast<CTableRowNode*>(p.At(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(CellTexts(*row), c.cells);
    // \cellx gives right edges, so the second width is 2000 - 1000.
    EXPECT_EQ(row->Cell(1)->width, 1000);
  }
  // Without \intbl the text is no cell's.
  Parsed outside("{\\rtf1\\trowd\\cellx1000 a\\cell\\row\\pard after}");
  // The row is still made, with an empty text and ahead of "a", which becomes an ordinary node
  // beside it.
  EXPECT_EQ(outside.Describe(), (Texts{u"", u"a", u"after"}));
}

TEST(RtfLayoutSink, CellPatternsAndCentredRows) {
  // \cbpat1 stands among the row's words and must not disturb them: one cell with its text
  // remains, and \trqc centres the row.
  Parsed p("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\trowd\\trqc\\cbpat1\\cellx1000\\intbl a\\cell\\row}");
  ASSERT_EQ(p.Count(), 1);
  auto* row = dynamic_cast<CTableRowNode*>(p.At(0));
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsCentred());
  EXPECT_EQ(CellTexts(*row), (Texts{u"a"}));
}

TEST(RtfLayoutSink, PicturesTakeTheirScaledGoalSize) {
  // The goal is scaled in percent: 1440 at 50 is 720, and a height without a scale stays 720.
  // Without a goal the pixel size counts at 15 twips each, so 24 by 16 gives 360 by 240. A product
  // too large for int32 stops at the maximum, and a height that is not given is 0.
  const struct {
    const char* rtf;
    int32_t width, height;
  } cases[] = {
      {"{\\rtf1 a{\\pict\\picwgoal1440\\pichgoal720\\picscalex50\\pngblip 89504e47}b}", 720, 720},
      {"{\\rtf1 a{\\pict\\picw24\\pich16\\pngblip 00}b}", 360, 240},
      {"{\\rtf1 a{\\pict\\picwgoal2147483647\\picscalex2147483647 00}b}", INT32_MAX, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rtf);
    Parsed p(c.rtf);
    ASSERT_EQ(p.Describe(), (Texts{u"a", u"", u"b"}));
    auto* picture = static_cast<CPictureNode*>(p.At(1));
    EXPECT_EQ(picture->GoalWidth(), c.width);
    EXPECT_EQ(picture->GoalHeight(), c.height);
    // A picture has no text but takes one position.
    EXPECT_EQ(picture->GetLength(0, -1), 1);
  }
  // The source position covers exactly the hexadecimal data.
  const std::string rtf = "{\\rtf1{\\pict\\pngblip 0a0b}}";
  Parsed p(rtf);
  ASSERT_EQ(p.Count(), 1);
  const PictureContent& content = static_cast<CPictureNode*>(p.At(0))->Content();
  EXPECT_EQ(content.sourcePosition, static_cast<int64_t>(rtf.find("0a0b")));
  // Hexadecimal digits are counted, not the two bytes they stand for.
  EXPECT_EQ(content.hexLength, 4);
}

TEST(RtfLayoutSink, SaturatedValuesAreClamped) {
  Parsed p("{\\rtf1\\fs2147483647\\li2147483647\\fi-2147483648\\sb2147483647\\sl2147483647\\slmult1 x}");
  ASSERT_EQ(p.Count(), 1);
  // Half points times 10 would exceed int32, so the size stops at the largest value.
  EXPECT_EQ(p.At(0)->CharFormat().sizeTwips, INT32_MAX);
  // Just the sign is checked: a wrapped indent would be negative.
  EXPECT_GT(p.At(0)->ParaFormat().leftIndent, 0);
}

TEST(RtfLayoutSink, AFailedParseAnswersFalse) {
  Parsed p("{\\rtf1 a\\abcdefghijabcdefghijabcdefghijabc b}");
  EXPECT_FALSE(p.ok);
}

}  // namespace
}  // namespace vl

namespace vl {
namespace {

TEST(RtfLayoutSink, RunsKnowWhetherTheyReadRightToLeftAcrossTextChanges) {
  Parsed p("{\\rtf1 ab\\u1488?c}");
  ASSERT_EQ(p.Count(), 1);
  CLayoutNode* run = p.At(0);
  EXPECT_EQ(run->HasRightToLeft(), 1);
  // Asked twice because the second answer has to match the first.
  EXPECT_EQ(run->HasRightToLeft(), 1);
  ASSERT_TRUE(run->SetText(u"abc"));
  // The new text has no such character. An answer remembered from the old text would still be 1
  // here, so SetText has to make the run look again.
  EXPECT_EQ(run->HasRightToLeft(), 0);
  ASSERT_TRUE(run->SetText(u"\u0627"));
  EXPECT_EQ(run->HasRightToLeft(), 1);
}

}  // namespace
}  // namespace vl
