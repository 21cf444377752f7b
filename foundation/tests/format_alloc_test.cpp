/*
 * Checks that FormatAlloc puts the complete formatted text into a string holder, and that
 * EstimateFormatLength never falls below the real length in the cases tried. Most of the format
 * coverage goes through Check, which runs the same format and arguments through the allocating
 * call, the length query and the estimate. The last test pins the estimate's own counting, which
 * is coarser than the real output.
 */
#include "foundation/format_alloc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/format.h"

namespace vl {
namespace {

std::u16string Text(const CPlainString& s) { return s.CStr(); }

std::u16string Widen(const char* s) { return std::u16string(s, s + std::char_traits<char>::length(s)); }

// EstimateFormatLength takes a va_list, so this wrapper starts one. The result is held in n
// because va_end must run before the return.
size_t Estimate(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = EstimateFormatLength(format, args);
  va_end(args);
  return n;
}

// Formats through FormatAlloc and checks the result against the length the
// formatter says the whole output needs, and the estimate against both.
template <typename... Args>
std::u16string Check(const char16_t* format, Args... args) {
  // The arguments are passed by value, so string literals arrive as pointers and all three calls
  // read the same values.
  CPlainString s;
  FormatAlloc(s, format, args...);
  // With no buffer and a size of 0 the formatter only answers the length needed, without a
  // terminator.
  const size_t needed = FormatW(nullptr, 0, format, args...);
  EXPECT_EQ(static_cast<size_t>(s.Length()), needed) << "cut or padded";
  EXPECT_GE(Estimate(format, args...), needed) << "estimate below the real length";
  return Text(s);
}

TEST(FormatAllocTest, FormatsIntoTheHolder) {
  CPlainString s;
  FormatAlloc(s, u"%s=%d", u"x", 5);
  EXPECT_EQ(Text(s), u"x=5");
  FormatAlloc(s, u"%-5s|", u"ab");
  EXPECT_EQ(Text(s), u"ab   |");
  EXPECT_EQ(Text(FormatAlloc(s, u"plain")), u"plain");
  FormatAlloc(s, u"");
  // An empty result is still an allocated, terminated string, not a null holder.
  ASSERT_NE(s.Get(), nullptr);
  EXPECT_EQ(Text(s), u"");
}

TEST(FormatAllocTest, SixtyFourBitArgumentsAdvanceTheArgumentsRight) {
  CPlainString s;
  // The value is 2^40. If the 64-bit argument were read at the wrong size, the 7 behind it could
  // come out wrong.
  FormatAlloc(s, u"%I64d then %d", static_cast<int64_t>(1) << 40, 7);
  EXPECT_EQ(Text(s), u"1099511627776 then 7");
  FormatAlloc(s, u"%lld|%s|%I64x|%d", static_cast<long long>(-3), u"mid",
              static_cast<uint64_t>(0xABCDEF012345ull), 9);
  EXPECT_EQ(Text(s), u"-3|mid|abcdef012345|9");
  // The estimate reads the same arguments: the string behind the 64-bit
  // value is the one it measures.
  const char16_t* longText = u"a string well over thirty-two characters long, to be measured";
  // longText has 61 characters, and an integer alone is estimated at 32, so the bound is reached
  // only if the right string is measured.
  EXPECT_GE(Estimate(u"%I64d%s", static_cast<int64_t>(1), longText), 61u);
}

TEST(FormatAllocTest, ALiveHolderIsReplaced) {
  CPlainString s(u"previous text");
  FormatAlloc(s, u"%d", 42);
  EXPECT_EQ(Text(s), u"42");
  // The old text may even be an argument.
  FormatAlloc(s, u"<%s>", s.Get());
  EXPECT_EQ(Text(s), u"<42>");
}

TEST(FormatAllocTest, LongResultsAreNeverCut) {
  CPlainString s;
  FormatAlloc(s, u"%.600f", 1e300);
  char reference[1024];
  std::snprintf(reference, sizeof reference, "%.600f", 1e300);
  EXPECT_EQ(Text(s), Widen(reference));
  // 1e300 has 301 digits before the point; with the point and 600 places that makes 902
  // characters.
  EXPECT_EQ(s.Length(), 902);

  std::u16string big(5000, u'x');
  FormatAlloc(s, u"[%s]", big.c_str());
  EXPECT_EQ(Text(s), u"[" + big + u"]");
  FormatAlloc(s, u"%3000d|", 1);
  EXPECT_EQ(s.Length(), 3001);
}

TEST(FormatAllocTest, EstimateIsAnUpperBound) {
  EXPECT_EQ(Check(u"%d", 0), u"0");
  // A precision switches the zero flag off, so -12 becomes -012 and is padded to 8 with spaces.
  EXPECT_EQ(Check(u"%+08.3d|%-6x|%#o|% i", -12, 255u, 8u, 5), u"    -012|ff    |010| 5");
  Check(u"%.40d", -1);
  Check(u"%60.50X", 0xFFFFFFFFu);
  Check(u"%I64u", UINT64_MAX);
  Check(u"%#llo", static_cast<long long>(-1));
  EXPECT_EQ(Check(u"%*d|%-*d|", 6, 42, 4, 7), u"    42|7   |");
  // A negative width taken from the arguments means left-justified in 20 columns.
  Check(u"%*d", -20, 1);
  Check(u"%.*f", 30, 3.25);
  Check(u"%f", 1e308);
  Check(u"%.600f", -1e300);
  Check(u"%e|%E|%.0e", 1e-300, 12345.678, 5.0);
  Check(u"%g|%G|%#.600g", 1e300, 1e-5, 1e300);
  Check(u"%f|%f", 1.0 / 0.0, 0.0 / 0.0);
  Check(u"%600.3f", 2.5);
  Check(u"%a|%.600a|%A", 1.5, 1e300, -0.1);
  Check(u"%F|%.600F|%Lf|%Ld", 1e300, 1e300, 2.5, static_cast<long long>(1) << 50);
  // Before s or d, F and N act as size prefixes and print nothing, while in the line above F is a
  // conversion of its own.
  EXPECT_EQ(Check(u"%Fs|%Nd", u"far", 3), u"far|3");
  EXPECT_EQ(Check(u"%c%C%lc", u'a', 'b', u'c'), u"abc");
  Check(u"%5c|%-3c|", u'z', u'y');
  EXPECT_EQ(Check(u"%s|%S|%hs|%ls|%ws", u"w", "n", "h", u"l", u"w"), u"w|n|h|l|w");
  EXPECT_EQ(Check(u"%10.3s|", u"sixsix"), u"       six|");
  // A null string prints as the six characters "(null)", whether wide or narrow.
  EXPECT_EQ(Check(u"%s|%hs", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
            u"(null)|(null)");
  Check(u"%s%s", u"", u"");
  int local = 0;
  Check(u"%p", static_cast<void*>(&local));
  Check(u"100%% %n sure", static_cast<int*>(nullptr));
  Check(u"%y %q unknown %", 1);
  Check(u"%hd %hhu %zu %jd %td %Id %I32d", 1, 2, size_t{3}, intmax_t{4}, ptrdiff_t{5},
        intptr_t{6}, 7);
}

TEST(FormatAllocTest, EstimateFollowsTheCountingRules) {
  EXPECT_GE(Estimate(u"%10.3s", u"sixsix"), 10u);
  EXPECT_GE(Estimate(u"%s", static_cast<const char16_t*>(nullptr)), 6u);
  EXPECT_EQ(Estimate(u"abc"), 6u);         // two per ordinary character
  EXPECT_EQ(Estimate(u"%%"), 2u);
  EXPECT_EQ(Estimate(u"%s", u""), 1u);
  EXPECT_EQ(Estimate(u"%s", u"four"), 4u);
  // The precision caps the count: 2 of the 4 characters.
  EXPECT_EQ(Estimate(u"%.2s", u"four"), 2u);
  EXPECT_EQ(Estimate(u"%d", 1), 32u);
  EXPECT_EQ(Estimate(u"%f", 1.0), 512u);
  EXPECT_EQ(Estimate(nullptr), 0u);
}

}  // namespace
}  // namespace vl
