// The web-engine stand-in: what litehtml lays out is drawn through the
// canvas, measured and loaded through the bundle of host services, and
// never read from outside the page's base folder.
#include <algorithm>
#include <unistd.h>

#include <filesystem>

#include "web_engine_fixture.h"

namespace vl::test {
namespace {

using V = std::vector<double>;

// The page is 100 wide and the text needs 7 units * 8 = 56, so both words fit on one line. The
// space is part of the run and has an advance of its own, which is why one call is expected and
// not one for each word.
TEST_F(WebEngineTest, TheWordsOfALineAreOneRunWithOneAdvancePerUnit) {
  const LoggingCanvas canvas = Paint(std::u16string(kNoMargins) + u"<p>aaa bbb</p>", 100);
  const std::vector<CanvasCall> texts = canvas.Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"aaa bbb");
  EXPECT_EQ(texts[0].advances, std::vector<int32_t>(7, 8));
  // The baseline: the line's bottom (16) less the descent (4).
  EXPECT_EQ(texts[0].values, (V{0, 12}));
  // Pins that a single call of the fixture's Paint reaches the engine as one paint.
  EXPECT_EQ(engine_.PaintCount(), 1);
}

// At 8 a unit the whole text needs 56, more than the page's 40, while one word needs 24; the break
// therefore falls at the space.
TEST_F(WebEngineTest, ANarrowPageBreaksTheLine) {
  const std::vector<CanvasCall> texts = Paint(std::u16string(kNoMargins) + u"<p>aaa bbb</p>", 40).Of("text");
  ASSERT_EQ(texts.size(), 2u);
  // Trimmed, because the test leaves open whether the space at the break stays with one of the
  // runs.
  EXPECT_EQ(Trimmed(texts[0].text), u"aaa");
  EXPECT_EQ(Trimmed(texts[1].text), u"bbb");
  EXPECT_EQ(texts[0].values, (V{0, 12}));
  // One line height of 16 below the first baseline: 12 + 16 = 28.
  EXPECT_EQ(texts[1].values, (V{0, 28}));
}

TEST_F(WebEngineTest, SurrogatePairsKeepOneAdvancePerUnit) {
  const std::vector<CanvasCall> texts =
      Paint(std::u16string(kNoMargins) + u"<p>a\U0001F600b</p>", 300).Of("text");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, u"a\U0001F600b");
  // Four UTF-16 units for three characters: a, the two halves of the pair, b.
  ASSERT_EQ(texts[0].advances.size(), 4u);
  // Index 2 is the pair's second half. It must have an entry, so that advances stay aligned with
  // units, but the entry is zero so that the character's width isn't counted twice.
  EXPECT_EQ(texts[0].advances[2], 0);
}

TEST_F(WebEngineTest, BackgroundsAndBorders) {
  const std::u16string head = kNoMargins;
  struct Case {
    const char* name;
    std::u16string html;
    const char* op;
    // One entry for each recorded call of `op`, in drawing order; an empty list demands that there
    // is no such call. The numbers are page pixels: a 50 by 20 box with 1-px borders is 52 by 22,
    // and a 3-px top border is a line through its middle, at 1.5. In the dotted and dashed case
    // the right side comes first, at 2 + 10 + 1 = 13, then the left at 1.
    std::vector<V> values;
  } cases[] = {
      {"root background", u"<html style=\"background:#fff\">" + head + u"<p>x</p></html>", "fillrect",
       {V{0, 0, 300, 10000000, double(0xFFFFFFFFu)}}},
      {"equal 1-px borders",
       head + u"<div style=\"border:1px solid #000;width:50px;height:20px\"></div>", "rectangle",
       {V{0, 0, 52, 22, 1, double(0xFF000000u), 0}}},
      {"a top border alone",
       head + u"<div style=\"border-top:3px solid red;width:50px;height:20px\"></div>", "line",
       {V{0, 1.5, 50, 1.5, 1, 3, double(0xFFFF0000u)}}},
      {"dotted and dashed sides",
       head + u"<div style=\"border-left:2px dotted #000;border-right:2px dashed #000;width:10px\">x</div>", "line",
       {V{13, 0, 13, 16, 3, 2, double(0xFF000000u)}, V{1, 0, 1, 16, 2, 2, double(0xFF000000u)}}},
      {"hidden and none draw nothing",
       head + u"<div style=\"border-top:3px hidden red;border-bottom:3px none red\">x</div>", "line", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Collecting all calls before comparing makes a missing, extra or reordered call fail as well
    // as a wrong value.
    std::vector<V> got;
    for (const CanvasCall& call : Paint(c.html, 300).Of(c.op)) got.push_back(call.values);
    EXPECT_EQ(got, c.values);
  }
}

TEST_F(WebEngineTest, ImagesUnderTheBaseFolderAreDrawnWithTheirAddress) {
  Write("img/a.png", PngOfSize(1, 2));
  const std::vector<CanvasCall> images =
      Paint(std::u16string(kNoMargins) + u"<img src=\"img/a.png\">", 300, FolderAddress()).Of("image");
  ASSERT_EQ(images.size(), 1u);
  // The address is the one written in the page, not the path it was resolved to. In the check of
  // the values below, the y is compared with itself and so left open; the x, the size and the
  // source rectangle are fixed.
  EXPECT_EQ(images[0].text, u"img/a.png");
  // Drawn at its size, from the whole of it.
  EXPECT_EQ(images[0].values, (V{0, images[0].values[1], 1, 2, 0, 0, 1, 2}));
}

// Each refused source shares its page with an image that is allowed. Exactly one image, the
// allowed one, then shows that the page was loaded and painted and that only the refused source is
// missing.
TEST_F(WebEngineTest, NothingOutsideTheBaseFolderIsRead) {
  Write("page/ok.png", PngOfSize(1, 2));
  Write("outside.png", PngOfSize(1, 2));
  // The link lies inside the base folder but leads out of it, so a check of the address text alone
  // would let it through.
  std::filesystem::create_symlink(folder_ / "outside.png", folder_ / "page" / "link.png");
  const std::u16string outside = (folder_ / "outside.png").u16string();
  const std::vector<std::u16string> refused = {u"../outside.png",
                                               outside,
                                               u"file://" + outside,
                                               u"link.png",
                                               u"http://example.invalid/a.png",
                                               u"https://example.invalid/a.png",
                                               u"ftp://example.invalid/a.png",
                                               u"data:image/png;base64,AAAA"};
  for (const std::u16string& src : refused) {
    SCOPED_TRACE(std::string(src.begin(), src.end()));
    const std::u16string html = u"<img src=\"" + src + u"\"><img src=\"ok.png\">";
    const std::vector<CanvasCall> images = Paint(html, 300, FolderAddress() + u"/page").Of("image");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].text, u"ok.png");
  }
  // Nothing outside the folder was ever asked for.
  const std::u16string inside = u"file://" + folder_.u16string() + u"/page/";
  // The address list spans all the paints above, so a request for a refused source fails here even
  // if its image was not drawn.
  for (const std::u16string& address : modules_.Vm().RequestedAddresses())
    EXPECT_EQ(address.compare(0, inside.size(), inside), 0) << std::string(address.begin(), address.end());
  // An empty list would let the loop above pass without checking anything.
  EXPECT_FALSE(modules_.Vm().RequestedAddresses().empty());
  // Without a base folder nothing is read.
  EXPECT_TRUE(Paint(u"<img src=\"ok.png\">", 300).Of("image").empty());
  // A style sheet from outside is ignored; one inside applies.
  Write("page/in.css", {'p', '{', 'c', 'o', 'l', 'o', 'r', ':', 'r', 'e', 'd', '}'});
  Write("out.css", {'p', '{', 'c', 'o', 'l', 'o', 'r', ':', 'b', 'l', 'u', 'e', '}'});
  // Gives the first value of the last fill call, which is the colour the text is drawn with, or -1
  // if there was none; -1 can't equal an ARGB value, so a page without a fill call fails both
  // checks.
  const auto colour = [&](const std::u16string& sheet) {
    const LoggingCanvas canvas =
        Paint(u"<link rel=\"stylesheet\" href=\"" + sheet + u"\"><p>x</p>", 300, FolderAddress() + u"/page");
    return canvas.Of("fill").empty() ? -1.0 : canvas.Of("fill").back().values[0];
  };
  // Opaque red from the sheet in the folder.
  EXPECT_EQ(colour(u"in.css"), double(0xFFFF0000u));
  // Opaque black, the text's colour without a sheet; blue would mean that the outer sheet was
  // read.
  EXPECT_EQ(colour(u"../out.css"), double(0xFF000000u));
}

TEST_F(WebEngineTest, HiddenElementsAndHeadingSizes) {
  const std::vector<CanvasCall> texts =
      Paint(u"<html><head><title>T</title><style>p{margin:0}</style><script>S()</script></head>"
            u"<body><h1>H</h1><p>x</p></body></html>",
            300)
          .Of("text");
  // The title, the style rules and the script text must give no runs, leaving the heading and the
  // paragraph.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, u"H");
  EXPECT_EQ(texts[1].text, u"x");
  // The heading's line is taller than 16: its baseline is further down than 12 from its top.
  const LoggingCanvas plain = Paint(std::u16string(kNoMargins) + u"<h1 style=\"margin:0\">H</h1><p>x</p>", 300);
  ASSERT_EQ(plain.Of("text").size(), 2u);
  // With the margins gone, the paragraph's baseline less 12 is the top of its line, which is also
  // the height of the heading's line above it.
  EXPECT_GT(plain.Of("text")[1].values[1] - 12, 16);
}

TEST_F(WebEngineTest, DecorationsAndMarkers) {
  const LoggingCanvas canvas =
      Paint(std::u16string(kNoMargins) + u"<p><u>ab cd</u></p><ul><li>x</li></ul><ol><li>y</li></ol>", 300);
  const std::vector<CanvasCall> lines = canvas.Of("textline");
  ASSERT_EQ(lines.size(), 1u);
  // Five units of 8, the space included, so the underline is one unbroken line of 40.
  EXPECT_EQ(lines[0].values[2], 40);  // under the whole run
  // Only the unordered list's marker is an ellipse; the ordered list must not add a second one.
  EXPECT_EQ(canvas.Of("ellipse").size(), 1u);
}

TEST_F(WebEngineTest, NavigationRendersAnEmptyPage) {
  hostabi::IWebPage* page = Page();
  page->SetSize(300, 10000000);
  // There has to be content first, or the empty page after Navigate would prove nothing.
  page->Load(u"<p>x</p>", u"");
  ::testing::internal::CaptureStderr();
  page->Navigate(u"http://example.invalid/");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "webengine: navigation disabled: http://example.invalid/\n");
  LoggingCanvas canvas;
  // Painted on the page itself, with no new load in between, so that the canvas shows what
  // Navigate left behind.
  page->Paint(&canvas, RECT{0, 0, 300, 10000000});
  EXPECT_TRUE(canvas.Of("text").empty());
  EXPECT_EQ(engine_.NavigationCount(), 1);
}

TEST_F(WebEngineTest, HugeAndDeeplyNestedPagesAreLaidOut) {
  std::u16string nested;
  // The divs are never closed; the text at depth 200,000 must still come out, and only once.
  for (int i = 0; i < 200000; ++i) nested += u"<div>";
  nested += u"deep";
  const std::vector<CanvasCall> deep = Paint(nested, 300).Of("text");
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0].text, u"deep");
  std::u16string table = u"<table><tr>";
  // Every twentieth cell starts a new row: 100,000 cells make 5,000 rows of 20. At i = 0 this
  // closes the opening row while it is still empty.
  for (int i = 0; i < 100000; ++i) table += (i % 20 == 0 ? u"</tr><tr><td>c" : u"<td>c");
  table += u"</table>";
  size_t cells = 0;
  // Counts characters and not runs, so the check holds however the cells' text is split into
  // calls.
  for (const CanvasCall& text : Paint(table, 300).Of("text")) cells += text.text.size();
  EXPECT_EQ(cells, 100000u);
  // An image beyond the painting module's limits is missing, the rest drawn.
  Write("wide.png", PngOfSize(40000, 1));
  const LoggingCanvas wide = Paint(u"<img src=\"wide.png\"><p>after</p>", 300, FolderAddress());
  EXPECT_TRUE(wide.Of("image").empty());
  ASSERT_EQ(wide.Of("text").size(), 1u);
  // One paint each for the nested page, the table and the wide image.
  EXPECT_EQ(engine_.PaintCount(), 3);
}

// The engine lays a table out again for every table around it, so deeply
// nested tables would take exponential time: past eight levels they are
// flattened, their text kept.
TEST_F(WebEngineTest, DeeplyNestedTablesAreFlattenedWithTheirText) {
  std::u16string nested;
  // The letters run a to z and then a to n, so lost text and text out of order both show up in the
  // comparison.
  for (int i = 0; i < 40; ++i) nested += u"<table><tr><td>" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26));
  std::u16string text;
  for (const CanvasCall& run : Paint(nested, 2000).Of("text")) text += run.text;
  std::u16string letters;
  // Spaces are dropped, since only the letters and their order matter here.
  for (char16_t c : text)
    if (c != u' ') letters += c;
  std::u16string expected;
  for (int i = 0; i < 40; ++i) expected += static_cast<char16_t>(u'a' + i % 26);
  EXPECT_EQ(letters, expected);
  // Closed tables nested as deep are flattened the same way.
  std::u16string closed;
  for (int i = 0; i < 40; ++i) closed += u"<table><tr><td>x";
  for (int i = 0; i < 40; ++i) closed += u"</td></tr></table>";
  size_t xs = 0;
  // The closing paragraph has no x in it, so the count is that of the cells alone.
  for (const CanvasCall& run : Paint(closed + u"<p>after</p>", 2000).Of("text"))
    xs += static_cast<size_t>(std::count(run.text.begin(), run.text.end(), u'x'));
  EXPECT_EQ(xs, 40u);
}

TEST_F(WebEngineTest, WithoutTheServicesNoConfigurationIsMade) {
  engine_.DropHostServices();
  int errorContext = 0;
  EXPECT_EQ(manager_.CreateObject(42, 5, 1, 1, hostabi::kWebConfigurationClass, 5, &errorContext), nullptr);
  // The failed call must leave the caller's variable as it was.
  EXPECT_EQ(errorContext, 0);
  ASSERT_FALSE(manager_.ObjectRequests().empty());
  // The manager must have been given the caller's own pointer, not a copy of the value behind it.
  EXPECT_EQ(manager_.ObjectRequests().back().errorContext, &errorContext);
}

TEST_F(WebEngineTest, ViewsCountTheirLastOperations) {
  auto* configuration = static_cast<hostabi::IWebConfigurationObject*>(
      manager_.CreateObject(42, 5, 1, 1, hostabi::kWebConfigurationClass, 5, nullptr));
  ASSERT_NE(configuration, nullptr);
  hostabi::IWebView* view = configuration->CreateView(nullptr);
  // The view is used after this release, so it must not depend on the caller's reference to the
  // configuration.
  configuration->Release();
  EXPECT_EQ(view->GetVersion(), 4u);
  view->StopPainting();
  view->DropDocument();
  EXPECT_EQ(engine_.StopCount(), 1);
  EXPECT_EQ(engine_.DropCount(), 1);
  EXPECT_EQ(engine_.LiveObjects(), 2);  // the view and its page
  view->Release();
  // The view's last reference must take the page with it.
  EXPECT_EQ(engine_.LiveObjects(), 0);
}

}  // namespace
}  // namespace vl::test
