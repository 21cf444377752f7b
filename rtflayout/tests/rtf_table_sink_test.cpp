/*
 * Feeds RTF table words to CRtfTableSink and checks the answers, the stored row and cell
 * definitions, and the calls on the table events, recorded as strings such as "cell-end 1". Answer
 * 1 (kRtfWordDone) means the word was taken, 4 that it goes on to the next sink. A row definition
 * opens with trowd and closes with row or another trowd. In between, side words choose a border,
 * border words change it, and cellx ends a cell definition. The finished row is handed over as
 * "apply N", N being its cell count.
 */
#include "rtflayout/rtf_table_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rtflayout/rtf_table_keywords.h"
#include "rtflayout/tests/table_sink_test_util.h"

namespace vl {
namespace {

using test::TableParse;
using test::TableSinkFixture;
using Events = std::vector<std::string>;
using Answers = std::vector<int32_t>;

TEST(TableSink, OutsideARowDefinitionOnlyTrowdAndCellAreTaken) {
  struct Case {
    const char* words;
    Answers answers;
    Events events;
  };
  // intbl is the odd case: it reports in-table yet answers 4, so the next sink sees it too. The
  // border words answer 4 even after trbrdrt, because that side word is itself ignored while no
  // row definition is open.
  const Case cases[] = {
      {"\\cellx1000", {4}, {}},
      {"\\intbl", {4}, {"in-table"}},
      {"\\b", {4}, {}},
      {"\\pard", {4}, {}},
      {"\\row", {4}, {}},
      {"\\trgaph108\\clpadl10\\brdrs\\trbrdrt\\brdrw10", {4, 4, 4, 4, 4}, {}},
      // no cell defined: the text is flushed where it is
      {"\\cell", {1}, {"flush"}},
      {"\\trowd", {1}, {"row-start 2"}},
  };
  for (const Case& c : cases) {
    TableSinkFixture f;
    EXPECT_EQ(f.Words(c.words), c.answers) << c.words;
    EXPECT_EQ(f.events.events, c.events) << c.words;
  }
}

TEST(TableSink, RowEvents) {
  struct Case {
    const char* words;
    Events events;
  };
  // A trowd met while a row is open first closes it: row-end 2 and apply come before the new
  // row-start. The row word closes with row-end 5 instead, and centring is reported between
  // row-end and apply.
  const Case cases[] = {
      {"\\trowd", {"row-start 2"}},
      {"\\trowd\\cellx1000\\trowd", {"row-start 2", "row-end 2", "apply 1", "row-start 2"}},
      {"\\trowd\\trqc\\cellx1000\\row", {"row-start 2", "row-end 5", "centred", "apply 1"}},
      // a row's centring does not carry over to the next row
      {"\\trowd\\trqc\\row\\trowd\\row", {"row-start 2", "row-end 5", "centred", "apply 0", "row-start 2",
                                          "row-end 5", "apply 0"}},
  };
  for (const Case& c : cases) {
    TableSinkFixture f;
    for (int32_t answer : f.Words(c.words)) EXPECT_EQ(answer, kRtfWordDone) << c.words;
    EXPECT_EQ(f.events.events, c.events) << c.words;
  }
}

TEST(TableSink, IntblStartsTheFirstCellOnce) {
  TableSinkFixture f;
  f.Words("\\trowd\\cellx1000\\cellx2000");
  // Drop the events of the row definition so that the lists below hold just what intbl causes. The
  // list keeps growing after that, so the second check repeats the first two entries.
  f.events.events.clear();
  EXPECT_EQ(f.Word("intbl"), kRtfWordDone);
  EXPECT_EQ(f.sink.CellIndex(), 0);
  EXPECT_EQ(f.events.events, (Events{"in-table", "flush"}));
  EXPECT_EQ(f.Word("intbl"), kRtfWordDone);
  EXPECT_EQ(f.events.events, (Events{"in-table", "flush", "in-table"}));
}

TEST(TableSink, CellsAdvanceUpToTheLastDefinedCell) {
  TableSinkFixture f;
  f.Words("\\trowd\\cellx1000\\cellx2000\\intbl");
  f.events.events.clear();
  EXPECT_EQ(f.Word("cell"), kRtfWordDone);
  // cell flushes the text first and then moves from index 0 to 1, the last of the two defined
  // cells.
  EXPECT_EQ(f.events.events, (Events{"flush", "cell-end 1"}));
  // At the last defined cell the text stays in it.
  EXPECT_EQ(f.Word("cell"), kRtfWordDone);
  EXPECT_EQ(f.Word("cell"), kRtfWordDone);
  EXPECT_EQ(f.events.events, (Events{"flush", "cell-end 1", "flush", "flush"}));
  EXPECT_EQ(f.sink.CellIndex(), 1);
}

TEST(TableSink, ARowThroughTheTokenizer) {
  TableParse parse;
  test::ParseTable("{\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\par}", parse);
  ASSERT_EQ(parse.run, 1);
  // The first flush comes from intbl entering cell 0, the second and cell-end 1 from the cell word
  // after a, the third from the one after b, which has no further cell to enter.
  EXPECT_EQ(parse.events.events, (Events{"row-start 2", "in-table", "flush", "flush", "cell-end 1", "flush",
                                         "row-end 5", "apply 2"}));
  ASSERT_EQ(parse.events.rows.size(), 1u);
  const auto& row = parse.events.rows[0];
  ASSERT_EQ(row.cells.size(), 2u);
  EXPECT_EQ(row.cells[0].rightEdge, 1000);
  EXPECT_EQ(row.cells[1].rightEdge, 2000);
  // The text and the words that are not table words reach the next sink.
  EXPECT_EQ(parse.passedOn, (Events{"char 97", "char 98", "word par 0 0"}));
}

TEST(TableSink, ANewCellDefinitionHasNoColoursAndTopAlignment) {
  TableSinkFixture f;
  f.Words("\\trowd\\cellx500\\row");
  ASSERT_EQ(f.events.rows.size(), 1u);
  const TableCellDef& cell = f.events.rows[0].cells.at(0);
  // The border fields are width, style, space, colour index and colour; -1 means no colour index,
  // since 0 is a valid entry of the colour table.
  for (const TableBorderDef& border : cell.borders) EXPECT_EQ(border, (TableBorderDef{0, 1, 0, -1, 0}));
  EXPECT_EQ(cell.verticalAlign, kTableAlignTop);
  EXPECT_EQ(cell.patternCode, 0);
  EXPECT_EQ(cell.backgroundIndex, -1);
  EXPECT_EQ(cell.foregroundIndex, -1);
  EXPECT_EQ(cell.rightEdge, 500);
  EXPECT_EQ(cell.shading, 0);
  EXPECT_EQ(cell.padLeft + cell.padTop + cell.padRight + cell.padBottom, 0);
}

TEST(TableSink, RowAndCellWordsAreStored) {
  TableSinkFixture f;
  // Border words apply to the side named before them: trbrdrl sends brdrdot, brdrw15, brdrcf3 and
  // brsp20 to the row's left border. The cl words before a cellx belong to the cell it ends, so
  // clvertalc lands in cells[0], clvertalb in cells[1] and clmgf in cells[2].
  const Answers answers = f.Words(
      "\\trowd\\trgaph108\\trleft-50\\trrh-300\\trpaddl1\\trpaddt2\\trpaddr3\\trpaddb4\\trcbpat5\\trcfpat6"
      "\\trbgdkcross\\trbrdrl\\brdrdot\\brdrw15\\brdrcf3\\brsp20"
      "\\clvertalc\\clpadl11\\clpadt12\\clpadr13\\clpadb14\\clshdng2500\\clcbpat1\\clcfpat2\\clbgfdiag"
      "\\clbrdrr\\brdrdashd\\brdrw30\\cellx1000\\clvertalb\\cellx2000\\clmgf\\clwWidth20\\cellx3000\\row");
  for (int32_t answer : answers) EXPECT_EQ(answer, kRtfWordDone);
  ASSERT_EQ(f.events.rows.size(), 1u);
  const TableRowDef& row = f.events.rows[0].row;
  EXPECT_EQ(row.gap, 108);
  EXPECT_EQ(row.leftEdge, -50);
  EXPECT_EQ(row.height, -300);
  EXPECT_EQ((std::vector<int32_t>{row.padLeft, row.padTop, row.padRight, row.padBottom}),
            (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(row.backgroundIndex, 5);
  EXPECT_EQ(row.foregroundIndex, 6);
  EXPECT_EQ(row.patternCode, 4);
  EXPECT_EQ(row.borders[kTableSideLeft], (TableBorderDef{15, 3, 20, 3, 0}));
  EXPECT_EQ(row.borders[kTableSideTop], TableBorderDef{});
  const auto& cells = f.events.rows[0].cells;
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0].verticalAlign, kTableAlignCentre);
  EXPECT_EQ((std::vector<int32_t>{cells[0].padLeft, cells[0].padTop, cells[0].padRight, cells[0].padBottom}),
            (std::vector<int32_t>{11, 12, 13, 14}));
  EXPECT_EQ(cells[0].shading, 2500);
  EXPECT_EQ(cells[0].backgroundIndex, 1);
  EXPECT_EQ(cells[0].foregroundIndex, 2);
  EXPECT_EQ(cells[0].patternCode, 7);
  EXPECT_EQ(cells[0].borders[kTableSideRight], (TableBorderDef{30, 4, 0, -1, 0}));
  EXPECT_EQ(cells[1].verticalAlign, kTableAlignBottom);
  EXPECT_EQ(cells[1].rightEdge, 2000);
  // Words without effect still make the definition that "cellx" ends.
  EXPECT_EQ(cells[2].rightEdge, 3000);
  EXPECT_EQ(cells[2].verticalAlign, kTableAlignTop);
}

TEST(TableSink, BorderStyleWordsSetTheCurrentBorder) {
  struct Case {
    const char* word;
    int32_t style;
  };
  const Case cases[] = {{"brdrs", 1},    {"brdrtriple", 1}, {"brdrwavy", 1},  {"brdroutset", 1},
                        {"brdrdash", 2}, {"brdrdashsm", 2}, {"brdrdot", 3},   {"brdrdashd", 4},
                        {"brdrdashdd", 4}, {"brdrnil", 3} /* not a style word */};
  for (const Case& c : cases) {
    TableSinkFixture f;
    // The border starts as dotted, style 3, so that a word that sets another style shows as a
    // change, and brdrnil, which sets none, leaves the 3.
    f.Words("\\trowd\\clbrdrb\\brdrdot");
    EXPECT_EQ(f.Word(c.word), kRtfWordDone) << c.word;
    f.Words("\\cellx100\\row");
    EXPECT_EQ(f.events.rows.at(0).cells.at(0).borders[kTableSideBottom].style, c.style) << c.word;
  }
}

TEST(TableSink, BrdrtblClearsTheWidthsOfTheCurrentDefinition) {
  TableSinkFixture f;
  f.Words("\\trowd\\clbrdrt\\brdrw20\\clbrdrb\\brdrw20\\clbrdrl\\brdrw20\\clbrdrr\\brdrw20");
  const TableCellDef& before = f.sink.CellDefinitions().at(0);
  EXPECT_EQ(before.borders[kTableSideTop].width, 20);
  EXPECT_EQ(before.borders[kTableSideBottom].width, 20);
  // The top side is the current one, but brdrtbl zeroes the width of all four borders.
  EXPECT_EQ(f.Words("\\clbrdrt\\brdrtbl"), (Answers{1, 1}));
  for (const TableBorderDef& border : f.sink.CellDefinitions().at(0).borders) EXPECT_EQ(border.width, 0);
}

TEST(TableSink, BrdrtblWithoutACurrentDefinitionChangesNothing) {
  // Right after "trowd", and after "cellx", a row side is current but no
  // cell definition.
  for (const char* words : {"\\trowd\\trbrdrt\\brdrw7", "\\trowd\\clbrdrt\\brdrw9\\cellx1000\\trbrdrt\\brdrw7"}) {
    TableSinkFixture f;
    f.Words(words);
    // Copies taken before the word, to compare whole structures afterwards. The width check at the
    // end proves that the row border was really set and kept.
    const TableRowDef row = f.sink.RowDefinition();
    const std::vector<TableCellDef> cells = f.sink.CellDefinitions();
    EXPECT_EQ(f.Word("brdrtbl"), kRtfWordDone) << words;
    EXPECT_EQ(f.sink.RowDefinition(), row) << words;
    EXPECT_EQ(f.sink.CellDefinitions(), cells) << words;
    EXPECT_EQ(f.sink.RowDefinition().borders[kTableSideTop].width, 7) << words;
  }
}

TEST(TableSink, BorderWordsCountOnlyAfterASideWord) {
  struct Case {
    const char* words;
    Answers answers;
  };
  // In the first case trowd answers 1 and the five border words 4. In the trbrdrv case the word
  // itself is taken but leaves no current side, so the brdrw40 after it answers 4 instead of
  // overwriting the right border's 10.
  const Case cases[] = {
      // no side named yet in the definition
      {"\\trowd\\brdrs\\brdrw10\\brdrtbl\\brsp5\\brdrcf1", {1, 4, 4, 4, 4, 4}},
      // the side ends with "cellx", "intbl" and "cell"
      {"\\trowd\\clbrdrb\\brdrs\\cellx100\\brdrs", {1, 1, 1, 1, 4}},
      {"\\trowd\\clbrdrb\\intbl\\brdrs", {1, 1, 1, 4}},
      {"\\trowd\\trbrdrb\\cell\\brdrw5", {1, 1, 1, 4}},
      // the inside and diagonal borders are not kept
      {"\\trowd\\trbrdrr\\brdrw10\\trbrdrv\\brdrw40\\trbrdrh\\brdrs", {1, 1, 1, 1, 4, 1, 4}},
      {"\\trowd\\clbrdrr\\brdrw10\\cldglu\\brdrw40", {1, 1, 1, 1, 4}},
  };
  for (const Case& c : cases) {
    TableSinkFixture f;
    EXPECT_EQ(f.Words(c.words), c.answers) << c.words;
  }
  TableSinkFixture f;
  f.Words("\\trowd\\trbrdrr\\brdrw10\\trbrdrv\\brdrw40\\clbrdrr\\brdrw10\\cldgll\\brdrw40\\cellx9\\row");
  EXPECT_EQ(f.events.rows.at(0).row.borders[kTableSideRight].width, 10);
  EXPECT_EQ(f.events.rows.at(0).cells.at(0).borders[kTableSideRight].width, 10);
}

TEST(TableSink, AParagraphBorderInACellLeavesTheRowAsItIs) {
  const std::string head =
      "{\\rtf1\\trowd\\clbrdrb\\brdrs\\brdrw10\\cellx1000\\clbrdrr\\brdrs\\brdrw10\\cellx2000"
      "\\pard\\intbl";
  const std::string tail = " a\\cell b\\cell\\row\\pard after\\par}";
  TableParse plain;
  TableParse bordered;
  test::ParseTable(head + tail, plain);
  // After intbl no table side is current, so brdrs, brdrw30 and brsp20 belong to the paragraph
  // side brdrb and must not reach the row. The same text without these words gives the row to
  // compare with.
  test::ParseTable(head + "\\brdrb\\brdrs\\brdrw30\\brsp20" + tail, bordered);
  ASSERT_EQ(plain.run, 1);
  ASSERT_EQ(bordered.run, 1);
  EXPECT_EQ(bordered.events.events, plain.events.events);
  ASSERT_EQ(plain.events.rows.size(), 1u);
  ASSERT_EQ(bordered.events.rows.size(), 1u);
  EXPECT_EQ(bordered.events.rows[0].row, plain.events.rows[0].row);
  EXPECT_EQ(bordered.events.rows[0].cells, plain.events.rows[0].cells);
  EXPECT_EQ(plain.events.rows[0].cells[1].borders[kTableSideRight].width, 10);
  // The paragraph border words went on to the next sink.
  const auto& words = bordered.passedOn;
  // Each recorded string holds the word, its parameter and a flag that is 1 when a parameter was
  // given: brdrw30 gives "word brdrw 30 1", brdrb gives "word brdrb 0 0".
  for (const char* word : {"word brdrb 0 0", "word brdrs 0 0", "word brdrw 30 1", "word brsp 20 1"})
    EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
}

TEST(TableSink, WithoutTableEventsNoWordIsTaken) {
  // This sink has no table events set, so trowd answers 4 and opens no row definition.
  CRtfTableSink sink;
  for (const char* word : {"trowd", "cell", "intbl", "cellx", "row"}) EXPECT_EQ(sink.OnControlWord(word, 0, 0), 4);
  EXPECT_FALSE(sink.InRowDefinition());
}

TEST(TableSink, SinkSlotsAnswerAsTheTokenizerExpects) {
  // Calls through the raw table: slot 0 Begin, 2 OnChar, 5 OnControlSymbol,
  // 6 OnControlWord, 8 OnGroupEnd.
  TableSinkFixture f;
  // The cast to IRtfSink comes first so that the table read is the one of that interface. The
  // object is then passed by hand as the first argument of each call.
  void** table = *reinterpret_cast<void***>(static_cast<IRtfSink*>(&f.sink));
  using NoArgs = int32_t (*)(IRtfSink*);
  using OneInt = int32_t (*)(IRtfSink*, int32_t);
  using Word = int32_t (*)(IRtfSink*, const char*, int32_t, int32_t);
  using GroupEnd = int32_t (*)(IRtfSink*, const RtfState*);
  IRtfSink* sink = &f.sink;
  EXPECT_EQ(reinterpret_cast<NoArgs>(table[0])(sink), 1);
  EXPECT_EQ(reinterpret_cast<OneInt>(table[2])(sink, 'a'), 0);
  EXPECT_EQ(reinterpret_cast<OneInt>(table[5])(sink, '\\'), 1);
  EXPECT_EQ(reinterpret_cast<Word>(table[6])(sink, "trowd", 0, 0), 1);
  EXPECT_EQ(reinterpret_cast<GroupEnd>(table[8])(sink, nullptr), 1);
  EXPECT_EQ(f.events.events, (Events{"row-start 2"}));
}

TEST(TableEvents, SlotsAreInTheirOrder) {
  test::TableEventsRecorder events;
  void** table = *reinterpret_cast<void***>(static_cast<ITableEvents*>(&events));
  using NoArgs = void (*)(ITableEvents*);
  using TwoInts = void (*)(ITableEvents*, int32_t, int32_t);
  using OneInt = void (*)(ITableEvents*, int32_t);
  using Apply = void (*)(ITableEvents*, const TableRowDef&, std::span<const TableCellDef>);
  // Calls go by slot number, so this fails when a virtual method is added, removed or moved ahead
  // of these.
  ITableEvents* e = &events;
  const TableCellDef cells[2];
  reinterpret_cast<NoArgs>(table[3])(e);
  reinterpret_cast<Apply>(table[5])(e, TableRowDef{}, std::span<const TableCellDef>(cells));
  reinterpret_cast<TwoInts>(table[6])(e, 1, 2);
  reinterpret_cast<OneInt>(table[7])(e, 3);
  reinterpret_cast<NoArgs>(table[8])(e);
  reinterpret_cast<NoArgs>(table[9])(e);
  EXPECT_EQ(events.events, (Events{"flush", "apply 2", "row-start 2", "cell-end 3", "in-table", "centred"}));
}

// ---- hostile input ---------------------------------------------------------

TEST(TableSinkHostile, ExtremeValuesAreKeptAsGiven) {
  TableSinkFixture f;
  // No value is clamped or rejected here, not even a negative colour index or a cell edge left of
  // the one before; indexes are checked when the colours are resolved.
  f.Words("\\trowd\\trrh-2147483648\\trleft2147483647\\trgaph-2147483648\\clpadl2147483647"
          "\\clbrdrt\\brdrw2147483647\\clcbpat-5\\clshdng-2147483648\\cellx2147483647\\cellx-2147483648\\row");
  ASSERT_EQ(f.events.rows.size(), 1u);
  const auto& applied = f.events.rows[0];
  EXPECT_EQ(applied.row.height, INT32_MIN);
  EXPECT_EQ(applied.row.leftEdge, INT32_MAX);
  ASSERT_EQ(applied.cells.size(), 2u);
  EXPECT_EQ(applied.cells[0].rightEdge, INT32_MAX);
  EXPECT_EQ(applied.cells[0].backgroundIndex, -5);
  EXPECT_EQ(applied.cells[1].rightEdge, INT32_MIN);
}

TEST(TableSinkHostile, ManyCellsAndCellEnds) {
  std::string rtf = "{\\trowd";
  for (int i = 1; i <= 10000; ++i) rtf += "\\clbrdrb\\brdrs\\cellx" + std::to_string(i * 10);
  rtf += "\\intbl ";
  // Twice as many cell words as cells: the first 9999 move the index from 0 to 9999, the other
  // 10001 just flush.
  for (int i = 0; i < 20000; ++i) rtf += "x\\cell ";
  rtf += "\\row}";
  TableParse parse;
  test::ParseTable(rtf, parse);
  ASSERT_EQ(parse.run, 1);
  ASSERT_EQ(parse.events.rows.size(), 1u);
  EXPECT_EQ(parse.events.rows[0].cells.size(), 10000u);
  EXPECT_EQ(parse.events.rows[0].cells.back().rightEdge, 100000);
  // Cell ends go up to the last defined cell and stop there.
  EXPECT_EQ(std::count(parse.events.events.begin(), parse.events.events.end(), "cell-end 9999"), 1);
  EXPECT_EQ(std::count_if(parse.events.events.begin(), parse.events.events.end(),
                          [](const std::string& e) { return e.rfind("cell-end", 0) == 0; }),
            9999);
}

TEST(TableSinkHostile, WordsInAnyOrderNeverFailTheParse) {
  // Every table word, with and without a parameter, in a fixed shuffled
  // order inside and outside row definitions.
  std::string rtf = "{\\rtf1 ";
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    // Unsigned arithmetic wraps, which this generator relies on; the fixed seed gives the same
    // text on every run. The word is picked from bits 8 and up because the low bits repeat
    // quickly. Bit 0 simply alternates, so every second word gets a parameter.
    seed = seed * 1103515245u + 12345u;
    const RtfTableKeyword& word = RtfTableKeywords[(seed >> 8) % RtfTableKeywords.size()];
    rtf += "\\";
    rtf += word.name;
    if (seed & 1) rtf += std::to_string(static_cast<int32_t>(seed) % 100000);
    // The space ends the control word and t is text, so characters also turn up between the words,
    // after about one word in four.
    if ((seed & 0x30) == 0) rtf += " t";
  }
  rtf += "}";
  TableParse parse;
  test::ParseTable(rtf, parse);
  EXPECT_EQ(parse.run, 1);
  // Without this a sink that ignored every word would pass too.
  EXPECT_FALSE(parse.events.events.empty());
}

}  // namespace
}  // namespace vl
