// What the driver writes: page set-up, frames, flowing lines, table rows,
// texts and rich-text fragments.
#include <gtest/gtest.h>

#include <string>

#include "export_driver_harness.h"
#include "hostabi/page_format.h"
#include "rtfexport/export_driver.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

using hoststub::StubParentObject;
using hoststub::StubStyle;
using hoststub::StubStyleSource;

// ---- page set-up ------------------------------------------------------------------

struct PageSetupCase {
  // Printed when a case fails, to tell the rows of the table apart.
  const char* name;
  // Passed to Begin: true places elements as frames, false writes them as flowing lines. It also
  // decides what stands after the page words at the end of the document.
  bool frames;
  uint32_t version;
  int32_t orientation;  // 0: not given
  int32_t paperCode;    // -1: not given
  uint32_t paperHeight; // 0: not given
  uint32_t topMargin, rightMargin;  // 0: not given
  // The exact words expected between the document's opening tables and its closing words; an empty
  // string means the page format adds nothing.
  const char* words;
};

// Turns a case into the record the driver takes. A value that is not given keeps the zeroed
// present flag of its pair, so the driver can tell "absent" from a number.
hostabi::PageFormat Record(const PageSetupCase& c) {
  hostabi::PageFormat format{};
  format.size = 76;
  format.version = c.version;
  // Optional values are pairs of a present flag and the value itself, here {1, value}.
  if (c.orientation != 0) format.orientation = {1, static_cast<uint32_t>(c.orientation)};
  // The test is for 0 and above, not for non-zero, because paper code 0 counts as given and must
  // come out as \psz0.
  if (c.paperCode >= 0) {
    format.paperSizePresent = 1;
    format.paperSize = static_cast<uint16_t>(c.paperCode);
  }
  if (c.paperHeight != 0) format.paperHeight = {1, c.paperHeight};
  if (c.topMargin != 0) format.topMargin = {1, c.topMargin};
  if (c.rightMargin != 0) format.rightMargin = {1, c.rightMargin};
  return format;
}

TEST(RtfBody, PageSetupWords) {
  // The expected numbers are micrometres times 0.0567 with the fraction dropped. A4 is 297000
  // high: 297000 * 0.0567 = 16839.9, written as 16839; its width of 210000 gives 11907. Landscape
  // swaps the two. A height that is given wins over the paper's own (100000 gives 5670) while the
  // width is still filled in. Codes 0 and 42 get a \psz word but no sizes.
  const PageSetupCase cases[] = {
      {"nothing", false, 3, 0, -1, 0, 0, 0, ""},
      {"A4", false, 3, 0, 9, 0, 0, 0, "\\psz9 \\paperh16839 \\paperw11907 "},
      {"code ignored in version 1", false, 1, 0, 9, 0, 0, 0, ""},
      {"A4 landscape", false, 3, 1, 9, 0, 0, 0, "\\landscape \\psz9 \\paperh11907 \\paperw16839 "},
      {"portrait is any other value", false, 3, 2, 11, 0, 0, 0, "\\psz11 \\paperh11907 \\paperw8391 "},
      {"height given", false, 3, 0, 9, 100000, 0, 0, "\\psz9 \\paperh5670 \\paperw11907 "},
      {"code 0", false, 3, 0, 0, 0, 0, 0, "\\psz0 "},
      {"code 42", false, 3, 0, 42, 0, 0, 0, "\\psz42 "},
      {"letter with margins", false, 3, 0, 1, 0, 10000, 20000,
       "\\psz1 \\paperh15841 \\paperw12241 \\margt567 \\margr1134 "},
      {"frames, landscape", true, 3, 1, -1, 0, 0, 0, "\\viewkind1\\landscape "},
  };
  for (const PageSetupCase& c : cases) {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(c.frames), 1);
    const hostabi::PageFormat format = Record(c);
    ASSERT_EQ(d->SetPageFormat(&format), 1);
    const std::string rtf = d.End();
    // With no element added, the font table holds just its empty entry 0 and the colour table just
    // its empty first entry, so the head is the same for all cases.
    const std::string head = "{\\rtf{\\fonttbl{\\f0 }}{\\colortbl ;}";
    ASSERT_EQ(rtf.compare(0, head.size(), head), 0) << c.name;
    // A flow document closes with one more paragraph, a frames document with the bare brace.
    // Cutting head and tail by length leaves exactly the page words.
    const std::string tail = c.frames ? "}" : "\\par \\pard}";
    EXPECT_EQ(rtf.substr(head.size(), rtf.size() - head.size() - tail.size()), c.words) << c.name;
  }
}

// The driver completes its own copy of the page format, not just the output. Code 8 is 297000 by
// 420000 µm; with orientation 1 the sides are swapped, so the height becomes 297000 and the width
// 420000. The present flag must be set too, or the filled-in height would still read as not given.
TEST(RtfBody, FilledInPaperSizesStayInThePageFormat) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  hostabi::PageFormat format{};
  format.version = 3;
  format.orientation = {1, 1};
  format.paperSizePresent = 1;
  format.paperSize = 8;
  d->SetPageFormat(&format);
  d.End();
  EXPECT_EQ(d->GetPageFormat().paperHeight.present, 1u);
  EXPECT_EQ(d->GetPageFormat().paperHeight.value, 297000u);
  EXPECT_EQ(d->GetPageFormat().paperWidth.value, 420000u);
}

// ---- frames -------------------------------------------------------------------

TEST(RtfBody, FramesOneText) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  // The arguments are the element kind, left, top, width and height, in micrometres. Here 10000
  // gives \posx567, 20000 gives \posy1134 and the height 5000 gives 283 (283.5 cut). The width
  // comes out one more than its conversion: 50000 gives 2835, written as \absw2836.
  HostElement text(0, 10000, 20000, 50000, 5000);
  text.Text(u"Hi 50%");
  ASSERT_EQ(d->AddElement(text.e), 1);
  ASSERT_EQ(d->EndPage(), 1);
  const std::string rtf = d.End();
  // The height is negative because RTF reads a negative \absh as an exact height and a positive
  // one as a minimum. The percent sign must come through unchanged, so the text cannot have been
  // used as a format string.
  EXPECT_TRUE(EndsWith(rtf, "\\viewkind1\\par \\pard\\plain\\posx567\\posy1134\\absw2836\\absh-283 Hi 50%\\par \\pard}"))
      << rtf;
}

TEST(RtfBody, FramesAtTheSamePlaceAreKeptApart) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  // The arguments are face, size, colour and alignment. No face, size 0 and colour 0xFFFFFFFF
  // still give the text a font number, \f1, but no \fs or \cf word; alignment 2 becomes \qc in the
  // frame words.
  HeldFormat centred(nullptr, 0, 0xFFFFFFFFu, 2);
  HostElement a(0, 1000, 1000, 2000, 2000);
  HostElement b(0, 1000, 1000, 3000, 2000);
  a.Text(u"A");
  b.Text(u"B").Format(&centred.holder);
  d->AddElement(a.e);
  d->AddElement(b.e);
  const std::string body = BodyOf(d.End());
  // Both frames start at \posx56\posy56 (1000 * 0.0567 = 56.7). An extra empty \par \pard stands
  // between them, so that a reader does not join two neighbouring paragraphs at one position into
  // a single frame.
  EXPECT_EQ(body,
            "\\viewkind1"
            "\\par \\pard\\plain\\posx56\\posy56\\absw114\\absh-113 A"
            "\\par \\pard"
            "\\par \\pard\\plain\\posx56\\posy56\\absw171\\absh-113\\qc \\f1 B}");
}

TEST(RtfBody, PageBreaksBetweenPagesOnly) {
  // pages: "one", an empty page, "two"
  for (bool frames : {false, true}) {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(frames), 1);
    HostElement one(0, 0, 1000, 10000, 1000);
    HostElement two(0, 0, 1000, 10000, 1000);
    one.Text(u"one");
    two.Text(u"two");
    d->AddElement(one.e);
    d->EndPage();
    // The second EndPage in a row ends a page to which nothing was added.
    d->EndPage();
    d->AddElement(two.e);
    d->EndPage();
    const std::string rtf = d.End();
    // Flow mode writes no page break for an empty page, frames mode does;
    // neither writes one after the last page.
    EXPECT_EQ(Count(rtf, "\\page"), frames ? 2u : 1u) << rtf;
    // Counting is not enough: these two checks make sure that the breaks lie between the texts and
    // not before the first or after the last.
    EXPECT_LT(rtf.find("one"), rtf.find("\\page"));
    EXPECT_GT(rtf.find("two"), rtf.rfind("\\page"));
  }
}

// End has to write elements that are still waiting on the current page. Without that, a caller
// that leaves out the last EndPage would lose them silently.
TEST(RtfBody, EndDocumentFlushesAPageThatWasNotEnded) {
  for (bool frames : {false, true}) {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(frames), 1);
    HostElement text(0, 0, 0, 10000, 1000);
    text.Text(u"late");
    d->AddElement(text.e);
    const std::string rtf = d.End();
    EXPECT_NE(rtf.find("late"), std::string::npos);
    EXPECT_EQ(Count(rtf, "\\page"), 0u);
  }
}

TEST(RtfBody, RightToLeftParagraphs) {
  MemoryDriver d;
  // The second argument of Begin turns on right-to-left. Since \pard resets the direction along
  // with the other paragraph settings, \rtlpar has to come back after it, even in the closing
  // paragraph and in a flow document without elements.
  ASSERT_EQ(d.Begin(true, true), 1);
  HostElement text(0, 0, 0, 10000, 1000);
  text.Text(u"rtl");
  d->AddElement(text.e);
  d->EndPage();
  EXPECT_EQ(BodyOf(d.End()), "\\viewkind1\\par \\pard\\plain\\rtlpar\\posx0\\posy0\\absw568\\absh-56 rtl\\par \\pard\\rtlpar}");
  MemoryDriver flow;
  ASSERT_EQ(flow.Begin(false, true), 1);
  EXPECT_EQ(flow.End(), "{\\rtf{\\fonttbl{\\f0 }}{\\colortbl ;}\\par \\pard\\rtlpar}");
}

// ---- flow ---------------------------------------------------------------------

TEST(RtfBody, FlowSpacingLines) {
  const struct {
    // Distance from the top of the page to the text, in micrometres; it is used as the element's
    // top.
    int32_t gap;
    // The empty lines expected before the text. A gap is made of empty paragraphs whose font size
    // is their height: n is split into lines of at most \fs20 and the rest gets a smaller one. So
    // 41 gives 20, 20 and 1, and 120 gives six lines with no \fs0 line behind them.
    const char* spacing;
  } cases[] = {
      {1500, "\\fs7\\par \\pard"},  // n = 7
      {23700, "\\fs20\\par \\pard\\fs20\\par \\pard\\fs20\\par \\pard\\fs20\\par \\pard\\fs20\\par \\pard"
               "\\fs20\\par \\pard"},               // n = 120: six full lines, no empty one
      {8113, "\\fs20\\par \\pard\\fs20\\par \\pard\\fs1\\par \\pard"},  // n = 41
      {300, ""},                                     // n = 0
  };
  for (const auto& c : cases) {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(false), 1);
    HostElement text(0, 0, c.gap, 10000, 1000);
    text.Text(u"T");
    d->AddElement(text.e);
    d->EndPage();
    // After the spacing, the first \par \pard ends the text's line and the second one closes the
    // document, as it does in an empty flow document.
    EXPECT_EQ(BodyOf(d.End()), std::string(c.spacing) + "\\plain T\\par \\pard\\par \\pard}") << c.gap;
  }
}

TEST(RtfBody, FlowLinesInReadingOrderWithTabs) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  // Alignment 3 makes the driver set a right tab stop at the element's right edge instead of a
  // left one at its left edge.
  HeldFormat right(nullptr, 0, 0xFFFFFFFFu, 3);
  // Given in the wrong order: the second line first, and right to left.
  HostElement below(0, 0, 10000, 20000, 1000);
  HostElement rightOfFirst(0, 50000, 2000, 20000, 1000);
  HostElement first(0, 0, 2000, 20000, 1000);
  below.Text(u"third");
  rightOfFirst.Text(u"second").Format(&right.holder);
  first.Text(u"first");
  d->AddElement(below.e);
  d->AddElement(rightOfFirst.e);
  d->AddElement(first.e);
  d->EndPage();
  // Line 1 at 2000 µm (n = 8), "second" right-aligned at a right tab stop
  // at 70000 µm; line 2 after a gap of 7000 µm (n = 34).
  EXPECT_EQ(BodyOf(d.End()),
            "\\fs8\\par \\pard"
            "\\tqr\\tx3969\\plain first\\plain \\tab \\f1 second\\par \\pard"
            "\\fs20\\par \\pard\\fs14\\par \\pard"
            "\\plain third\\par \\pard\\par \\pard}");
}

TEST(RtfBody, FlowTableRowAfterAHeading) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  // The heading ends at 3000 and the cells start at 10000, so the gap is again 7000 µm, written as
  // \fs20 and \fs14 lines before the row.
  HostElement heading(0, 0, 0, 90000, 3000);
  HostElement left(0, 10000, 10000, 40000, 5000);
  HostElement right(0, 50000, 10000, 40000, 5000);
  heading.Text(u"Heading");
  left.Text(u"Left").InTable();
  right.Text(u"Right").InTable();
  d->AddElement(heading.e);
  // The right cell is added first on purpose: cells must be written by their position from left to
  // right, not in the order they were added.
  d->AddElement(right.e);
  d->AddElement(left.e);
  d->EndPage();
  // \cellx gives the right edge of a cell, measured from the page and not from the row's start:
  // 10000 + 40000 gives 2835 and 50000 + 40000 gives 5103. The row's height of 5000 gives
  // \trrh-283.
  EXPECT_EQ(BodyOf(d.End()),
            "\\plain Heading\\par \\pard"
            "\\fs20\\par \\pard\\fs14\\par \\pard"
            "\\trowd\\trleft567\\trrh-283\\cellx2835\\cellx5103"
            "\\plain \\pard\\intbl Left\\cell"
            "\\plain \\pard\\intbl Right\\cell\\row\\pard"
            "\\par \\pard\\par \\pard}");
}

TEST(RtfBody, FlowCellsWithColoursGapsAndAlignment) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  StubStyle* style = new StubStyle;
  // The background is the first colour the row needs and the black border the second, so they
  // become \clcbpat1 and \brdrcf2; index 0 is the empty entry of the colour table.
  style->SetBackground(RGB(238, 238, 238));
  style->SetBorderColors(0, 0, 0, 0);
  StubStyleSource styleSource(style);
  StubParentObject styled(0, nullptr, &styleSource);
  HeldFormat centredRight;
  centredRight.format.SetAlignment(3);
  // Vertical alignment 6 is expected as \clvertalc, which belongs to the cell definition and so
  // has to stand before the cell's \cellx.
  centredRight.format.SetVerticalAlignment(6);
  // The boxes of kind 28 define the cells, and the texts lying inside them supply the content. The
  // boxes cover 10000 to 40000 and 60000 to 90000, which leaves a hole of 20000 that needs a cell
  // of its own.
  HostElement box1(28, 10000, 10000, 30000, 5000);
  box1->SetParent(&styled);
  HostElement cell1(0, 11000, 11000, 10000, 3000);
  cell1.Text(u"A").InTable().Format(&centredRight.holder);
  HostElement box2(28, 60000, 10000, 30000, 5000);
  HostElement cell2(0, 62000, 11000, 5000, 3000);
  cell2.Text(u"B").InTable();
  for (HostElement* e : {&box1, &cell1, &box2, &cell2}) ASSERT_EQ(d->AddElement(e->e), 1);
  d->EndPage();
  const std::string rtf = d.End();
  // The test's reference is dropped after End, when the styled box has been written.
  style->Release();
  EXPECT_NE(rtf.find("{\\colortbl ;\\red238\\green238\\blue238;\\red0\\green0\\blue0;}"), std::string::npos) << rtf;
  // The three \cellx words are 40000, 60000 and 90000 converted; the middle one is the hole,
  // filled by an empty \cell. Tab stops count from the cell's left edge: A ends at 21000 in a box
  // starting at 10000, so 11000 gives \tx623, and B starts 2000 into its box, giving \tx113. The
  // second box has no style and gets no colour or border words.
  EXPECT_EQ(BodyOf(rtf),
            "\\fs20\\par \\pard\\fs20\\par \\pard\\fs10\\par \\pard"
            "\\trowd\\trleft567\\trrh-283\\clcbpat1\\clbrdrt\\brdrs\\brdrcf2\\clbrdrb\\brdrs\\brdrcf2"
            "\\clbrdrl\\brdrs\\brdrcf2\\clbrdrr\\brdrs\\brdrcf2\\clvertalc\\cellx2268\\cellx3402\\cellx5103"
            "\\plain \\pard\\intbl \\tqr\\tx623\\tab \\f1 A\\cell"
            "\\plain \\cell \\pard\\intbl \\tx113\\tab B\\cell\\row\\pard"
            "\\par \\pard\\par \\pard}");
}

TEST(RtfBody, CellsCloseTogetherGetNoSpacing) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  HostElement upper(0, 0, 0, 10000, 5000);
  HostElement lower(0, 0, 6000, 10000, 5000);  // 1000 µm below
  upper.Text(u"U").InTable();
  lower.Text(u"D").InTable();
  d->AddElement(upper.e);
  d->AddElement(lower.e);
  d->EndPage();
  const std::string body = BodyOf(d.End());
  // Neither text has a format, so an \fs word in the body could only come from a spacing line.
  EXPECT_EQ(Count(body, "\\fs"), 0u) << body;
  // The two texts lie below each other, so they must become two rows even though no space is
  // written between them.
  EXPECT_EQ(Count(body, "\\row\\pard"), 2u) << body;
}

// ---- texts --------------------------------------------------------------------

TEST(RtfBody, TextsAreWrittenAsRtfText) {
  const struct {
    std::u16string text;
    int32_t alignment;
    std::string written;
  } cases[] = {
      {u"50% of {all} C:\\files", 0, "50% of \\{all\\} C:\\\\files"},
      {u"line\r\nnext\ttab", 0, "line\\par next\\tab tab"},
      {u"lone\rCR and\nLF", 0, "lone\rCR and\nLF"},
      {u"centred\r\nbreak", 2, "\\f1 centred\\par \\tab break"},
      {u"caf\u00e9 \u0105", 0, "caf\xe9 \\u261?"},
      {u"%s%d%n", 0, "%s%d%n"},
  };
  for (const auto& c : cases) {
    MemoryDriver d;
    ASSERT_EQ(d.Begin(true), 1);
    HeldFormat aligned(nullptr, 0, 0xFFFFFFFFu, c.alignment);
    HostElement text(0, 0, 0, 10000, 1000);
    text.Text(c.text);
    if (c.alignment != 0) text.Format(&aligned.holder);
    d->AddElement(text.e);
    const std::string rtf = d.End();
    // Searching from the end of the frame words to the closing brace pins the whole text, so extra
    // characters before or behind it would fail too. No EndPage is called, hence no closing
    // paragraph before the brace.
    const std::string frame = c.alignment == 2 ? "\\absh-56\\qc " : "\\absh-56 ";
    EXPECT_NE(rtf.find(frame + c.written + "}"), std::string::npos) << rtf;
  }
}

TEST(RtfBody, LongTextsAreWrittenWhole) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  // The marker at the end shows that the tail arrives as well, where a buffer of fixed size would
  // have cut it.
  std::u16string text(30000, u'x');
  text += u"END";
  HostElement element(0, 0, 0, 10000, 1000);
  element.Text(text);
  d->AddElement(element.e);
  const std::string rtf = d.End();
  EXPECT_NE(rtf.find(std::string(30000, 'x') + "END}"), std::string::npos);
}

TEST(RtfBody, TextFormatAndColourWords) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  // The size is given in points and \fs counts half points, so 10 becomes \fs20 and 12 becomes
  // \fs24. Weight 2 is expected as \b.
  HeldFormat plainFace(u"Times New Roman", 10);
  HeldFormat blue(u"Arial", 12, RGB(0, 0, 255));
  blue.format.SetWeight(2);
  HostElement a(0, 0, 0, 10000, 1000);
  HostElement b(0, 0, 2000, 10000, 1000);
  a.Text(u"plain").Format(&plainFace.holder);
  b.Text(u"bold blue").Format(&blue.holder);
  d->AddElement(a.e);
  d->AddElement(b.e);
  const std::string rtf = d.End();
  // Fonts are numbered in the order the texts need them, starting at 1 behind the empty entry 0.
  // The first text has no colour, so blue is colour 1.
  EXPECT_NE(rtf.find("{\\fonttbl{\\f0 }{\\f1 Times New Roman}{\\f2 Arial}}{\\colortbl ;\\red0\\green0\\blue255;}"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("\\absh-56 \\f1\\fs20 plain"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\absh-56 \\f2\\fs24\\b \\cf1 bold blue"), std::string::npos) << rtf;
}

TEST(RtfBody, RichTextFragmentsAreCopiedWithTheirFonts) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  HostElement rich(30, 0, 0, 50000, 10000);
  rich->KeepRtfBytes("{\\rtf1{\\fonttbl{\\f0 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
                     "\\f0\\cf1 Hello {\\b world}}");
  // Start 0 with length -1 selects the whole fragment.
  rich->SetRangeStart(0);
  rich->SetRangeLength(-1);
  ASSERT_EQ(d->AddElement(rich.e), 1);
  const std::string rtf = d.End();
  EXPECT_NE(rtf.find("Courier New"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf;
  const std::string body = BodyOf(rtf);
  EXPECT_NE(body.find("Hello "), std::string::npos) << body;
  EXPECT_NE(body.find("{\\b world}"), std::string::npos) << body;
  // The fragment's fonts and colours must move to the tables at the head of the document. A second
  // font table inside the body would redefine the font numbers used by the other texts.
  EXPECT_EQ(body.find("fonttbl"), std::string::npos) << body;
  // BodyOf leaves out the head with the document's opening brace, so a balanced body has one
  // closing brace more than opening ones.
  EXPECT_EQ(Count(body, "{"), Count(body, "}") - 1) << body;  // the document's own brace closes
}

// A fragment's own \pard would take its paragraphs out of the frame (readers
// then scatter them over the page): the frame words follow every \pard.
TEST(RtfBody, RichTextParagraphsStayInTheirFrame) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(true), 1);
  HostElement rich(30, 10000, 20000, 50000, 5000);
  rich->KeepRtfBytes("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\pard one\\par \\pard\\qc two\\par}");
  rich->SetRangeStart(0);
  rich->SetRangeLength(-1);
  ASSERT_EQ(d->AddElement(rich.e), 1);
  ASSERT_EQ(d->EndPage(), 1);
  const std::string body = BodyOf(d.End());
  const std::string frame = "\\posx567\\posy1134\\absw2836\\absh-283";
  const size_t open = body.find("{\\ansi");
  ASSERT_NE(open, std::string::npos) << body;
  // The fragment has no inner group left once its font table is taken out, so the first closing
  // brace is its end.
  const std::string fragment = body.substr(open, body.find('}', open) - open);
  EXPECT_EQ(Count(fragment, "\\pard"), 2u) << body;
  // Counted inside the fragment, since the driver also writes the same frame words before it.
  EXPECT_EQ(Count(fragment, frame), 2u) << body;
  EXPECT_NE(fragment.find("\\pard" + frame + " one"), std::string::npos) << body;
  EXPECT_NE(fragment.find("\\pard" + frame + " \\qc two"), std::string::npos) << body;
}

// In flow mode a fragment in a table cell keeps its paragraphs in the cell.
TEST(RtfBody, RichTextParagraphsStayInTheirCell) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false), 1);
  HostElement rich(30, 10000, 20000, 50000, 5000);
  rich->KeepRtfBytes("{\\rtf1\\pard one\\par \\pard two}");
  rich->SetRangeStart(0);
  rich->SetRangeLength(-1);
  rich.InTable();
  ASSERT_EQ(d->AddElement(rich.e), 1);
  ASSERT_EQ(d->EndPage(), 1);
  const std::string body = BodyOf(d.End());
  // \intbl is what marks a paragraph as part of a cell and \pard clears it, so it has to follow
  // both resets of the fragment.
  EXPECT_NE(body.find("\\pard\\intbl one"), std::string::npos) << body;
  EXPECT_NE(body.find("\\pard\\intbl two"), std::string::npos) << body;
}

TEST(RtfBody, BorderedBoxIsReachedOnlyDirectly) {
  MemoryDriver d;
  ASSERT_EQ(d.Begin(false, true), 1);
  HeldFormat red(nullptr, 0, RGB(255, 0, 0));
  HostElement text(0, 10000, 0, 40000, 1000);
  text.Text(u"boxed").Format(&red.holder);
  // The page is not ended, so the element is still in Page() when the box is written from it
  // below.
  ASSERT_EQ(d->AddElement(text.e), 1);
  d->File().ClearFailure();
  // Remembering the position separates the box from what Begin has already written.
  const uint64_t before = d->File().GetPosition();
  d->WriteBorderedBox(d->Page()[0].get(), u"\\clbrdrl\\brdrs\\clbrdrt\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs", 15);
  // The border words are passed in and copied, then the width 15 and the element's text colour,
  // red as entry 1, are added. The cell ends at (10000 + 40000) * 0.0567 = 2835, and \rtlpar comes
  // from the right-to-left document.
  EXPECT_EQ(d.Bytes().substr(before),
            "\\trowd\\clbrdrl\\brdrs\\clbrdrt\\brdrs\\clbrdrr\\brdrs\\clbrdrb\\brdrs\\brdrw15\\brdrcf1 "
            "\\cellx2835\\pard\\rtlpar\\intbl\\cell\\row");
}

}  // namespace
}  // namespace vl::test
