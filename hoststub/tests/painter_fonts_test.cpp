// Fonts of the painting module's stand-in: fixed metrics worked out by
// hand, real metrics from the pinned Liberation faces, and the fallback
// faces that draw characters the selected face lacks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hoststub/painter/painter_module.h"
#include "hoststub/painter/stub_font.h"
#include "hoststub/painter/stub_painter.h"
#include "sha256.h"

namespace vl::hoststub {
namespace {

LOGFONTW Font(int32_t height, const char16_t* face = u"Arial", int32_t weight = 400) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  for (int i = 0; face[i] != 0 && i < LF_FACESIZE - 1; ++i) font.lfFaceName[i] = face[i];
  return font;
}

class PainterFonts : public ::testing::Test {
 protected:
  void TearDown() override { UnsetFontMetricsMode(); }
  // A font object of the module with the LOGFONTW set.
  hostabi::IHostFont* NewFont(const LOGFONTW& lf) {
    hostabi::IHostFont* font = module_.NewFont();
    font->SetLogFont(&lf);
    return font;
  }
  StubPainterModule module_;
};

TEST_F(PainterFonts, FixedMetricsAreHalfTheHeightWide) {
  SetFontMetricsMode(FontMetricsMode::kFixed);
  struct Case {
    int32_t height;
    int32_t advance, lineHeight, ascent, descent;
  };
  const Case cases[] = {
      {-16, 8, 16, 12, 4},  // 12 pt at 96 dpi
      {16, 8, 16, 12, 4},   {-13, 6, 13, 9, 4}, {0, 8, 16, 12, 4}, {-1, 0, 1, 0, 1},
      // |INT32_MIN| is taken in 64 bits; the line height saturates.
      {INT32_MIN, 1073741824, INT32_MAX, 1610612736, 536870912},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    for (const char16_t* face : {u"Arial", u"Courier New", u"No Such Face"}) {
      hostabi::IHostFont* font = NewFont(Font(c.height, face, 700));
      hostabi::FontMetrics metrics{};
      ASSERT_EQ(font->GetMetrics(&metrics, nullptr), 1u);
      EXPECT_EQ(metrics.lineHeight, c.lineHeight);
      EXPECT_EQ(metrics.ascent, c.ascent);
      EXPECT_EQ(metrics.descent, c.descent);
      int32_t advances[2] = {-1, -1};
      ASSERT_EQ(font->GetAdvances(nullptr, u"i ", advances, 2), 1u);
      EXPECT_EQ(advances[0], c.advance);
      EXPECT_EQ(advances[1], c.advance);  // a space advances like any other character
      font->Release();
    }
  }
}

TEST_F(PainterFonts, FixedExtentThroughThePainterAndTheFont) {
  SetFontMetricsMode(FontMetricsMode::kFixed);
  hostabi::IHostFont* font = NewFont(Font(-16));
  hostabi::IHostPainter* painter = module_.CreatePainterForSize(nullptr, 0, 0);
  EXPECT_EQ(painter, nullptr);
  const hostabi::PainterSizeRecord size{1, 1, 0, 0};
  painter = module_.CreatePainterForSize(&size, 0, 0);
  ASSERT_NE(painter, nullptr);
  SIZE extent{};
  ASSERT_EQ(painter->TextExtent(font, u"abc", 3, &extent), 1u);
  EXPECT_EQ(extent.cx, 24);
  EXPECT_EQ(extent.cy, 16);
  // Slot 15 of the font: r = {0, 0, width, height}, s = {width, count}, advances out.
  int32_t advances[3] = {};
  hostabi::FontTextRecord text{u"abc", 3, advances};
  int32_t r[4] = {-1, -1, -1, -1}, s[2] = {-1, -1};
  ASSERT_EQ(font->MeasureRun(painter, &text, r, s, 0), 1u);
  EXPECT_EQ((std::vector<int32_t>{r[0], r[1], r[2], r[3], s[0], s[1]}), (std::vector<int32_t>{0, 0, 24, 16, 24, 3}));
  EXPECT_EQ((std::vector<int32_t>{advances[0], advances[1], advances[2]}), (std::vector<int32_t>{8, 8, 8}));
  // Without a LOGFONTW nothing is measured.
  hostabi::IHostFont* empty = module_.NewFont();
  EXPECT_EQ(painter->TextExtent(empty, u"abc", 3, &extent), 0u);
  hostabi::FontMetrics metrics{};
  EXPECT_EQ(empty->GetMetrics(&metrics, nullptr), 0u);
  // The LOGFONTW comes back as it was set.
  LOGFONTW back{};
  font->GetLogFont(&back);
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"Arial");
  empty->Release();
  font->Release();
  painter->Release();
}

TEST_F(PainterFonts, RealHelloInArialMatchesItsGoldenWidth) {
  const std::string file = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
  const std::string hash = test::Sha256OfFile(file);
  if (hash != "f8ace1f892b2bd9dc1792ba7f097fa7588f84fed48321480e04de5390828221f")
    GTEST_SKIP() << "the golden width belongs to another copy of " << file << " (sha256 " << hash << ")";
  SetFontMetricsMode(FontMetricsMode::kReal);
  auto* font = static_cast<StubFont*>(NewFont(Font(-16)));
  ASSERT_NE(font->Faces(), nullptr);
  EXPECT_EQ(font->Faces()->FilePath(), file);
  int32_t advances[5] = {};
  // 740 + 570 + 228 + 228 + 570 in 26.6 = 36.5 pixels, rounded once.
  EXPECT_EQ(font->Measure(u"Hello", 5, advances), 37);
  EXPECT_EQ(advances[0] + advances[1] + advances[2] + advances[3] + advances[4], 37);
  const hostabi::FontMetrics metrics = font->Metrics();
  EXPECT_EQ(metrics.ascent, 14);   // usWinAscent 1854 of 2048 at 16 px
  EXPECT_EQ(metrics.descent, 3);   // usWinDescent 434
  EXPECT_EQ(metrics.lineHeight, 17);
  font->Release();
}

TEST_F(PainterFonts, CharactersTheFaceLacksAreMeasuredAndDrawnWithAFallbackFace) {
  SetFontMetricsMode(FontMetricsMode::kReal);
  auto* font = static_cast<StubFont*>(NewFont(Font(-20)));
  ASSERT_NE(font->Faces(), nullptr);
  const char16_t japanese[] = u"\u65e5\u672c";  // not in Liberation Sans
  int32_t advances[2] = {};
  EXPECT_GT(font->Measure(japanese, 2, advances), 30);
  EXPECT_GT(advances[0], 15);
  // The glyph comes from another face of the pinned set, one that has it.
  const GlyphFaces::Glyph latin = font->Faces()->GlyphFor(U'a');
  const GlyphFaces::Glyph kanji = font->Faces()->GlyphFor(U'\u65e5');
  ASSERT_NE(kanji.face, nullptr);
  EXPECT_NE(kanji.face, latin.face);
  EXPECT_NE(kanji.index, 0u);
  // Drawn as glyphs: pixels change, and not as a box (an outline box would
  // leave its centre white; the glyph's strokes cross it).
  const hostabi::PainterSizeRecord size{60, 30, 0, 0};
  auto* painter = static_cast<StubPainter*>(module_.CreatePainterForSize(&size, 0, 0));
  hostabi::TextRunRecord run{nullptr, hostabi::kTextRunRecordSize, 0, 0, nullptr, 0, japanese, 2, 0x000000};
  painter->DrawTextRun(font, &run, POINT{2, 22}, 0);
  int dark = 0;
  for (uint32_t p : painter->SurfacePixels())
    if ((p & 0xFF) < 128) ++dark;
  EXPECT_GT(dark, 40);
  painter->Release();
  font->Release();
}

TEST_F(PainterFonts, HeightsBeyondAnyFaceDoNotOverflow) {
  SetFontMetricsMode(FontMetricsMode::kReal);
  for (int32_t height : {INT32_MIN, -100000000, 100000000, INT32_MAX}) {
    auto* font = static_cast<StubFont*>(NewFont(Font(height)));
    int32_t advances[3] = {};
    const int32_t width = font->Measure(u"abc", 3, advances);
    EXPECT_GE(width, 0);
    EXPECT_GE(font->Metrics().lineHeight, 0);
    font->Release();
  }
}

}  // namespace
}  // namespace vl::hoststub
