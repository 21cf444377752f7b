// HTML painted by the web-engine stand-in through the real canvas into the
// recording painter: the display elements a page gives, in device units of
// a 96-dpi context, with fixed font metrics.
#include <memory>
#include <string>
#include <vector>

#include "htmllayout/layout_element_list.h"
#include "htmllayout/layout_recorder.h"
#include "htmllayout/web_configuration.h"
#include "platform/gdi.h"
#include "rtflayout/gdi_context.h"
#include "web_engine_fixture.h"

namespace vl::test {
namespace {

// Height of both the page and the recorded area, far beyond any content here; it is also the
// bottom edge expected of the root background.
constexpr int32_t kTall = 10000000;

// Holds edges, not a size, and has the comparison that RECT lacks, so that whole rectangles can be
// compared in one check.
struct Rect {
  int32_t left, top, right, bottom;
  bool operator==(const Rect&) const = default;
};

Rect RectOf(hostabi::ILayoutElement* element) {
  RECT r{};
  element->GetRect(&r);
  return {r.left, r.top, r.right, r.bottom};
}

// Keeps one configuration for a test and a fresh element list for each Record call. The path is:
// load HTML into the configuration, paint its page into a recorder, read the elements from the
// list.
class PageRecordingTest : public WebEngineTest {
 protected:
  void SetUp() override {
    // The base fixture goes first here and last in TearDown, so what it provides outlives
    // everything made below.
    WebEngineTest::SetUp();
    SetScreenResolution(96);
    dc_ = CreateDeviceMemoryDC(DT_RASDISPLAY, 96, 96);
    context_ = CGdiContext::FromDC(dc_, CGdiContext::kResolutionOfDevice, CGdiContext::kResolutionOfDevice, nullptr);
    configuration_ = CWebConfiguration::Create(nullptr, kWebNavigate);
    // A failure here skips the test body, but TearDown still runs; hence its null checks.
    ASSERT_NE(configuration_, nullptr);
  }
  void TearDown() override {
    // Torn down in reverse: the list, the configuration, the context, and only then the DC the
    // context was made from.
    list_.reset();
    if (configuration_ != nullptr) configuration_->Release();
    if (context_ != nullptr) context_->Release();
    if (dc_ != nullptr) DeleteDC(dc_);
    SetScreenResolution(-1);
    WebEngineTest::TearDown();
  }
  // The elements of `html` laid out at `width` with `basePath`.
  CLayoutElementList& Record(const std::u16string& html, int32_t width, const std::u16string& basePath = u"") {
    // This destroys the list of the previous call, so elements taken from an earlier Record must
    // not be used afterwards. Tests that record twice fetch their boxes anew.
    list_ = std::make_unique<CLayoutElementList>();
    configuration_->Page()->SetSize(width, kTall);
    LoadPageContent(configuration_, html.c_str(), -1, basePath.c_str());
    CLayoutRecorder recorder(list_.get(), context_, width, kTall, CLayoutRecorder::Lifetime::kEmbedded);
    // The recorder serves twice: as the painter that receives the drawing, and through its sink as
    // the receiver of image addresses.
    PaintPage(configuration_, &recorder, RECT{0, 0, width, kTall}, POINT{0, 0}, recorder.ImageSink());
    return *list_;
  }
  // Filters by kind and keeps the list's order, so index 0 is the text recorded first. The
  // pointers are valid only as long as the list.
  std::vector<hostabi::ILayoutElement*> Texts(CLayoutElementList& list) {
    std::vector<hostabi::ILayoutElement*> texts;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Element(i)->AsText() != nullptr) texts.push_back(list.Element(i));
    return texts;
  }
  std::vector<hostabi::ILayoutElement*> Boxes(CLayoutElementList& list) {
    std::vector<hostabi::ILayoutElement*> boxes;
    for (int32_t i = 0; i < list.Count(); ++i)
      if (list.Element(i)->AsBox() != nullptr) boxes.push_back(list.Element(i));
    return boxes;
  }

  HDC dc_ = nullptr;
  CGdiContext* context_ = nullptr;
  CWebConfiguration* configuration_ = nullptr;
  std::unique_ptr<CLayoutElementList> list_;
};

TEST_F(PageRecordingTest, ALineIsOneTextElement) {
  const std::vector<hostabi::ILayoutElement*> texts = Texts(Record(std::u16string(kNoMargins) + u"<p>aaa bbb</p>", 100));
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(std::u16string(texts[0]->AsText()->GetText()), u"aaa bbb");
  // Seven units of 8 make the width of 56; the height is one line of 16. The top is 0 and not the
  // baseline's 12, since the element covers the whole line.
  EXPECT_EQ(RectOf(texts[0]), (Rect{0, 0, 56, 16}));
  const int32_t* advances = texts[0]->AsText()->GetAdvances();
  ASSERT_NE(advances, nullptr);
  // The array comes as a bare pointer with no length; seven is the number of units in the text,
  // checked just above.
  EXPECT_EQ(std::vector<int32_t>(advances, advances + 7), std::vector<int32_t>(7, 8));
}

// The same text as above needs 56 and has 40, so it breaks at the space, and the second element
// starts one line height lower, at the left edge again.
TEST_F(PageRecordingTest, ANarrowPageGivesALinePerWord) {
  const std::vector<hostabi::ILayoutElement*> texts = Texts(Record(std::u16string(kNoMargins) + u"<p>aaa bbb</p>", 40));
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Trimmed(texts[0]->AsText()->GetText()), u"aaa");
  EXPECT_EQ(Trimmed(texts[1]->AsText()->GetText()), u"bbb");
  EXPECT_EQ(RectOf(texts[0]).top, 0);
  EXPECT_EQ(RectOf(texts[1]).top, 16);
  EXPECT_EQ(RectOf(texts[0]).left, 0);
  EXPECT_EQ(RectOf(texts[1]).left, 0);
}

TEST_F(PageRecordingTest, BackgroundsAndBordersBecomeBoxes) {
  std::vector<hostabi::ILayoutElement*> boxes =
      Boxes(Record(u"<html style=\"background:#fff\">" + std::u16string(kNoMargins) + u"<p>x</p></html>", 300));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(RectOf(boxes[0]), (Rect{0, 0, 300, kTall}));
  // Colours are COLORREF values here, without the alpha byte that the page's own colours carry.
  EXPECT_EQ(boxes[0]->AsBox()->GetFillColor(), 0x00FFFFFFu);

  boxes = Boxes(Record(std::u16string(kNoMargins) + u"<div style=\"border:1px solid #000;width:50px;height:20px\"></div>",
                       300));
  // Four equal sides must arrive as one box with four borders, not as four boxes. Its size
  // includes them: 50 + 1 + 1 by 20 + 1 + 1.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(RectOf(boxes[0]), (Rect{0, 0, 52, 22}));
  for (int32_t side = 0; side < 4; ++side) {
    EXPECT_EQ(boxes[0]->AsBox()->GetBorderWidth(side), 1) << side;
    EXPECT_EQ(boxes[0]->AsBox()->GetBorderColor(side), 0u) << side;
  }

  boxes = Boxes(Record(std::u16string(kNoMargins) + u"<div style=\"border-top:3px solid red;width:50px\">x</div>", 300));
  ASSERT_EQ(boxes.size(), 1u);
  std::vector<int32_t> widths;
  for (int32_t side = 0; side < 4; ++side) widths.push_back(boxes[0]->AsBox()->GetBorderWidth(side));
  // A border on one side becomes a box with a single side of width 3. Which side that is stays
  // open; the loop below finds it and checks its colour.
  EXPECT_EQ(std::count(widths.begin(), widths.end(), 0), 3);
  EXPECT_EQ(std::count(widths.begin(), widths.end(), 3), 1);
  for (int32_t side = 0; side < 4; ++side)
    if (widths[side] == 3) {
      // Red is in the lowest byte of a COLORREF, so this is the red that appears as 0xFFFF0000 in
      // ARGB.
      EXPECT_EQ(boxes[0]->AsBox()->GetBorderColor(side), 0x000000FFu);
    }
}

// A table with a border attribute draws its frame and every cell's, as a
// browser's own style sheet makes it; without the attribute it draws none.
TEST_F(PageRecordingTest, ATableWithABorderAttributeFramesItsCells) {
  // Holds the closing tag too, so the two tables differ in nothing but the attribute.
  const std::u16string cells = u"<tr><td>a</td><td>b</td></tr></table>";
  std::vector<hostabi::ILayoutElement*> boxes =
      Boxes(Record(std::u16string(kNoMargins) + u"<table border=\"1\">" + cells, 300));
  ASSERT_EQ(boxes.size(), 3u);  // the table, then its two cells
  for (hostabi::ILayoutElement* box : boxes)
    for (int32_t side = 0; side < 4; ++side) EXPECT_EQ(box->AsBox()->GetBorderWidth(side), 1) << side;
  EXPECT_TRUE(Boxes(Record(std::u16string(kNoMargins) + u"<table>" + cells, 300)).empty());
}

TEST_F(PageRecordingTest, AnImageUnderTheBaseFolderIsAPictureWithItsAddress) {
  Write("img/a.png", PngOfSize(1, 2));
  CLayoutElementList& list =
      Record(std::u16string(kNoMargins) + u"<img src=\"img/a.png\">", 300, folder_.u16string());
  hostabi::ILayoutPicture* picture = nullptr;
  // Keeps the last picture found; the page has one image, so the order doesn't matter.
  for (int32_t i = 0; i < list.Count(); ++i)
    if (list.Element(i)->AsPicture() != nullptr) picture = list.Element(i)->AsPicture();
  ASSERT_NE(picture, nullptr);
  // The address as written in the page. It reaches the element through the image sink, which the
  // canvas tells before it draws the image.
  EXPECT_EQ(std::u16string(picture->GetUrl()), u"img/a.png");
  RECT source{};
  picture->GetSourceRect(&source);
  // The whole of the 1 by 2 image, given as edges.
  EXPECT_EQ((Rect{source.left, source.top, source.right, source.bottom}), (Rect{0, 0, 1, 2}));
}

TEST_F(PageRecordingTest, HiddenTextNeverAppearsAndHeadingsAreTaller) {
  const std::vector<hostabi::ILayoutElement*> texts =
      Texts(Record(u"<html><head><title>T</title><style>body,p,h1{margin:0}</style><script>S()</script></head>"
                   u"<body><h1>H</h1></body></html>",
                   300));
  // The title and the script must leave no element, not even an empty one.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(std::u16string(texts[0]->AsText()->GetText()), u"H");
  const Rect heading = RectOf(texts[0]);
  // Only the comparison with a normal line's 16 is fixed, not the heading's exact height.
  EXPECT_GT(heading.bottom - heading.top, 16);
}

}  // namespace
}  // namespace vl::test
