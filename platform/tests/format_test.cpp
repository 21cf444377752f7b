/*
 * Compares the wide and narrow printf-style formatters with the exact text expected for Windows
 * format strings. The helpers W and A call the formatter twice, once with no buffer to learn the
 * length and once to write, so nearly every expectation also checks that both calls agree. The
 * remaining tests call the formatter directly with small buffers and check that it answers the
 * full length while writing only what fits.
 */
#include "platform/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vl {
namespace {

// Formats into a buffer of exactly the size the first call answers.
std::u16string W(const char16_t* format, ...) {
  // The argument list is started anew for the second pass, because the measuring pass has already
  // consumed it.
  va_list args;
  va_start(args, format);
  const size_t n = FormatWV(nullptr, 0, format, args);
  va_end(args);
  // Filled with a marker so that the terminator checked below must have been written by the
  // formatter.
  std::u16string out(n + 1, u'#');
  va_start(args, format);
  const size_t m = FormatWV(out.data(), out.size(), format, args);
  va_end(args);
  EXPECT_EQ(m, n);
  EXPECT_EQ(out[n], u'\0');
  out.resize(n);
  return out;
}

std::string A(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = FormatAV(nullptr, 0, format, args);
  va_end(args);
  std::string out(n + 1, '#');
  va_start(args, format);
  const size_t m = FormatAV(out.data(), out.size(), format, args);
  va_end(args);
  EXPECT_EQ(m, n);
  out.resize(n);
  return out;
}

// Copies each char as one unit, which is right for ASCII only.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST(FormatW, TextAndIntegers) {
  EXPECT_EQ(W(u"%s=%d", u"x", 5), u"x=5");
  EXPECT_EQ(W(u"%-5s|", u"ab"), u"ab   |");
  EXPECT_EQ(W(u"%5s|", u"ab"), u"   ab|");
  EXPECT_EQ(W(u"%.2s|%.*s", u"abcdef", 3, u"uvwxyz"), u"ab|uvw");
  EXPECT_EQ(W(u"%d %i %u", -12, 34, -1), u"-12 34 4294967295");
  EXPECT_EQ(W(u"%x %X %o", 255, 255, 8), u"ff FF 10");
  EXPECT_EQ(W(u"%#x %#X %#o %#x", 255, 255, 8, 0), u"0xff 0XFF 010 0");
  EXPECT_EQ(W(u"%05d|%-5d|%+d|% d", -42, 7, 5, 5), u"-0042|7    |+5| 5");
  // A precision sets the minimum number of digits, so 7 becomes 007; with a precision present, the
  // zero flag no longer applies and the width is filled with blanks.
  EXPECT_EQ(W(u"%.3d|%8.3d|%-8.3d|%08.3d", 7, 7, 7, 7), u"007|     007|007     |     007");
  EXPECT_EQ(W(u"[%.0d]", 0), u"[]");
  // A negative width taken from an argument means left alignment in the width 4.
  EXPECT_EQ(W(u"%*d|%-*d|%*d", 4, 7, 4, 7, -4, 7), u"   7|7   |7   ");
  EXPECT_EQ(W(u"%.*d", -1, 7), u"7");
  EXPECT_EQ(W(u"%%|100%%"), u"%|100%");
}

// The small number after each wide one is the real check: had the prefix read the wrong size, the
// next argument would come out wrong.
TEST(FormatW, SizePrefixesReadTheRightArguments) {
  EXPECT_EQ(W(u"%I64d %d", int64_t{1} << 40, 7), u"1099511627776 7");
  EXPECT_EQ(W(u"%lld %d", int64_t{-5000000000}, 8), u"-5000000000 8");
  EXPECT_EQ(W(u"%I64x %u", uint64_t{0xFFFFFFFFFFFFFFFF}, 9u), u"ffffffffffffffff 9");
  // l is 32-bit, as on Windows.
  EXPECT_EQ(W(u"%ld %lu %d", int32_t{-1}, uint32_t{0xFFFFFFFF}, 3), u"-1 4294967295 3");
  EXPECT_EQ(W(u"%I32d %Id %zu", -3, int64_t{1} << 33, size_t{12}), u"-3 8589934592 12");
  // The prefixes keep only the low bits: 65537 is 0x10001 and leaves 1, and the low byte of 0x1FF
  // is 0xFF, which is -1 when signed.
  EXPECT_EQ(W(u"%hd %hu %hhd", 65537, -1, 0x1FF), u"1 65535 -1");
}

TEST(FormatW, StringAndCharacterWidths) {
  // In a wide format, s means wide text and S narrow text; the prefixes l, w and h fix the width
  // whichever letter follows.
  EXPECT_EQ(W(u"%s|%ls|%lS|%ws", u"w1", u"w2", u"w3", u"w4"), u"w1|w2|w3|w4");
  EXPECT_EQ(W(u"%S|%hs|%hS", "n1", "n2", "n3"), u"n1|n2|n3");
  // Narrow text comes from the current code page (1252 by default).
  EXPECT_EQ(W(u"%S", "\x80\xE9"), u"\u20AC\u00E9");
  EXPECT_EQ(W(u"%c%C%lc%hc", u'\u00E9', 'A', u'B', 'C'), u"\u00E9ABC");
  EXPECT_EQ(W(u"%C", '\x80'), u"\u20AC");
  EXPECT_EQ(W(u"%3c|%-3c|", u'x', u'y'), u"  x|y  |");
  // A null string prints as "(null)", and a precision cuts that text like any other.
  EXPECT_EQ(W(u"%s|%S|%.3s", nullptr, nullptr, nullptr), u"(null)|(null)|(nu");
  EXPECT_EQ(W(u"%5.1S|", "abc"), u"    a|");
}

TEST(FormatW, Pointers) {
  // Pointers print as 16 uppercase digits with no 0x, so a width of 18 adds two blanks.
  EXPECT_EQ(W(u"%p", reinterpret_cast<void*>(0x12AB)), u"00000000000012AB");
  EXPECT_EQ(W(u"%p", nullptr), u"0000000000000000");
  EXPECT_EQ(W(u"[%18p]", reinterpret_cast<void*>(0xFF)), u"[  00000000000000FF]");
  EXPECT_EQ(W(u"##(IXStream)-Handle=<%p>##", reinterpret_cast<void*>(uintptr_t{0xDEADBEEF12345678})),
            u"##(IXStream)-Handle=<DEADBEEF12345678>##");
}

TEST(FormatW, PercentNTakesItsArgumentAndWritesNothing) {
  int target = 1234;
  // The pointer is consumed without being written through; otherwise %d would not get the 5.
  EXPECT_EQ(W(u"a%nb%d", &target, 5), u"ab5");
  EXPECT_EQ(target, 1234);
}

TEST(FormatW, DataIsPrintedNotInterpreted) {
  EXPECT_EQ(W(u"%s", u"%d%s%n%p"), u"%d%s%n%p");
  EXPECT_EQ(W(u"%S", "%d%s%n"), u"%d%s%n");
}

TEST(FormatW, MalformedConversionsAreCopied) {
  // An unknown conversion is kept as text, percent sign included, and so is one that the end of
  // the format cuts short.
  EXPECT_EQ(W(u"a%kb", 1), u"a%kb");
  EXPECT_EQ(W(u"abc%"), u"abc%");
  EXPECT_EQ(W(u"abc%-5"), u"abc%-5");
  EXPECT_EQ(W(nullptr), u"");
}

TEST(FormatW, Doubles) {
  // 2.5 lies exactly between two integers and goes to the even one, 2.
  EXPECT_EQ(W(u"%f|%.2f|%.0f", 1.5, 3.14159, 2.5), u"1.500000|3.14|2");
  EXPECT_EQ(W(u"%e|%E", 12345.678, 0.00012), u"1.234568e+04|1.200000E-04");
  EXPECT_EQ(W(u"%g|%g|%G|%g", 100000.0, 1e6, 1e-10, 0.0001), u"100000|1e+06|1E-10|0.0001");
  EXPECT_EQ(W(u"%08.2f|%-8.1f|%+.1f|% .1f", -3.5, 2.25, 2.0, 2.0), u"-0003.50|2.2     |+2.0| 2.0");
  EXPECT_EQ(W(u"%#.0f|%#g", 3.0, 1.0), u"3.|1.00000");
  EXPECT_EQ(W(u"%F", 1.5), u"1.500000");
  // Infinity ignores the zero flag and is padded with blanks.
  EXPECT_EQ(W(u"%5.1f|%05f|%-5f|", HUGE_VAL, -HUGE_VAL, HUGE_VAL), u"  inf| -inf|inf  |");
  EXPECT_EQ(W(u"%a", 1.0), u"0x1p+0");
  // The single zero needed to reach the width of 10 goes after the 0x prefix, not before it.
  EXPECT_EQ(W(u"%010.2a", 1.0), u"0x01.00p+0");
}

// Long expansions are complete and match the C library digit for digit.
TEST(FormatW, LongPrecisionIsNeverCut) {
  struct Case {
    const char* spec;
    double value;
  };
  const Case cases[] = {{"%.600f", 1e300}, {"%.2000f", 0.1},   {"%.1500e", 1.0 / 3},
                        {"%#.1200g", 2.0 / 3}, {"%.1200g", 0.5}, {"%.1300f", 5e-324},
                        {"%.1200a", 1.875},    {"%.1500A", -0.9375}, {"%#.1200e", 1e-300}};
  for (const Case& c : cases) {
    // The C library gives the reference: one call measures, the next writes with room for the
    // terminator.
    const int n = std::snprintf(nullptr, 0, c.spec, c.value);
    std::string expected(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(expected.data(), expected.size(), c.spec, c.value);
    expected.resize(static_cast<size_t>(n));
    const std::u16string wideSpec = Widen(c.spec);
    EXPECT_EQ(W(wideSpec.c_str(), c.value), Widen(expected)) << c.spec;
  }
  // 1e300 has 301 digits before the point, then the point and 600 decimals.
  EXPECT_EQ(W(u"%.600f", 1e300).size(), 301u + 1 + 600);
}

TEST(FormatW, NumbersIgnoreTheProcessLocale) {
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it points to.
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(W(u"%.1f", 1.5), u"1.5");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatW, SmallCapacityNeverOverrunsAndAnswersTheFullLength) {
  const std::u16string full = u"hello=12345";
  // Runs from no room at all to two units more than the 11 characters and terminator take up less
  // one; with room for 5, "hell" and a terminator are kept, and the units from index 5 on stay
  // marked.
  for (size_t cap = 0; cap <= full.size() + 2; ++cap) {
    char16_t buffer[32];
    for (char16_t& c : buffer) c = u'#';
    const size_t n = FormatW(cap ? buffer : nullptr, cap, u"%s=%d", u"hello", 12345);
    EXPECT_EQ(n, full.size());
    if (cap) {
      const size_t kept = cap - 1 < full.size() ? cap - 1 : full.size();
      EXPECT_EQ(std::u16string(buffer), full.substr(0, kept)) << cap;
    }
    for (size_t i = cap; i < 32; ++i) EXPECT_EQ(buffer[i], u'#') << cap;
  }
  // Padding and zeros beyond the capacity are counted, not written.
  char16_t small[8];
  EXPECT_EQ(FormatW(small, 8, u"%*d", 1000000000, 1), 1000000000u);
  EXPECT_EQ(std::u16string(small), u"       ");
  EXPECT_EQ(FormatW(small, 8, u"%.100000d", 1), 100000u);
  EXPECT_EQ(std::u16string(small), u"0000000");
}

// A precision given as an argument can be as large as an int: the zeros it
// asks for are counted and written while there is room, never built up in
// memory first.
TEST(FormatW, PrecisionFromAnArgumentIsCountedNotMaterialised) {
  char16_t small[8];
  // The extra units are the text around the digits: "1." makes 2 here, while "-2.", "e+00" and the
  // bar below make 8.
  EXPECT_EQ(FormatW(small, 8, u"%.*f", INT32_MAX, 1.5), 2u + INT32_MAX);
  EXPECT_EQ(std::u16string(small), u"1.50000");
  EXPECT_EQ(FormatW(small, 8, u"%.*e|", INT32_MAX, -2.0), 8u + INT32_MAX);
  EXPECT_EQ(std::u16string(small), u"-2.0000");
  EXPECT_EQ(FormatW(small, 8, u"%#.*g", INT32_MAX, 0.25), 2u + INT32_MAX);
  // "0x1." and "p+0" add 7 to the requested digits.
  EXPECT_EQ(FormatW(small, 8, u"%.*a", INT32_MAX, 1.0), 7u + INT32_MAX);
  EXPECT_EQ(std::u16string(small), u"0x1.000");
  char narrow[8];
  EXPECT_EQ(FormatA(narrow, 8, "%-*.*f|", 5, INT32_MAX, 0.5), 3u + INT32_MAX);
  EXPECT_EQ(std::string(narrow), "0.50000");
}

TEST(FormatA, NarrowTwin) {
  // The narrow formatter mirrors the wide one, so here s means narrow text and S wide text.
  EXPECT_EQ(A("%s=%d", "x", 5), "x=5");
  EXPECT_EQ(A("%-5s|%hs|%hS", "ab", "c", "d"), "ab   |c|d");
  EXPECT_EQ(A("%S|%ls|%ws", u"w1", u"w2", u"w3"), "w1|w2|w3");
  // Wide text is converted to the code page: the euro sign becomes 0x80, and a character with no
  // place there becomes a question mark.
  EXPECT_EQ(A("%S|%ls", u"\u00E9\u20AC", u"\u4E00"), "\xE9\x80|?");
  // The expected literal is split because a b straight after the escape would be read as another
  // hex digit.
  EXPECT_EQ(A("%c%C%lc", 'a', u'\u00E9', u'b'), "a\xE9" "b");
  EXPECT_EQ(A("%I64u %d %p", uint64_t{1} << 63, 4, reinterpret_cast<void*>(0xAB)),
            "9223372036854775808 4 00000000000000AB");
  EXPECT_EQ(A("%s %S", nullptr, nullptr), "(null) (null)");
  // 1.2345 is an exact tie at three decimals, and it goes to the even digit 4.
  EXPECT_EQ(A("%.3e", 1234.5), "1.234e+03");
  char tiny[3] = {'x', 'x', 'x'};
  // Two bytes hold one character and the terminator; the third byte must keep its marker although
  // the answer is 6.
  EXPECT_EQ(FormatA(tiny, 2, "%s", "abcdef"), 6u);
  EXPECT_STREQ(tiny, "a");
  EXPECT_EQ(tiny[2], 'x');
}

}  // namespace
}  // namespace vl
