// What the range copy counts as one character (a Unicode character with its
// fallback bytes, a double-byte character) and how it renumbers fonts into
// a target that already holds them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/rtf_copy_filter.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtf_copy_test_util.h"

namespace vl::test {
namespace {

// One source, the characters to copy from it and the exact text expected. The text in `what` goes
// into the message of a failed comparison, next to the source.
struct CopyCase {
  const char* what;
  std::string rtf;
  uint32_t start;
  uint32_t length;  // 0: to the end
  std::string copy;
};

std::string Copy(const std::string& rtf, uint32_t start, uint32_t length, CRtfFormatList* target) {
  // A length of 0 leaves the filter's length flag at 0, so this helper cannot ask for an empty
  // range. The filter is declared before the tokenizer and so outlives it, which matters because
  // the tokenizer keeps a pointer to a sink it does not own.
  CRtfCopyFilter filter(start, length != 0 ? 1 : 0, length);
  filter.SetTargetList(target);
  CRtfTextTokenizer tok;
  tok.AddSink(&filter);
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  EXPECT_EQ(tok.Begin(), 1);
  EXPECT_EQ(tok.Run(), 1);
  tok.End();
  EXPECT_FALSE(filter.Failed());
  return Narrow(filter.GetOutput());
}

class RangeCopyCharacters : public testing::TestWithParam<CopyCase> {};

TEST_P(RangeCopyCharacters, AreCopiedWhole) {
  const CopyCase& c = GetParam();
  CRtfFormatList target;
  EXPECT_EQ(Copy(c.rtf, c.start, c.length, &target), c.copy) << c.what << "\n" << c.rtf;
}

INSTANTIATE_TEST_SUITE_P(
    Unicode, RangeCopyCharacters,
    testing::Values(
        CopyCase{"a \\u with two fallback bytes is one character", "{\\rtf1\\uc2 a\\u26085\\'93\\'fab}", 2, 1,
                 "{\\uc2 b}"},
        CopyCase{"a \\u without fallback bytes still counts", "{\\rtf1\\uc0\\u8364 abc}", 1, 1, "{\\uc0 a}"},
        CopyCase{"inside the range the \\u goes with its fallback",
                 "{\\rtf1\\uc2 a\\u26085\\'93\\'fab}", 1, 1, "{\\uc2 \\u26085 \\'93\\'fa}"},
        CopyCase{"the default fallback is one byte", "{\\rtf1 x\\u8364?y}", 1, 1, "{\\u8364 ?}"},
        CopyCase{"\\uc holds in its group only", "{\\rtf1{\\uc2\\u8364 ab}\\u8364 cd}", 2, 2, "{{\\uc2 }d}"},
        CopyCase{"a line end is no fallback byte", "{\\rtf1\\u8364\r\n?z}", 1, 1, "{\r\nz}"}));

// Whether two bytes make one character depends on the current font. With character set 128, `\'83`
// and the plain X are character 0, so b is 1. Arial has neither a set nor a document code page, so
// `\'82` is 0, `\'a0` is 1 and a copy of one character takes half of what would be a pair
// elsewhere.
INSTANTIATE_TEST_SUITE_P(
    DoubleByte, RangeCopyCharacters,
    testing::Values(
        CopyCase{"a Shift-JIS pair is one character",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'82\\'a0\\'82\\'a2\\'82\\'a4}", 1, 1,
                 "{\\f0 \\'82\\'a2}"},
        CopyCase{"a pair whose second byte is a letter",
                 "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'83Xb}", 1, 1, "{\\f0 b}"},
        CopyCase{"the document's code page for a font without a set",
                 "{\\rtf1\\ansicpg936{\\fonttbl{\\f0 SimSun;}}\\f0 \\'cb\\'cex}", 1, 1, "{\\ansicpg936 \\f0 x}"},
        CopyCase{"single-byte fonts count every byte",
                 "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 \\'82\\'a0x}", 1, 1, "{\\f0 \\'a0}"}));

// `\deff` stands before the font table, so its number can be translated only after the entries
// have their target numbers. A and B become 0 and 1 in the empty target, which leaves `\deff1` as
// it was.
INSTANTIATE_TEST_SUITE_P(
    DefaultFont, RangeCopyCharacters,
    testing::Values(CopyCase{"\\deff is renumbered once the font table is read",
                             "{\\rtf1\\deff1{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f1 x}", 0, 0, "{\\deff1 \\f1 x}"},
                    CopyCase{"a \\deff the table does not define is dropped",
                             "{\\rtf1\\deff7{\\fonttbl{\\f0 A;}}\\f0 x}", 0, 0, "{\\f0 x}"}));

// Fonts the target holds already are found, not added again.
TEST(RangeCopyFonts, CharacterSetZeroMatchesAFaceWithoutSet) {
  CRtfFormatList target;
  CTextFormat existing;
  existing.SetFace(u"Courier;");
  ASSERT_EQ(FindOrAddFormatEntry(&target, existing.Properties(), false), 0);
  CTextFormat other;
  other.SetFace(u"Other;");
  ASSERT_EQ(FindOrAddFormatEntry(&target, other.Properties(), false), 1);

  // The target holds Courier as 0 and Other as 1, the reverse of the source, so `\f1` and `\f0`
  // change places and `\deff1` becomes `\deff0`.
  EXPECT_EQ(Copy("{\\rtf1\\deff1{\\fonttbl{\\f0 Other;}{\\f1\\fcharset0 Courier;}}\\f1 x\\f0 y}", 0, 0, &target),
            "{\\deff0 \\f0 x\\f1 y}");
  EXPECT_EQ(target.Count(), 2);
  // A set of its own still makes an entry of its own.
  EXPECT_EQ(Copy("{\\rtf1{\\fonttbl{\\f0\\fcharset204 Courier;}}\\f0 x}", 0, 0, &target), "{\\f2 x}");
  EXPECT_EQ(target.Count(), 3);
}

// Faces come into the target as the source's font table names them, and
// are written back the same way.
TEST(RangeCopyFonts, FacesRoundTrip) {
  // A face keeps the semicolon that ends its entry, even when a `\falt` group stands between name
  // and semicolon. Bytes above 0x7F are widened with their sign, so 0xCB is held as 0xFFCB and
  // written back as `\'cb`.
  const struct {
    const char* source;
    const char16_t* face;
    const char* written;
  } cases[] = {
      {"{\\rtf1{\\fonttbl{\\f0 A\\{B;}}\\f0 x}", u"A{B;", "{\\f0 A\\{B;}"},
      {"{\\rtf1{\\fonttbl{\\f0\\froman Liberation Serif{\\*\\falt Times New Roman};}}\\f0 x}",
       u"Liberation Serif;", "{\\f0 Liberation Serif;}"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce{\\*\\falt SimSun};}}\\f0 x}", u"\uFFCB\uFFCE;",
       "{\\f0\\fcharset134 \\'cb\\'ce;}"},
  };
  for (const auto& c : cases) {
    // A new target for each case puts the font at entry 0, which the expected `\f0` relies on.
    CRtfFormatList target;
    EXPECT_EQ(Copy(c.source, 0, 0, &target), "{\\f0 x}") << c.source;
    ASSERT_EQ(target.Count(), 1) << c.source;
    EXPECT_EQ(std::u16string(target.At(0)->GetFace()), c.face) << c.source;
    CRtfStringOutput out;
    ASSERT_EQ(target.At(0)->WriteFontEntry(&out, 0), 1);
    EXPECT_EQ(Narrow(out.Text().c_str()), c.written) << c.source;
  }
}

}  // namespace
}  // namespace vl::test
