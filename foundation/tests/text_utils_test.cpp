/*
 * Tests the text helpers in two settings. With a recording service swapped into
 * gHostStringManager, the fixture tests show which mapping calls the helpers make and with what
 * arguments. The other tests use the service already installed and check results: case mapping,
 * trimming, stripping, bounded copies, searches and duplication. That pointer is shared by the
 * whole process, so the fixture has to put the old one back after each test.
 */
#include "foundation/text_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/host_services.h"
#include "hostabi/host_string_manager.h"

namespace vl {
namespace {

// A string service that records how the case and locale mappings are
// called and maps with a rule of its own, so the results show they came
// from the service.
class RecordingService final : public hostabi::IHostStringManager {
 public:
  // The arguments of one mapping call. MapCase receives no locale, so its records hold 0 there.
  struct Call {
    uint32_t locale;
    uint32_t mode;
    int32_t dstSize;
    int32_t count;
  };
  std::vector<Call> caseCalls;
  std::vector<Call> localeCalls;

  uint32_t Version() override { return 1; }
  void Reserved1() override {}
  int32_t CurrentCharset() override { return 0; }
  uint32_t CurrentCodePage(intptr_t, intptr_t) override { return 1252; }
  void Reserved4() override {}
  void Reserved5() override {}
  void Reserved6() override {}
  int32_t Compare(uint32_t, uint32_t, const char16_t*, int32_t, const char16_t*, int32_t) override {
    return 0;
  }
  void Reserved8() override {}
  void Reserved9() override {}
  void Reserved10() override {}
  // Upper case is '#' + the character, lower case '_' + it: plainly the service's.
  int32_t MapCase(uint32_t mode, char16_t* dst, int32_t dstSize, const char16_t* src,
                  int32_t count) override {
    caseCalls.push_back({0, mode, dstSize, count});
    // Only 'x' changes, to '#' in mode 1 and to '_' in any other mode; the rest is copied as it
    // is, which lets a test spot the mapped positions.
    dst[0] = src[0] == u'x' ? (mode == 1 ? u'#' : u'_') : src[0];
    return 1;
  }
  void Reserved12() override {}
  // Folds 'a' and 'b' together, nothing else.
  int32_t MapLocale(uint32_t locale, uint32_t mode, char16_t* dst, int32_t dstSize,
                    const char16_t* src, int32_t count) override {
    localeCalls.push_back({locale, mode, dstSize, count});
    dst[0] = src[0] == u'b' ? u'a' : src[0];
    return 1;
  }
};

class TextUtilsWithRecorder : public testing::Test {
 protected:
  // The exchange installs the recorder and fetches the old pointer in one step.
  void SetUp() override { saved_ = gHostStringManager.exchange(&service_); }
  // Runs before service_ is destroyed, so the global pointer does not outlive its object.
  void TearDown() override { gHostStringManager.store(saved_); }
  RecordingService service_;

 private:
  hostabi::IHostStringManager* saved_ = nullptr;
};

TEST_F(TextUtilsWithRecorder, CaseMappingGoesThroughTheServiceOneCharacterAtATime) {
  char16_t up[] = u"axbx";
  ToUpperW(up);
  EXPECT_EQ(std::u16string(up), u"a#b#");
  ASSERT_EQ(service_.caseCalls.size(), 4u);
  for (const auto& c : service_.caseCalls) {
    EXPECT_EQ(c.mode, 1u);
    // One character is passed, with room for two in the destination.
    EXPECT_EQ(c.dstSize, 2);
    EXPECT_EQ(c.count, 1);
  }
  // Cleared so that the count below covers ToLowerW alone.
  service_.caseCalls.clear();
  char16_t low[] = u"xx";
  ToLowerW(low);
  EXPECT_EQ(std::u16string(low), u"__");
  ASSERT_EQ(service_.caseCalls.size(), 2u);
  EXPECT_EQ(service_.caseCalls[0].mode, 0x100u);
}

TEST_F(TextUtilsWithRecorder, AsciiNamesAreUpperCasedWithoutTheService) {
  char16_t name[] = u"font-Face2";
  ToUpperNameW(name);
  EXPECT_EQ(std::u16string(name), u"FONT-FACE2");
  // The hyphen and the digit stay as they are without a call too.
  EXPECT_TRUE(service_.caseCalls.empty());
  // From the first other character on, the service maps.
  char16_t mixed[] = u"ab\u00E9x";
  ToUpperNameW(mixed);
  // a and b are raised directly. The accented letter goes to the service, which keeps it, and x
  // comes back as '#', hence two calls.
  EXPECT_EQ(std::u16string(mixed), u"AB\u00E9#");
  EXPECT_EQ(service_.caseCalls.size(), 2u);
  ToUpperNameW(nullptr);
}

TEST(TextUtilsTest, NamesUpperCasedAsToUpperWDoes) {
  for (const char16_t* name : {u"div", u"A", u"tBoDy", u"h1", u"x-y_z:w", u"\u00E9l\u00E9ment", u""}) {
    // Both functions work in place on a terminated buffer, so each gets its own copy.
    std::u16string a(name), b(name);
    ToUpperW(a.data());
    ToUpperNameW(b.data());
    EXPECT_EQ(a, b);
  }
}

TEST_F(TextUtilsWithRecorder, FindInWideComparesMappedCharacters) {
  const char16_t* hay = u"xxbbab";
  // With b folded to a, the text reads "xxaaaa", so "aaa" first matches at index 2.
  EXPECT_EQ(FindInWide(hay, u"aaa"), hay + 2);
  // Without this check the loop below would pass on an empty record.
  ASSERT_FALSE(service_.localeCalls.empty());
  for (const auto& c : service_.localeCalls) {
    EXPECT_EQ(c.locale, 0x40Cu);
    EXPECT_EQ(c.mode, 1u);
    EXPECT_EQ(c.dstSize, 2);
    EXPECT_EQ(c.count, 1);
  }
  EXPECT_EQ(FindInWide(hay, u"c"), nullptr);
}

TEST(TextUtilsTest, CaseMappingWithTheStandInService) {
  char16_t s[] = u"Stra\u00DFe \u00E9t\u00C9 \u03C3";
  ToUpperW(s);
  // The sharp s stays, since "SS" would need a second character and the mapping works in place.
  EXPECT_EQ(std::u16string(s), u"STRA\u00DFE \u00C9T\u00C9 \u03A3");
  ToLowerW(s);
  EXPECT_EQ(std::u16string(s), u"stra\u00DFe \u00E9t\u00E9 \u03C3");
  ToUpperW(nullptr);
}

TEST(TextUtilsTest, FindInWideIgnoresCase) {
  const char16_t* hay = u"Le CAF\u00C9 caf\u00E9";
  // The first match wins, although the word at index 8 has the exact case.
  EXPECT_EQ(FindInWide(hay, u"caf\u00E9"), hay + 3);
  EXPECT_EQ(FindInWide(hay, u"CAF\u00C9 C"), hay + 3);
  EXPECT_EQ(FindInWide(hay, u"th\u00E9"), nullptr);
  // The comparison has to stop at the end of the text when the pattern is longer.
  EXPECT_EQ(FindInWide(u"ab", u"abc"), nullptr);
  EXPECT_EQ(FindInWide(hay, u""), hay);
  EXPECT_EQ(FindInWide(static_cast<const char16_t*>(nullptr), u"a"), nullptr);
}

TEST(TextUtilsTest, Trimming) {
  // Each row holds the input, the result of TrimRightW and that of TrimLeftW. The no-break space
  // and U+3000 count as white space, as tabs and line ends do.
  struct Case {
    const char16_t* in;
    const char16_t* right;
    const char16_t* left;
  } cases[] = {
      {u"  ab c \t", u"  ab c", u"ab c \t"},
      {u"\u00A0x\u00A0", u"\u00A0x", u"x\u00A0"},
      {u" \r\n\u3000", u"", u""},
      {u"", u"", u""},
      {u"x", u"x", u"x"},
  };
  for (const Case& c : cases) {
    std::u16string a(c.in), b(c.in);
    TrimRightW(a.data());
    TrimLeftW(b.data());
    // Trimming moves the terminator but not the size of the std::u16string, so the result is
    // measured again from c_str().
    EXPECT_EQ(std::u16string(a.c_str()), c.right);
    EXPECT_EQ(std::u16string(b.c_str()), c.left);
  }
  TrimRightW(nullptr);
  TrimLeftW(nullptr);
}

TEST(TextUtilsTest, StripChar) {
  // Only the two ends are stripped: "--a-b--" keeps its inner hyphen. A zero character strips
  // nothing.
  struct Case {
    const char16_t* in;
    char16_t c;
    const char16_t* out;
  } cases[] = {{u"\"quoted\"", u'"', u"quoted"},
               {u"--a-b--", u'-', u"a-b"},
               {u"----", u'-', u""},
               {u"keep", u'-', u"keep"},
               {u"keep", 0, u"keep"}};
  for (const Case& c : cases) {
    std::u16string s(c.in);
    StripCharW(s.data(), c.c);
    EXPECT_EQ(std::u16string(s.c_str()), c.out);
  }
}

TEST(TextUtilsTest, CopyBounded) {
  // A count of -1 takes the whole source. The capacity includes the terminator, so capacity 4
  // copies three characters of "abcdef", and count 5 with capacity 3 copies two.
  struct Case {
    const char16_t* src;
    int32_t count;
    int32_t capacity;
    int32_t copied;
    const char16_t* want;
  } cases[] = {
      {u"abcdef", -1, 10, 6, u"abcdef"}, {u"abcdef", -1, 4, 3, u"abc"},
      {u"abcdef", 2, 10, 2, u"ab"},      {u"abcdef", 10, 10, 6, u"abcdef"},
      {u"abcdef", 5, 3, 2, u"ab"},       {u"abcdef", 0, 10, 0, u""},
      {u"abcdef", -1, 1, 0, u""},        {nullptr, -1, 5, 0, u""},
  };
  for (const Case& c : cases) {
    char16_t dst[12];
    // The largest capacity in the table is 10, so dst[capacity] lies inside the 12 elements and
    // must still hold the filler.
    std::fill(std::begin(dst), std::end(dst), u'#');
    EXPECT_EQ(CopyBounded(dst, c.src, c.count, c.capacity), c.copied);
    EXPECT_EQ(std::u16string(dst), c.want);
    EXPECT_EQ(dst[c.capacity], u'#') << "wrote beyond the capacity";
  }
  // With capacity 0 there is no room even for a terminator, so nothing is written.
  char16_t untouched[2] = {u'#', u'#'};
  EXPECT_EQ(CopyBounded(untouched, u"abc", -1, 0), 0);
  EXPECT_EQ(untouched[0], u'#');
}

TEST(TextUtilsTest, FindInWideFromSearchesARangeWithZeros) {
  const char16_t hay[] = {u'a', 0, u'b', u'c', 0, u'b', u'c', u'd'};
  // The try at index 2 matches b and c, then meets the zero at 4; the search goes on past it to
  // index 5.
  EXPECT_EQ(FindInWideFrom(hay, 8, u"bcd"), hay + 5);
  // A length of 7 leaves out the d at index 7.
  EXPECT_EQ(FindInWideFrom(hay, 7, u"bcd"), nullptr);
  EXPECT_EQ(FindInWideFrom(hay, 8, u"bc"), hay + 2);
  EXPECT_EQ(FindInWideFrom(hay, 8, u""), hay);
  EXPECT_EQ(FindInWideFrom(hay, 8, nullptr), hay);
  EXPECT_EQ(FindInWideFrom(hay, 0, u"a"), nullptr);
  // Case counts here, unlike in FindInWide.
  EXPECT_EQ(FindInWideFrom(hay, 8, u"BC"), nullptr);
}

TEST(TextUtilsTest, FindNoCaseW) {
  const char16_t* hay = u"Hello WORLD";
  EXPECT_EQ(FindNoCaseW(hay, u"world"), hay + 6);
  EXPECT_EQ(FindNoCaseW(hay, u"HELLO"), hay);
  EXPECT_EQ(FindNoCaseW(hay, u""), hay);
  // The text ends one character before the pattern does.
  EXPECT_EQ(FindNoCaseW(hay, u"worlds"), nullptr);
  EXPECT_EQ(FindNoCaseW(u"ab", u"abc"), nullptr);
  const char16_t* accented = u"\u00C9T\u00C9";
  EXPECT_EQ(FindNoCaseW(accented, u"\u00E9t\u00E9"), accented);
}

TEST(TextUtilsTest, StrDupA) {
  char* copy = StrDupA("bytes");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "bytes");
  // The copy belongs to the caller, who releases it with free.
  std::free(copy);
  EXPECT_EQ(StrDupA(nullptr), nullptr);
}

}  // namespace
}  // namespace vl
