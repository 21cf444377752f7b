// The table row node: cells filled as the layout sink fills them, the
// definition the table sink hands over, the cells' widths, rectangles and
// heights, layout as one item that ends its line, drawing (fill, borders,
// content) and the elements of the cells, in block coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ref_string.h"
#include "node_fixture.h"
#include "rtflayout/layout_line.h"
#include "rtflayout/line_break_node.h"
#include "rtflayout/line_list.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/table_row_node.h"
#include "table_sink_test_util.h"

namespace vl::test {
namespace {

// Colour table: 0 automatic, 1 red, 2 blue (0xRRGGBB).
const uint32_t kColors[] = {0x000000, 0xFF0000, 0x0000FF};

// A node that counts how many of its kind are alive.
class LiveNode final : public CLayoutNode {
 public:
  // Shared by all instances, so a test can check that the count is back at 0 once the row is gone.
  // It counts constructions against destructor runs: a leaked node leaves it above 0.
  static int live;
  explicit LiveNode(CLayoutNodeList* owner) : CLayoutNode(owner) { ++live; }
  // Destroys in two steps: the destructor runs first, then bit 0 of the flags decides whether the
  // memory is freed as well. With the bit clear the storage stays with the caller. The destructor
  // is private, so code outside the class has to destroy a node through this method.
  void* DeletingDestructor(uint32_t flags) override {
    this->~LiveNode();
    if (flags & 1) ::operator delete(this);
    return this;
  }
  // A fixed length whatever part is asked for, so the length of a row of these nodes is simply
  // three times their number.
  int32_t GetLength(int32_t, int32_t) override { return 3; }

 private:
  ~LiveNode() { --live; }
};
int LiveNode::live = 0;

// What an element is, for comparing element lists whole.
struct ElementView {
  // Holds "text", "box" or "other", as Elements() sorts them; the text stays empty for anything
  // but a text element.
  std::string kind;
  std::u16string text;
  RECT rect;
};

// Exact on all four edges, with no tolerance: a rectangle that is one pixel off through rounding
// counts as different.
bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Fixture for a row in the node list. The usual order is Row() to fill the cells, Define() to give
// them edges and formatting, then LayOutDocument() or the row's own Prepare(), and only then the
// questions about rectangles, elements and heights.
class TableRowTest : public NodeTest {
 protected:
  // The elements go before the base fixture is torn down, because an element can hold a reference
  // on the node it was made from. The array holds plain pointers, so each one is released before
  // FreeAll() empties it.
  void TearDown() override {
    for (hostabi::ILayoutElement* element : elements_) element->Release();
    elements_.FreeAll();
    NodeTest::TearDown();
  }

  // A run for a cell, formatted as the fixture formats runs (12 pt Arial),
  // with one reference for the row.
  CTextRunNode* CellRun(const char16_t* text) {
    CTextRunNode* run = CTextRunNode::New(&list_);
    hostabi::CharacterRecord& format = run->CharFormat();
    // The size and the face are given together with the flags that mark them as set. 240 twips are
    // 12 points, at 20 twips a point.
    format.flags |= hostabi::kCharSizeSet | hostabi::kCharFaceSet;
    format.sizeTwips = 240;
    const char16_t face[] = u"Arial";
    // Six characters: the five letters of the name and the terminating zero.
    std::copy(face, face + 6, format.face);
    run->SetText(text);
    return run;
  }

  // A row in the node list, filled as the layout sink fills it: each text
  // goes to its own cell, the cells ended between them.
  CTableRowNode* Row(std::vector<const char16_t*> cells) {
    CTableRowNode* row = CTableRowNode::New(&list_);
    // EXPECT and not ASSERT, here and below: the fatal gtest macros return without a value, which
    // a function that returns the row can't do.
    EXPECT_TRUE(list_.Append(row));
    for (size_t i = 0; i < cells.size(); ++i) {
      // Ended only between texts, so the last cell is still the current one when the caller gets
      // the row. Two texts make one EndCell() call.
      if (i > 0) row->EndCell();
      // A null text adds no node to its cell, while an empty string still adds a run, one without
      // characters.
      if (cells[i] != nullptr) {
        EXPECT_TRUE(row->AddNode(CellRun(cells[i])));
      }
    }
    return row;
  }

  // Runs the words through a table sink and gives the row the definition
  // of the row they end ("\row" is added).
  void Define(CTableRowNode* row, const std::string& words) {
    TableSinkFixture sink;
    sink.Words(words + "\\row");
    // Checked before back(), which must not be called on an empty vector. A failed ASSERT leaves
    // only this helper; the calling test runs on.
    ASSERT_FALSE(sink.events.rows.empty()) << words;
    // The last row counts if the words happen to end more than one.
    const TableEventsRecorder::AppliedRow& applied = sink.events.rows.back();
    ASSERT_TRUE(row->ApplyDefinition(applied.row, applied.cells, kColors));
  }

  // Lays the list out as a document does, at 600 px on the context.
  void LayOutDocument(hostabi::IGraphicsContext* context) {
    // 600 px are 9000 twips at 96 dpi, wider than most rows here, so a row normally fits its line.
    ASSERT_TRUE(document_.LayOut(list_.Nodes(), context, 600));
  }

  // The elements of the laid-out document, from the top-level origin.
  std::vector<ElementView> Elements(hostabi::IGraphicsContext* context) {
    // The elements of an earlier call are released first, so a test may call this repeatedly, also
    // after the layout has changed. The last batch stays in the member until the next call or
    // TearDown().
    for (hostabi::ILayoutElement* element : elements_) element->Release();
    elements_.FreeAll();
    CElementVisitor visitor(&elements_, context, 0, 0, 0);
    document_.Walk(&visitor, 0);
    std::vector<ElementView> views;
    for (hostabi::ILayoutElement* element : elements_) {
      ElementView view;
      // Rectangle and text are copied into the view, so the returned list stays valid when the
      // elements themselves are released.
      element->GetRect(&view.rect);
      if (hostabi::ILayoutText* text = element->AsText()) {
        view.kind = "text";
        view.text = text->GetText();
      } else if (element->AsBox() != nullptr) {
        view.kind = "box";
      } else {
        view.kind = "other";
      }
      views.push_back(view);
    }
    return views;
  }

  // Gives one rectangle for each cell, in cell order: the whole cell by default, or with `content`
  // set the area left inside its gaps and paddings.
  std::vector<RECT> CellRects(const CTableRowNode* row, bool content = false) {
    CDynArrayOf<TableCellRects> rects;
    row->CellRectangles(context_, &rects);
    std::vector<RECT> out;
    for (const TableCellRects& r : rects) out.push_back(content ? r.content : r.cell);
    return out;
  }

  // A 600-dpi printer context, released after the test.
  CGdiContext* PrinterContext() {
    // At 600 dpi a cell of 1000 twips is about 417 px wide instead of 67, so a layout left over
    // from this device can't pass for one made at 96 dpi.
    HDC dc = CreateDeviceMemoryDC(DT_RASPRINTER, 600, 600);
    dcs_.push_back(dc);
    CGdiContext* context = CGdiContext::FromDC(dc, -1, -1, nullptr);
    contexts_.push_back(context);
    return context;
  }

  // The outer lines. The row stands in them as a single item and keeps separate line lists for the
  // content of its cells.
  CLineList document_;
  CDynArrayOf<hostabi::ILayoutElement*> elements_{4};
};

void ExpectElements(const std::vector<ElementView>& got, const std::vector<ElementView>& want) {
  // Fatal, because the loop below indexes both lists by the size of the wanted one. The order of
  // the elements is compared too.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].kind, want[i].kind);
    EXPECT_EQ(got[i].text, want[i].text);
    EXPECT_EQ(got[i].rect.left, want[i].rect.left);
    EXPECT_EQ(got[i].rect.top, want[i].rect.top);
    EXPECT_EQ(got[i].rect.right, want[i].rect.right);
    EXPECT_EQ(got[i].rect.bottom, want[i].rect.bottom);
  }
}

// At 96 dpi a pixel is 15 twips, so 1000 twips are 66.67 px, rounded to 67. The second cell starts
// where the first ends and has its own rounded width, which puts its right edge at 134, although
// 2000 twips taken at once would be 133. In the elements, each cell's box comes just before its
// content.
TEST_F(TableRowTest, TwoCellsTheirRectanglesElementsAndText) {
  CTableRowNode* row = Row({u"a", u"b"});
  Define(row, "\\trowd\\cellx1000\\cellx2000");
  ASSERT_EQ(row->CellCount(), 2);
  EXPECT_EQ(row->Cell(0)->width, 1000);
  EXPECT_EQ(row->Cell(1)->width, 1000);
  LayOutDocument(context_);

  const std::vector<RECT> cells = CellRects(row);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_TRUE(cells[0] == (RECT{0, 0, 67, 16}));
  EXPECT_TRUE(cells[1] == (RECT{67, 0, 134, 16}));
  ExpectElements(Elements(context_), {{"box", u"", {0, 0, 67, 16}},
                                      {"text", u"a", {0, 0, 8, 16}},
                                      {"box", u"", {67, 0, 134, 16}},
                                      {"text", u"b", {67, 0, 75, 16}}});
  // The cell texts are joined without a separator, and the length counts just the characters of
  // the content.
  EXPECT_EQ(std::u16string(row->GetText()), u"ab");
  EXPECT_EQ(row->GetLength(0, -1), 2);
  EXPECT_EQ(row->GetAlignment(), 1);
}

// The gap is taken off both sides of a cell: 108 twips are 7 px at 96 dpi, and the content keeps
// 1000 - 216 = 784 twips, or 52 px. The cell boxes don't move; only the text starts 7 px further
// right, at 7 and at 74.
TEST_F(TableRowTest, GapInsetsTheContent) {
  CTableRowNode* row = Row({u"a", u"b"});
  Define(row, "\\trowd\\trgaph108\\cellx1000\\cellx2000");
  LayOutDocument(context_);
  EXPECT_EQ(row->ContentWidthTwips(0), 1000 - 216);
  const std::vector<RECT> content = CellRects(row, true);
  ASSERT_EQ(content.size(), 2u);
  EXPECT_EQ(content[0].left, 7);
  EXPECT_EQ(content[0].right - content[0].left, 52);
  EXPECT_EQ(content[1].left, 67 + 7);
  const std::vector<ElementView> elements = Elements(context_);
  ASSERT_EQ(elements.size(), 4u);
  EXPECT_TRUE(elements[1].rect == (RECT{7, 0, 15, 16}));
  EXPECT_TRUE(elements[3].rect == (RECT{74, 0, 82, 16}));
}

// The left edge of 150 twips puts the first cell at 10 px, and since \cellx gives right edges,
// that cell is 850 twips wide (57 px) and still ends at 67. The left padding of 30 twips moves its
// content to 12. The top padding of 45 twips puts the content at 3 and raises the height from 16
// to 19 px.
TEST_F(TableRowTest, PaddingsAndTheLeftEdge) {
  CTableRowNode* row = Row({u"a", u"b"});
  Define(row, "\\trowd\\trleft150\\trpaddl30\\trpaddr60\\trpaddt45\\cellx1000\\cellx2000");
  EXPECT_EQ(row->ContentWidthTwips(0), 1000 - 150 - 90);  // the first cell starts at the left edge
  EXPECT_EQ(row->ContentWidthTwips(1), 1000 - 90);
  LayOutDocument(context_);
  const std::vector<RECT> cells = CellRects(row);
  const std::vector<RECT> content = CellRects(row, true);
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_TRUE(cells[0] == (RECT{10, 0, 67, 19}));  // 16 px of text + 45 twips of padding
  EXPECT_TRUE(cells[1] == (RECT{67, 0, 134, 19}));
  EXPECT_EQ(content[0].left, 12);
  EXPECT_EQ(content[0].top, 3);
}

// A negative \trrh is an exact height and a positive one a minimum. 300 twips are 20 px, so the
// exact row stays at 20 with three lines of text, while the minimum grows to 32 for two lines of
// 16. Borders add to the height like paddings: two of 15 twips turn 16 px into 18.
TEST_F(TableRowTest, Heights) {
  struct Case {
    const char* words;
    const char16_t* content;
    bool empty;
    int32_t height;  // px
  };
  const Case cases[] = {
      {"\\trowd\\trrh-300\\cellx1000", u"a\nb\nc", false, 20},  // exact, whatever the content
      {"\\trowd\\trrh-300\\cellx1000", u"", false, 20},
      {"\\trowd\\trrh300\\cellx1000", u"a\nb", false, 32},     // at least, grown to two lines
      {"\\trowd\\trrh600\\cellx1000", u"a", false, 40},        // at least, kept
      {"\\trowd\\trpaddt30\\trpaddb30\\cellx1000", u"a", false, 20},  // 16 px + 60 twips
      {"\\trowd\\trbrdrt\\brdrw15\\brdrs\\trbrdrb\\brdrw15\\brdrs\\cellx1000", u"a", false, 18},
      {"\\trowd\\trrh-300\\cellx1000", u"a", true, 0},          // marked empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    CTableRowNode* row = Row({c.content});
    // The mark outweighs even an exact height: the last case has text and \trrh-300 and still
    // answers 0.
    if (c.empty) row->MarkEmpty();
    Define(row, c.words);
    row->Prepare(context_, 600, 0, 0);
    LineContext line = Line(600);
    NodeSize size{};
    int32_t placed = 0;
    row->Layout(&line, &size, &placed);
    EXPECT_EQ(size.height, c.height);
    // Each case starts from an empty list; the row and its cells are not reused for the next one.
    list_.ReleaseNodes();
  }
}

// The row is 480 twips high, 32 px, and each cell holds one line of 16 px, so the centred cell has
// 16 px to spare and its line moves down by half of them, 8.
TEST_F(TableRowTest, CentredCellsMoveTheirLinesDown) {
  CTableRowNode* row = Row({u"a", u"b", u"c"});
  Define(row, "\\trowd\\trrh480\\clvertalc\\cellx1000\\cellx2000\\clvertalb\\cellx3000");
  row->Prepare(context_, 600, 0, 0);
  EXPECT_EQ(row->HeightTwips(), 480);
  EXPECT_EQ(row->Cell(0)->lines.Line(0)->top, 8);
  EXPECT_EQ(row->Cell(1)->lines.Line(0)->top, 0);
  EXPECT_EQ(row->Cell(2)->lines.Line(0)->top, 0);  // bottom alignment lays out as top
  row->Prepare(context_, 600, 0, 0);  // laid out again: moved once, not twice
  EXPECT_EQ(row->Cell(0)->lines.Line(0)->top, 8);
  EXPECT_EQ(row->HeightTwips(), 480);
}

// The text and the line break fill a first line of 16 px, so the row starts at y 16 and its boxes
// end at 32. The offset has to reach the content of the cells as well as their boxes.
TEST_F(TableRowTest, ElementsAreInBlockCoordinates) {
  Keep(CTextRunNode::New(&list_))->SetText(u"t");
  Keep(CLineBreakNode::New(&list_));
  CTableRowNode* row = Row({u"a", u"b"});
  Define(row, "\\trowd\\cellx1000\\cellx2000");
  LayOutDocument(context_);
  const std::vector<ElementView> elements = Elements(context_);
  ASSERT_GE(elements.size(), 4u);
  // Only the last four are compared, since the elements of the line above the row come first.
  const std::vector<ElementView> cells(elements.end() - 4, elements.end());
  ExpectElements(cells, {{"box", u"", {0, 16, 67, 32}},
                         {"text", u"a", {0, 16, 8, 32}},
                         {"box", u"", {67, 16, 134, 32}},
                         {"text", u"b", {67, 16, 75, 32}}});
}

// The pattern is a colour index. Colour table entries are 0xRRGGBB and a COLORREF holds red in its
// low byte, so index 1, red 0xFF0000, becomes 0x0000FF, and index 2, blue 0x0000FF, becomes
// 0xFF0000.
TEST_F(TableRowTest, PendingPatternGoesToTheCellItWasSetIn) {
  CTableRowNode* row = CTableRowNode::New(&list_);
  ASSERT_TRUE(list_.Append(row));
  ASSERT_TRUE(row->AddNode(CellRun(u"a")));
  row->SetPendingPattern(1);
  row->EndCell();
  ASSERT_TRUE(row->AddNode(CellRun(u"b")));  // cell 1 made: cell 0 takes the pattern
  EXPECT_EQ(row->PendingPattern(), -1);
  EXPECT_EQ(row->Cell(0)->definition.pendingPattern, 1);
  EXPECT_EQ(row->Cell(1)->definition.pendingPattern, -1);
  row->SetPendingPattern(2);  // still pending when the row ends: the current cell's
  Define(row, "\\trowd\\cellx1000\\cellx2000");
  EXPECT_EQ(row->Cell(0)->definition.backgroundColor, 0x0000FFu);
  EXPECT_EQ(row->Cell(1)->definition.backgroundColor, 0xFF0000u);
}

TEST_F(TableRowTest, DestroyingTheRowReleasesEveryCellNodeOnce) {
  {
    // This row is not appended to the node list, so the test owns its one reference and the last
    // Release() below is what destroys it.
    CTableRowNode* row = CTableRowNode::New(&list_);
    for (int cell = 0; cell < 3; ++cell) {
      for (int n = 0; n < 2; ++n) ASSERT_TRUE(row->AddNode(new LiveNode(&list_)));
      row->EndCell();
    }
    EXPECT_EQ(LiveNode::live, 6);
    // Three cells of two nodes, each 3 long: 3 * 2 * 3 = 18.
    EXPECT_EQ(row->GetLength(0, -1), 18);
    CLayoutNode* shared = row->CopyPart(0, 0);  // the row shares itself
    EXPECT_EQ(shared, row);
    // CopyPart() gave a second reference to the same row, not new nodes, so giving it back leaves
    // one reference and all six nodes alive.
    EXPECT_EQ(shared->Release(), 1u);
    EXPECT_EQ(LiveNode::live, 6);
    EXPECT_EQ(row->Release(), 0u);
  }
  EXPECT_EQ(LiveNode::live, 0);
}

// A new row has no content but still takes up one position. Ending a cell at an index moves the
// current cell there and is enough to make the row count as having content, even though no node
// was added.
TEST_F(TableRowTest, ContentAlignmentAndEmptiness) {
  CTableRowNode* row = CTableRowNode::New(&list_);
  ASSERT_TRUE(list_.Append(row));
  EXPECT_TRUE(row->HoldsNoContent());
  EXPECT_EQ(row->GetLength(0, -1), 1);  // at least one position
  EXPECT_EQ(std::u16string(row->GetText()), u"");
  row->EndCellAt(2);
  EXPECT_FALSE(row->HoldsNoContent());
  EXPECT_EQ(row->CurrentCell(), 2);
  row->SetCentred();
  EXPECT_EQ(row->GetAlignment(), 3);

  CTableRowNode* filled = Row({u"x\ny"});
  EXPECT_FALSE(filled->HoldsNoContent());
  // A line feed inside a cell comes out as CR LF in the row's text.
  EXPECT_EQ(std::u16string(filled->GetText()), u"x\r\ny");
}

// The row is measured as a whole: 2000 twips are 133 px, one less than the right edge of the last
// cell rectangle, which is a sum of rounded widths. Exactly 133 px of room is therefore enough,
// and 100 px is not. Size and placed count are filled in even when the row doesn't fit.
TEST_F(TableRowTest, LayoutEndsTheLineAndOverflowsWhenWider) {
  CTableRowNode* row = Row({u"a", u"b"});
  Define(row, "\\trowd\\cellx1000\\cellx2000");
  row->Prepare(context_, 600, 0, 0);
  struct Case {
    int32_t remaining;
    int32_t code;
  };
  for (const Case c : {Case{600, kLayoutEndsLine}, Case{133, kLayoutEndsLine}, Case{100, kLayoutSplitLineFull}}) {
    LineContext line = Line(c.remaining);
    NodeSize size{};
    int32_t placed = 0;
    EXPECT_EQ(row->Layout(&line, &size, &placed), c.code) << c.remaining;
    EXPECT_EQ(size.width, 133);
    EXPECT_EQ(size.height, 16);
    EXPECT_EQ(placed, 2);
  }
  // Placed anyway, ending its line, in a list narrower than the row.
  Keep(CTextRunNode::New(&list_))->SetText(u"z");
  ASSERT_TRUE(document_.LayOut(list_.Nodes(), context_, 100));
  ASSERT_GE(document_.LineCount(), 2);
  ASSERT_EQ(document_.Line(0)->ItemCount(), 1);
  EXPECT_EQ(document_.Line(0)->Items()[0].node, row);
  EXPECT_EQ(document_.Line(0)->Items()[0].width, 133);
  EXPECT_EQ(document_.Line(1)->Items()[0].x, 0);
}

// The painter calls of the frames: slot 3 lines, 5 outlines, 6 fills.
std::vector<hoststub::PainterCall> FrameCalls(const std::vector<hoststub::PainterCall>& calls) {
  std::vector<hoststub::PainterCall> frames;
  for (const hoststub::PainterCall& call : calls) {
    if (call.slot == 3 || call.slot == 5 || call.slot == 6) frames.push_back(call);
  }
  return frames;
}

// An outline is recorded by corner and size, 67 by 16 for this cell, and a line by its two end
// points. When all sides are alike one outline is drawn, otherwise four lines, in the order top,
// bottom, left, right. A fill starts one pixel in from the left and top, at (11, 21), and is 66 by
// 15, so it reaches the right and bottom edges. It comes before the frame, which would otherwise
// be painted over.
TEST_F(TableRowTest, DrawFillsOutlinesAndDrawsTheContent) {
  struct Call {
    int slot;
    std::vector<int64_t> values;
  };
  struct Case {
    const char* words;
    std::vector<Call> calls;  // for a cell at (10, 20) - (77, 36)
  };
  const Case cases[] = {
      {"\\clbrdrt\\brdrw15\\brdrs\\clbrdrl\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\clbrdrr\\brdrw15\\brdrs",
       {{5, {0, 1, 0, 255, 10, 20, 67, 16}}}},
      {"", {{5, {6, 0, 0, 255, 10, 20, 67, 16}}}},  // equal sides without lines
      {"\\clbrdrt\\brdrw15\\brdrs\\clbrdrb\\brdrw15\\brdrs\\brdrcf2",
       {{3, {0, 1, 0, 255, 10, 20, 77, 20}},
        {3, {0, 1, 0xFF0000, 255, 77, 36, 10, 36}},
        {3, {6, 0, 0, 255, 10, 36, 10, 20}},
        {3, {6, 0, 0, 255, 77, 36, 77, 20}}}},
      {"\\clcbpat1", {{6, {0x0000FF, 255, -1, 11, 21, 66, 15}}, {5, {6, 0, 0, 255, 10, 20, 67, 16}}}},
      {"\\clcbpat9", {{5, {6, 0, 0, 255, 10, 20, 67, 16}}}},  // beyond the colour table: no fill
      {"\\clcbpat-5", {{5, {6, 0, 0, 255, 10, 20, 67, 16}}}},
      {"\\clcbpat2\\clbrdrb\\brdrw15\\brdrs",
       {{6, {0xFF0000, 255, -1, 11, 21, 66, 15}},
        {3, {6, 0, 0, 255, 10, 20, 77, 20}},
        {3, {0, 1, 0, 255, 77, 36, 10, 36}},
        {3, {6, 0, 0, 255, 10, 36, 10, 20}},
        {3, {0, 1, 0xFF0000, 255, 77, 36, 77, 20}}}},  // a right side without line in the background colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    CTableRowNode* row = Row({u"a"});
    Define(row, std::string("\\trowd") + c.words + "\\cellx1000");
    // The painter keeps recording across the cases; without this the calls of earlier rows would
    // be compared too.
    PainterOf(context_).ClearCalls();
    const RECT rect{10, 20, 77, 36};
    // The row has not been prepared on this context, so Draw() itself has to see that the cells
    // are laid out. The text check below fails if it doesn't.
    row->Draw(context_, &rect, 0, -1);
    const std::vector<hoststub::PainterCall> all = PainterOf(context_).Calls();
    const std::vector<hoststub::PainterCall> frames = FrameCalls(all);
    ASSERT_EQ(frames.size(), c.calls.size());
    for (size_t i = 0; i < frames.size(); ++i) {
      EXPECT_EQ(frames[i].slot, c.calls[i].slot) << i;
      EXPECT_EQ(frames[i].values, c.calls[i].values) << i;
    }
    // Then the content, at the content's corner.
    bool drewText = false;
    for (const hoststub::PainterCall& call : all) drewText = drewText || call.text == u"a";
    EXPECT_TRUE(drewText);
    list_.ReleaseNodes();
  }
}

// A layout on another device (as a fit count or a content height makes in
// temporary lines) leaves the cells laid out there; drawing and elements at
// 96 dpi lay them out again instead of using or skipping them.
TEST_F(TableRowTest, CellsLaidOutOnAnotherDeviceAreLaidOutAgain) {
  // The row node is shared between the two line lists, and so are the lines inside its cells. The
  // temporary layout therefore changes the cells under `document_`, whose own lines stay as they
  // were.
  CTableRowNode* row = Row({u"a", u"b"});
  Define(row, "\\trowd\\cellx1000\\cellx2000");
  LayOutDocument(context_);

  CGdiContext* printer = PrinterContext();
  {
    CLineList temporary;
    ASSERT_TRUE(temporary.LayOut(list_.Nodes(), printer, 5000));
    CFitCountVisitor fit(10000);
    temporary.Walk(&fit, 0);
    // The row counts for its length, one position for each of the two characters.
    EXPECT_EQ(fit.Count(), 2);
  }
  // Makes sure the cells really were left on the printer context; otherwise the checks below would
  // pass without a second layout.
  ASSERT_NE(row->Cell(0)->lines.Context(), static_cast<hostabi::IGraphicsContext*>(context_));

  ExpectElements(Elements(context_), {{"box", u"", {0, 0, 67, 16}},
                                      {"text", u"a", {0, 0, 8, 16}},
                                      {"box", u"", {67, 0, 134, 16}},
                                      {"text", u"b", {67, 0, 75, 16}}});
  // Drops what was recorded so far, so that the texts collected below come from the draw walk
  // alone.
  PainterOf(context_).ClearCalls();
  CDrawVisitor draw(context_, 0, 0, 1000);
  document_.Walk(&draw, 0);
  std::vector<std::u16string> texts;
  for (const hoststub::PainterCall& call : PainterOf(context_).Calls()) {
    if (!call.text.empty()) texts.push_back(call.text);
  }
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"a", u"b"}));
}

// The same for a search: its hit's rectangle is measured at 96 dpi.
TEST_F(TableRowTest, CellsSearchedOnTheAskingDevice) {
  // The hit is the second character of the second cell: the cell starts at 67 and "b" takes 8 px,
  // so "c" spans 75 to 83. Measured on the printer layout, where that cell starts near 417, it
  // would lie far to the right.
  CTableRowNode* row = Row({u"a", u"bc"});
  Define(row, "\\trowd\\cellx1000\\cellx2000");
  LayOutDocument(context_);
  CGdiContext* printer = PrinterContext();
  {
    CLineList temporary;
    ASSERT_TRUE(temporary.LayOut(list_.Nodes(), printer, 5000));
  }
  CRefString query;
  ASSERT_EQ(query.Assign(u"c"), 0u);
  // The query takes its text from `query.data`, so the string has to stay alive through the walk.
  const hostabi::FindTextQuery q{query.data, 1, 1, 0};
  CFindVisitor find(&q, context_);
  document_.Walk(&find, 1);
  ASSERT_EQ(find.Result().found, 1);
  CDynArrayOf<RECT> rects;
  // The second walk turns the position found by the first into a rectangle, so the result must be
  // checked as found before it is passed on.
  CMatchRectVisitor match(find.Result(), context_, &rects);
  document_.Walk(&match, 1);
  ASSERT_EQ(rects.Count(), 1);
  EXPECT_TRUE(rects[0] == (RECT{75, 0, 83, 16}));
}

// Each cell holds one line with one item, so a full walk makes three visits. A visitor that
// answers 0 ends the walk at once: the third cell is not reached, and WalkInner() hands the 0 on
// so that an outer walk can stop too.
TEST_F(TableRowTest, WalkInnerVisitsEveryCellAndStops) {
  CTableRowNode* row = Row({u"a", u"b", u"c"});
  Define(row, "\\trowd\\cellx1000\\cellx2000\\cellx3000");
  row->Prepare(context_, 600, 0, 0);
  struct Counter final : ILineVisitor {
    int32_t visits = 0;
    int32_t stopAt = -1;
    int32_t Visit(const LineGeometry*, const hostabi::LineItem*) override { return ++visits == stopAt ? 0 : 1; }
  };
  Counter all;
  EXPECT_EQ(row->WalkInner(&all, 1), 1);
  EXPECT_EQ(all.visits, 3);
  Counter stopped;
  stopped.stopAt = 2;
  EXPECT_EQ(row->WalkInner(&stopped, 1), 0);
  EXPECT_EQ(stopped.visits, 2);
}

// Values at the ends of the 32-bit range must be clamped where widths, gaps and heights are added,
// subtracted or negated. The loop asks only that nothing goes negative and that layout, drawing
// and the making of elements get through; the exact results are checked after it.
TEST_F(TableRowTest, HugeValuesSaturate) {
  const char* words[] = {
      "\\trowd\\trrh-2147483648\\cellx1000",
      "\\trowd\\trrh2147483647\\cellx2147483647\\cellx-2147483648\\cellx5",
      "\\trowd\\trleft-2147483648\\trgaph2147483647\\cellx2147483647",
      "\\trowd\\trleft2147483647\\trpaddl2147483647\\trpaddr2147483647\\trpaddt2147483647\\cellx-5",
      "\\trowd\\trbrdrt\\brdrw2147483647\\trbrdrb\\brdrw2147483647\\trpaddb2147483647\\cellx1000",
  };
  for (const char* w : words) {
    SCOPED_TRACE(w);
    CTableRowNode* row = Row({u"a", u"b", u"c"});
    Define(row, w);
    for (int32_t i = 0; i < row->CellCount(); ++i) {
      EXPECT_GE(row->Cell(i)->width, 0);
      EXPECT_GE(row->ContentWidthTwips(i), 0);
    }
    LayOutDocument(context_);
    EXPECT_GE(row->HeightTwips(), 0);
    const RECT rect{0, 0, 600, 600};
    row->Draw(context_, &rect, 0, -1);
    // The returned views are not looked at; the call is there to run the element code on these
    // sizes.
    Elements(context_);
    list_.ReleaseNodes();
  }
  // Right edges that do not grow give their cells no width.
  CTableRowNode* row = Row({u"a", u"b", u"c"});
  Define(row, "\\trowd\\cellx2000\\cellx1000\\cellx3000");
  // A cell is measured from the furthest right edge so far. With edges 2000, 1000 and 3000 the
  // second cell gets 0 and the third 3000 - 2000 = 1000, not 2000.
  EXPECT_EQ(row->Cell(1)->width, 0);
  EXPECT_EQ(row->Cell(2)->width, 1000);
  Define(row, "\\trowd\\trrh-2147483648\\cellx1000");
  // The exact height is the negated value, and -2147483648 has no positive counterpart in 32 bits,
  // so it becomes INT32_MAX. The height is asked for right after the new definition, without
  // another layout.
  EXPECT_EQ(row->HeightTwips(), INT32_MAX);
}

// The right edges rise by 200 twips, so every cell has a width, and the last edge is at 2,000,000
// twips, far beyond the 600 px of the document. The row is still placed whole, and each cell gives
// two elements, its box and its text: 20000 in all.
TEST_F(TableRowTest, ManyCellsInOneRow) {
  CTableRowNode* row = CTableRowNode::New(&list_);
  ASSERT_TRUE(list_.Append(row));
  std::string words = "\\trowd";
  for (int i = 1; i <= 10000; ++i) {
    // Ended before every cell but the first, so that the cell made in round i belongs to the i-th
    // \cellx.
    if (i > 1) row->EndCell();
    ASSERT_TRUE(row->AddNode(CellRun(u"x")));
    words += "\\cellx" + std::to_string(i * 200);
  }
  Define(row, words);
  ASSERT_EQ(row->CellCount(), 10000);
  EXPECT_EQ(row->GetLength(0, -1), 10000);
  LayOutDocument(context_);
  EXPECT_EQ(Elements(context_).size(), 20000u);
}

}  // namespace
}  // namespace vl::test
