// The output of the PNG rewriting built from the original text: spans
// applied in order of position with their own \pict group's keyword
// renamed, and every span that does not check out left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ref_string.h"
#include "rtflayout/png_picture_rewrite.h"

namespace vl {
namespace {

std::string Bytes(const CRefString& s) { return std::string(s.Bytes() ? s.Bytes() : "", s.ByteLength()); }

// The position of the n-th (0-based) occurrence of what in text.
int64_t At(const std::string& text, const std::string& what, int n = 0) {
  size_t at = text.find(what);
  while (n-- > 0) at = text.find(what, at + 1);
  return static_cast<int64_t>(at);
}

TEST(PngPictureRewriteTest, SpansAreReplacedInOrderAndOnlyTheirOwnKeywordRenamed) {
  const std::string text =
      "{\\rtf1 \\\\pngblip {\\pict\\pngblip\\picw2{\\*\\blipuid 00ff}AABB}x{\\pict\\pngblip CCDD\r\nEE}"
      "{\\*\\foo{\\pict\\pngblip 1234}}}";
  std::vector<PictureReplacement> replacements;
  // Reported out of order: the second picture first.
  replacements.push_back({At(text, "CCDD"), 8, "22\r\n"});
  replacements.push_back({At(text, "AABB"), 4, "11\r\n"});
  CRefString out;
  EXPECT_EQ(ApplyPictureReplacements(text, replacements, out), 2);
  EXPECT_EQ(Bytes(out),
            "{\\rtf1 \\\\pngblip {\\pict\\wmetafile8\\picw2{\\*\\blipuid 00ff}11\r\n}x{\\pict\\wmetafile8 22\r\n}"
            "{\\*\\foo{\\pict\\pngblip 1234}}}");
}

TEST(PngPictureRewriteTest, SpansThatDoNotCheckOutLeaveThePictureAlone) {
  const std::string text = "{\\rtf1{\\pict\\pngblip AABB}{\\pict\\pngblip CCDD}{\\pict\\jpegblip EEFF}}";
  const int64_t first = At(text, "AABB");
  const int64_t second = At(text, "CCDD");
  struct Case {
    const char* what;
    std::vector<PictureReplacement> replacements;
    int32_t applied;
  };
  const Case cases[] = {
      {"negative position", {{-1, 4, "11"}}, 0},
      {"beyond the text", {{static_cast<int64_t>(text.size()) + 5, 4, "11"}}, 0},
      {"length past the end", {{first, static_cast<int64_t>(text.size()), "11"}}, 0},
      {"huge position", {{INT64_MAX - 2, 4, "11"}}, 0},
      {"huge length", {{first, INT64_MAX, "11"}}, 0},
      {"empty span", {{first, 0, "11"}}, 0},
      {"span over the closing brace", {{first, 5, "11"}}, 0},
      {"span from inside a control word", {{first - 4, 4, "11"}}, 0},
      {"overlapping the one before", {{first, 4, "11"}, {first + 2, 2, "22"}}, 1},
      {"the same span twice", {{first, 4, "11"}, {first, 4, "22"}}, 1},
      {"a group without \\pngblip", {{At(text, "EEFF"), 4, "33"}}, 0},
      {"both sound", {{first, 4, "11"}, {second, 4, "22"}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<PictureReplacement> replacements = c.replacements;
    CRefString out;
    EXPECT_EQ(ApplyPictureReplacements(text, replacements, out), c.applied);
    const std::string result = Bytes(out);
    if (c.applied == 0) {
      EXPECT_EQ(result, text);
    }
    EXPECT_NE(result.find("\\jpegblip EEFF}"), std::string::npos);
    EXPECT_EQ(result.back(), '}');
  }
}

TEST(PngPictureRewriteTest, OneKeywordServesOnePictureAndBinaryDataIsSkipped) {
  // Two spans in one group: only the first is given the keyword.
  const std::string shared = "{\\pict\\pngblip AA BB}";
  std::vector<PictureReplacement> two = {{At(shared, "AA"), 2, "11"}, {At(shared, "BB"), 2, "22"}};
  CRefString out;
  EXPECT_EQ(ApplyPictureReplacements(shared, two, out), 1);
  EXPECT_EQ(Bytes(out), "{\\pict\\wmetafile8 11 BB}");
  // A brace inside \bin data does not close the group.
  const std::string binary = std::string("{\\pict\\pngblip\\bin3 }{x AABB}");
  std::vector<PictureReplacement> one = {{At(binary, "AABB"), 4, "11"}};
  EXPECT_EQ(ApplyPictureReplacements(binary, one, out), 1);
  EXPECT_EQ(Bytes(out), "{\\pict\\wmetafile8\\bin3 }{x 11}");
  // A span inside \bin data is never reached by the walk.
  const std::string inside = std::string("{\\pict\\pngblip\\bin6 AABB}}");
  std::vector<PictureReplacement> hidden = {{At(inside, "AABB"), 4, "11"}};
  EXPECT_EQ(ApplyPictureReplacements(inside, hidden, out), 0);
  EXPECT_EQ(Bytes(out), inside);
  // A count of any number of digits skips to the end of the text, without
  // overflowing on the way.
  const std::string huge = "{\\pict\\pngblip AABB}{\\bin1000000021604000001815506 x}";
  std::vector<PictureReplacement> first = {{At(huge, "AABB"), 4, "11"}};
  EXPECT_EQ(ApplyPictureReplacements(huge, first, out), 1);
  EXPECT_EQ(Bytes(out), "{\\pict\\wmetafile8 11}{\\bin1000000021604000001815506 x}");
}

}  // namespace
}  // namespace vl
