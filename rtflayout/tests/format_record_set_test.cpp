// The font cache of a node list: one font per distinct LOGFONTW, made
// through the painter the first time, released when the cache goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "foundation/host_services.h"
#include "hoststub/painter/standard_modules.h"
#include "hoststub/painter/stub_painter.h"
#include "rtflayout/font_description.h"
#include "rtflayout/format_record_set.h"

namespace vl {
namespace {

class FormatRecordSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const hostabi::PainterSizeRecord size{8, 8, 0, 0};
    painter_ = static_cast<hoststub::StubPainter*>(modules_.Painter().CreatePainterForSize(&size, 0, 0));
  }
  void TearDown() override { painter_->Release(); }
  // Fonts the painter was asked to make.
  int64_t FontsMade() const {
    return std::count_if(painter_->Calls().begin(), painter_->Calls().end(),
                         [](const hoststub::PainterCall& call) { return call.slot == 26; });
  }
  static LOGFONTW Key(const char16_t* face) {
    LOGFONTW font{};
    font.lfHeight = -16;
    font.lfWeight = 400;
    CopyFaceName(font.lfFaceName, face);
    return font;
  }

  hoststub::StandardModules modules_;
  hoststub::StubPainter* painter_ = nullptr;
};

TEST_F(FormatRecordSetTest, OneFontPerDistinctKey) {
  CFormatRecordSet set;
  EXPECT_EQ(set.BucketCount(), 31u);
  EXPECT_EQ(set.Word1(), 3u);
  EXPECT_EQ(set.Word2(), 1u);
  const LOGFONTW arial = Key(u"Arial");
  hostabi::IHostFont* font = set.FindOrCreate(arial, painter_);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(set.FindOrCreate(arial, painter_), font);
  EXPECT_EQ(FontsMade(), 1);
  EXPECT_EQ(set.Count(), 1);
  LOGFONTW given{};
  font->GetLogFont(&given);
  EXPECT_EQ(std::memcmp(&given, &arial, sizeof given), 0);  // the font has the key

  // Faces that only differ by what one adds at its end, and keys that only
  // differ in the quality byte, are different fonts.
  EXPECT_NE(set.FindOrCreate(Key(u"Arial Narrow"), painter_), font);
  LOGFONTW printer = arial;
  printer.lfQuality = 3;
  EXPECT_NE(set.FindOrCreate(printer, painter_), font);
  EXPECT_EQ(FontsMade(), 3);
  EXPECT_EQ(set.Count(), 3);
  // Whatever follows the face's terminator is not part of the key.
  LOGFONTW trailing = arial;
  trailing.lfFaceName[20] = u'x';
  EXPECT_EQ(set.FindOrCreate(trailing, painter_), font);
}

TEST_F(FormatRecordSetTest, KeysHashOverTheirFirst28BytesAndTheFace) {
  const LOGFONTW arial = Key(u"Arial");
  EXPECT_EQ(FontKeyHash(arial), 1640u);  // worked out by hand from the rule
  CFormatRecordSet set;
  set.FindOrCreate(arial, painter_);
  EXPECT_EQ(set.Bucket(1640 % 31).Count(), 1);
  LOGFONTW full{};
  for (char16_t& c : full.lfFaceName) c = u'W';  // no terminator at all
  LOGFONTW other = full;
  other.lfFaceName[31] = u'V';
  EXPECT_NE(set.FindOrCreate(full, painter_), set.FindOrCreate(other, painter_));
}

TEST_F(FormatRecordSetTest, WithoutAPainterNothingIsMade) {
  CFormatRecordSet set;
  EXPECT_EQ(set.FindOrCreate(Key(u"Arial"), nullptr), nullptr);
  EXPECT_EQ(set.Count(), 0);
  hostabi::IHostFont* font = set.FindOrCreate(Key(u"Arial"), painter_);
  EXPECT_EQ(set.FindOrCreate(Key(u"Arial"), nullptr), font);  // an entry needs no painter
}

TEST_F(FormatRecordSetTest, DestroyingTheCacheReleasesEachFontOnce) {
  hostabi::IHostFont* kept[2] = {};
  {
    CFormatRecordSet set;
    kept[0] = set.FindOrCreate(Key(u"Arial"), painter_);
    kept[1] = set.FindOrCreate(Key(u"Courier New"), painter_);
    for (hostabi::IHostFont* font : kept) font->AddRef();
  }
  // Only the reference taken here is left.
  for (hostabi::IHostFont* font : kept) EXPECT_EQ(font->Release(), 0u);
}

}  // namespace
}  // namespace vl
