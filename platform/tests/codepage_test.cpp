/*
 * Checks the code page conversions in both directions against literal byte and UTF-16 pairs, round
 * trips and error codes. Two helpers do the usual size query followed by the real conversion, and
 * the tests compare their results; cases about failures, terminators or small buffers call the
 * conversion functions directly. Those cases clear the last error first, so that the value read
 * afterwards must come from the call under test. The current code page source is state that
 * outlasts a call, and the test that installs one removes it again.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/last_error.h"

namespace vl {
namespace {

// Asks for the size, then converts into a string of that size, and checks that both calls report
// the same count. The length is passed explicitly, so zero bytes inside the input are converted
// like others and no terminator is added. A failed or empty conversion gives an empty string.
std::u16string ToWide(UINT cp, const std::string& bytes, DWORD flags = 0) {
  const int32_t n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int32_t>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  // With a capacity of 0 the second call would be another size query, so it is made only when
  // there is something to write.
  if (n > 0) {
    const int32_t m = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int32_t>(bytes.size()), out.data(), n);
    EXPECT_EQ(m, n);
  }
  return out;
}

// The counterpart of ToWide, which can also report whether a default character was used. For
// CP_UTF8 the flag is always reported as false, since it is never asked for.
std::string ToBytes(UINT cp, const std::u16string& text, bool* usedDefault = nullptr, const char* def = nullptr) {
  BOOL used = 0;
  // UTF-8 conversion rejects a non-null pointer here with ERROR_INVALID_PARAMETER, as
  // UnpairedSurrogatesOnTheWayOut checks, so it gets null.
  BOOL* usedPtr = cp == CP_UTF8 ? nullptr : &used;
  const int32_t n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int32_t>(text.size()), nullptr, 0, def,
                                        usedPtr);
  std::string out(static_cast<size_t>(n), '\0');
  if (n > 0) {
    const int32_t m =
        WideCharToMultiByte(cp, 0, text.data(), static_cast<int32_t>(text.size()), out.data(), n, def, usedPtr);
    EXPECT_EQ(m, n);
  }
  if (usedDefault) *usedDefault = used != 0;
  return out;
}

TEST(CodePage1252, HighBytesTakeTheWindowsCharacters) {
  EXPECT_EQ(ToWide(1252, "\x80\x81\x9F"), (std::u16string{0x20AC, 0x0081, 0x0178}));
  EXPECT_EQ(ToWide(1252, "\x8D\x8F\x90\x9D"), (std::u16string{0x008D, 0x008F, 0x0090, 0x009D}));
  EXPECT_EQ(ToWide(1252, "A\xE9\xFF"), (std::u16string{u'A', 0x00E9, 0x00FF}));
}

// Strict mode must accept all 256 bytes, including those like 0x81 that have no Windows character
// of their own. Byte 0 is in the middle of no special case: the explicit lengths carry it through.
TEST(CodePage1252, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::u16string wide = ToWide(1252, all, MB_ERR_INVALID_CHARS);
  ASSERT_EQ(wide.size(), 256u);
  // Starts as true so that the check below passes only if the helper has stored false.
  bool used = true;
  EXPECT_EQ(ToBytes(1252, wide, &used), all);
  EXPECT_FALSE(used);
}

TEST(CodePage1252, UnicodeToBytes) {
  bool used = true;
  EXPECT_EQ(ToBytes(1252, u"\u00E9", &used), "\xE9");
  EXPECT_FALSE(used);
  EXPECT_EQ(ToBytes(1252, u"\u20AC\u0178", &used), "\x80\x9F");
  EXPECT_EQ(ToBytes(1252, u"\u4E00", &used), "?");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(1252, u"a\u4E00b", &used, "*"), "a*b");
  EXPECT_TRUE(used);
  // U+0080 has no byte: 0x80 is the euro sign. No best-fit substitutes.
  EXPECT_EQ(ToBytes(1252, u"\u0080\u0100", &used), "??");
}

TEST(CodePage1252, LongTextsConvertAsTheirCharactersOneByOne) {
  // ASCII goes in blocks both ways: characters beyond it anywhere in a
  // text, and a tail shorter than a block, are converted as they would be
  // alone.
  const std::u16string pieces[] = {u"plain ascii text ", u"\u00E9", u"\u20AC", u"\u4E00", u"x", u"\u007F"};
  // A fixed seed makes each run build the same texts, so the round number in a failure message is
  // enough to find the case again. The first round joins 7 % 40 = 7 pieces.
  uint32_t seed = 7;
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    std::string expected;
    bool expectUsed = false;
    const int count = static_cast<int>(seed % 40);
    for (int i = 0; i < count; ++i) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so the choice is taken from
      // higher ones. The 6 is the number of pieces and must change with the array.
      const std::u16string& piece = pieces[(seed >> 8) % 6];
      text += piece;
      bool used = false;
      expected += ToBytes(1252, piece, &used);
      expectUsed = expectUsed || used;
    }
    // One more step per round: when count is 0 the inner loop does not advance the seed, and
    // without this all later rounds would be empty too.
    seed = seed * 1664525u + 1013904223u;
    bool used = false;
    ASSERT_EQ(ToBytes(1252, text, &used), expected) << "round " << round;
    EXPECT_EQ(used, expectUsed);
    std::u16string back;
    // 1252 has one byte per character, so single bytes can be converted alone. The comparison is
    // with this and not with text, because U+4E00 has already become "?" in the bytes.
    for (char byte : expected) back += ToWide(1252, std::string(1, byte));
    ASSERT_EQ(ToWide(1252, expected), back) << "round " << round;
  }
}

TEST(CodePage932, HiraganaA) {
  EXPECT_EQ(ToWide(932, "\x82\xA0"), u"\u3042");
  EXPECT_EQ(ToBytes(932, u"\u3042"), "\x82\xA0");
}

// One page with a text and its exact bytes. Both are read up to their terminator, so a sample
// cannot contain a zero character.
struct PageSample {
  UINT codePage;
  const char16_t* text;
  const char* bytes;
};

class CodePageSample : public testing::TestWithParam<PageSample> {};

// Runs once for each sample below. A sample must be fully mapped in both directions: no default
// character may be used, and apart from the symbol page the bytes are converted in strict mode.
TEST_P(CodePageSample, ConvertsBothWays) {
  const PageSample& s = GetParam();
  ASSERT_TRUE(IsValidCodePage(s.codePage)) << s.codePage;
  bool used = true;
  EXPECT_EQ(ToBytes(s.codePage, s.text, &used), s.bytes) << s.codePage;
  EXPECT_FALSE(used) << s.codePage;
  // The symbol page takes no flags at all.
  const DWORD strict = s.codePage == CP_SYMBOL ? 0 : MB_ERR_INVALID_CHARS;
  EXPECT_EQ(ToWide(s.codePage, s.bytes, strict), s.text) << s.codePage;
}

INSTANTIATE_TEST_SUITE_P(
    WindowsPages, CodePageSample,
    testing::Values(PageSample{874, u"A\u0E01\u0E02", "A\xA1\xA2"},
                    PageSample{932, u"\u3042\u65E5\u672C", "\x82\xA0\x93\xFA\x96\x7B"},
                    // The Windows forms of 932: wave dash as U+FF5E, NEC circled digits.
                    PageSample{932, u"\\~\uFF5E\u2460", "\\~\x81\x60\x87\x40"},
                    PageSample{936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
                    PageSample{936, u"\u20AC", "\x80"},
                    PageSample{949, u"\uD55C\uAD6D", "\xC7\xD1\xB1\xB9"},
                    PageSample{950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
                    PageSample{1250, u"\u0141\u0104", "\xA3\xA5"},
                    PageSample{1251, u"\u0416\u044B", "\xC6\xFB"},
                    PageSample{1252, u"\u00E9\u20AC", "\xE9\x80"},
                    PageSample{1253, u"\u03A9\u03B1", "\xD9\xE1"},
                    PageSample{1254, u"\u011F\u015E", "\xF0\xDE"},
                    PageSample{1255, u"\u05E9\u05DC\u05D5\u05DD", "\xF9\xEC\xE5\xED"},
                    PageSample{1256, u"\u0639\u0631\u0628\u064A", "\xDA\xD1\xC8\xED"},
                    PageSample{1257, u"\u0105\u010D", "\xE0\xE8"},
                    PageSample{1258, u"\u20AB\u01A1", "\xFE\xF5"},
                    PageSample{CP_UTF8, u"h\u00E9\u4E00\U0001F600", "h\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80"},
                    PageSample{CP_SYMBOL, u"\x01\uF041\uF0FF", "\x01\x41\xFF"},
                    PageSample{437, u"\u00E9\u2500", "\x82\xC4"},
                    PageSample{850, u"\u00E9\u00C9", "\x82\x90"},
                    PageSample{866, u"\u0416", "\x86"},
                    PageSample{10000, u"\u00E9", "\x8E"},
                    PageSample{20127, u"abc", "abc"},
                    PageSample{20866, u"\u0416", "\xF6"},
                    PageSample{28591, u"\u00E9", "\xE9"},
                    PageSample{28592, u"\u0141", "\xA3"},
                    PageSample{28593, u"\u011C", "\xD8"},
                    PageSample{28594, u"\u0101", "\xE0"},
                    PageSample{28596, u"\u0621", "\xC1"},
                    PageSample{28598, u"\u05D0", "\xE0"},
                    PageSample{28603, u"\u0105", "\xE0"},
                    PageSample{20932, u"\u3042", "\xA4\xA2"},
                    PageSample{28605, u"\u20AC", "\xA4"},
                    PageSample{51932, u"\u3042", "\xA4\xA2"},
                    PageSample{51949, u"\uD55C", "\xC7\xD1"},
                    PageSample{54936, u"\u4E2D\U0001F600", "\xD6\xD0\x94\x39\xFC\x36"}));

TEST(CodePage, SingleBytePagesRoundTripEveryMappedByte) {
  for (UINT cp : {874u, 1250u, 1251u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u}) {
    for (int b = 0; b < 256; ++b) {
      const char byte = static_cast<char>(b);
      char16_t c = 0;
      // Bytes that strict mode refuses are passed over here;
      // UndefinedBytesOfSingleBytePagesKeepTheirValue is the test that requires these pages to
      // accept all 256.
      if (MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, &byte, 1, &c, 1) != 1) continue;
      char back = 0;
      BOOL used = 0;
      ASSERT_EQ(WideCharToMultiByte(cp, 0, &c, 1, &back, 1, nullptr, &used), 1);
      // char may be signed, in which case byte 0xE9 would compare as -23 and not 233 without the
      // cast.
      EXPECT_EQ(static_cast<uint8_t>(back), b) << cp;
      EXPECT_FALSE(used) << cp;
    }
  }
}

// Every byte below 0x80 stands for the character of its own value in every
// page, the controls 0x1A, 0x1C and 0x7F too (ICU's IBM PC tables rotate
// those three; Windows does not), both ways and inside double-byte text.
TEST(CodePage, ControlBytesStandForThemselves) {
  const std::string bytes = "a\x1a" "b\x1c" "c\x7f" "d";
  const std::u16string text = u"a\u001ab\u001cc\u007fd";
  for (UINT cp : {437u, 850u, 852u, 866u, 932u, 936u, 949u, 950u, 1252u, 1251u}) {
    // A page for which no converter is available is skipped, not counted as a failure.
    if (!IsValidCodePage(cp)) continue;
    EXPECT_EQ(ToWide(cp, bytes), text) << cp;
    EXPECT_EQ(ToBytes(cp, text), bytes) << cp;
  }
  // A double-byte character between them is untouched.
  EXPECT_EQ(ToWide(932, "\x82\xa0\x7f"), u"\u3042\u007f");
  EXPECT_EQ(ToBytes(932, u"\u3042\u007f\u001a"), "\x82\xa0\x7f\x1a");
}

// With no default given, the substitute is "?"; a caller's own character replaces it. The flag
// must be set in both cases.
TEST(CodePage, UnmappableCharactersBecomeTheDefault) {
  bool used = false;
  EXPECT_EQ(ToBytes(932, u"a\u00E9b", &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(1251, u"\u00E9", &used, "#"), "#");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(936, u"\u0E01", &used), "?");
  EXPECT_TRUE(used);
}

TEST(CodePage, UndefinedBytesOfSingleBytePagesKeepTheirValue) {
  // 0xAA, 0xD2 and 0xFF are undefined in 1253, 0xCA in 1255: they come back
  // as the code point of their own value and go back to the same byte.
  EXPECT_EQ(ToWide(1253, "a\xFF\xAA\xD2"), u"a\u00FF\u00AA\u00D2");
  EXPECT_EQ(ToWide(1255, "\xCA"), u"\u00CA");
  for (UINT cp : {874u, 1250u, 1251u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u, 28593u, 28596u, 28598u}) {
    char all[256];
    for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
    char16_t wide[256];
    // Converts the whole page in one call, so exactly 256 units must come out, one per byte.
    ASSERT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, all, 256, wide, 256), 256) << cp;
    char back[256];
    BOOL used = 0;
    ASSERT_EQ(WideCharToMultiByte(cp, 0, wide, 256, back, 256, nullptr, &used), 256) << cp;
    // The views carry their length because the first byte is 0; a comparison as C strings would
    // stop there and prove nothing.
    EXPECT_EQ(std::string_view(back, 256), std::string_view(all, 256)) << cp;
    EXPECT_FALSE(used) << cp;
  }
}

// The same bytes give U+FFFD for the cut-off character in the default mode, while strict mode
// fails the whole call with 0, although the "a" before it could be converted.
TEST(CodePage, IncompleteMultiByteSequencesGiveReplacementOrFailInStrictMode) {
  // A lone lead byte is incomplete in 932.
  EXPECT_EQ(ToWide(932, "a\x82"), u"a\uFFFD");
  for (UINT cp : {932u}) {
    const char* bytes = "a\x82";
    char16_t out[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, 2, out, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  }
}

// An unknown page is an invalid parameter in both directions, and the first destination byte must
// still be 0 after the failure.
TEST(CodePage, MissingConverterFailsInsteadOfGuessing) {
  // No converter exists for Johab (1361).
  EXPECT_FALSE(IsValidCodePage(1361));
  char16_t wide[8] = {};
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1361, 0, "abc", 3, wide, 8), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  char bytes[8] = {};
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1361, 0, u"abc", 3, bytes, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_FALSE(IsValidCodePage(12345));
}

// Input bytes and the text expected without strict mode. U+FFFD in the text also marks the bytes
// as invalid, so a validly encoded U+FFFD cannot be used as a case.
struct Utf8Case {
  const char* bytes;
  std::u16string text;
};

// Each longest run that could still begin a valid character becomes one U+FFFD. E2 82 before "A"
// is such a run and gives one. In E0 80 80 the first 80 may not follow E0, so E0 stands alone and
// each 80 is a further error: three in all.
TEST(CodePageUtf8, InvalidSequencesGiveOneReplacementPerMaximalPart) {
  const Utf8Case cases[] = {
      {"h\xC3\xA9", u"h\u00E9"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\x80", u"\uFFFD"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},              // overlong
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},    // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},    // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xE2\x82" "A", u"\uFFFDA"},               // truncated, then ASCII
      {"\xF0\x9F\x98", u"\uFFFD"},                // truncated at the end
      {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"abcdefghijklmnop\xC3\xA9qrstuvwxyz", u"abcdefghijklmnop\u00E9qrstuvwxyz"},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(ToWide(CP_UTF8, c.bytes), c.text) << c.bytes;
    // Decides which strict result to expect: success for a text without replacements, failure for
    // the others.
    const bool valid = c.text.find(u'\uFFFD') == std::u16string::npos;
    char16_t out[64];
    SetLastError(0);
    const int32_t n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes, -1, out, 64);
    if (valid) {
      // The length -1 counts the terminator as well: "h\xC3\xA9" gives two units plus one, so 3. A
      // character beyond U+FFFF counts as two units.
      EXPECT_EQ(n, static_cast<int32_t>(c.text.size()) + 1);
    } else {
      EXPECT_EQ(n, 0) << c.bytes;
      EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
  }
}

// A surrogate without its partner is written as EF BF BD, the UTF-8 form of U+FFFD, while a proper
// pair becomes one four-byte character. With WC_ERR_INVALID_CHARS the lone surrogate makes the
// call fail.
TEST(CodePageUtf8, UnpairedSurrogatesOnTheWayOut) {
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string{u'a', 0xD800, u'b'}), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string{0xDC00}), "\xEF\xBF\xBD");
  EXPECT_EQ(ToBytes(CP_UTF8, std::u16string{0xD83D, 0xDE00}), "\xF0\x9F\x98\x80");
  // Ends in 0 because it is passed with length -1.
  const char16_t lone[] = {u'a', 0xD800, 0};
  char out[16];
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, out, 16, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
  // UTF-8 takes no default character.
  BOOL used = 0;
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, out, 16, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePageUtf8, LongTextsConvertAsTheirPiecesOneByOne) {
  // ASCII goes in blocks both ways: whatever stands around a block, and a
  // destination a unit short of the whole, give what the pieces give alone.
  const std::u16string pieces[] = {u"plain ascii text, a block long ", u"\u00E9", u"\u20AC", u"x",
                                   std::u16string{0xD83D, 0xDE00}, std::u16string{0xD800}};
  uint32_t seed = 11;
  for (int round = 0; round < 200; ++round) {
    std::u16string text;
    std::string expected;
    std::u16string back;
    const int count = static_cast<int>(seed % 40);
    for (int i = 0; i < count; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const std::u16string& piece = pieces[(seed >> 8) % 6];
      text += piece;
      expected += ToBytes(CP_UTF8, piece);
      // Built from the converted bytes and not from the piece, since a lone surrogate comes back
      // as U+FFFD.
      back += ToWide(CP_UTF8, ToBytes(CP_UTF8, piece));
    }
    seed = seed * 1664525u + 1013904223u;
    ASSERT_EQ(ToBytes(CP_UTF8, text), expected) << "round " << round;
    ASSERT_EQ(ToWide(CP_UTF8, expected), back) << "round " << round;
    // An empty result has no shorter size: size() - 1 would wrap around to a huge value.
    if (expected.empty()) continue;
    std::string shortBytes(expected.size() - 1, '\0');
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int32_t>(text.size()), shortBytes.data(),
                                  static_cast<int32_t>(shortBytes.size()), nullptr, nullptr),
              0);
    std::u16string shortWide(back.size() - 1, u'\0');
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, expected.data(), static_cast<int32_t>(expected.size()),
                                  shortWide.data(), static_cast<int32_t>(shortWide.size())),
              0);
  }
}

TEST(CodePage, SizeQueriesAndTerminators) {
  // -1 converts and counts the terminator.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, nullptr, 0), 3);
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0x", -1, nullptr, 0), 3);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"h\u00E9", -1, nullptr, 0, nullptr, nullptr), 4);
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", -1, nullptr, 0, nullptr, nullptr), 3);
  // Filled with other characters so that the terminator found below must have been written by the
  // conversion.
  char16_t wide[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");
  char bytes[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", -1, bytes, 4, nullptr, nullptr), 3);
  EXPECT_STREQ(bytes, "\x82\xA0");
}

// Three characters into room for two must give 0, not a partial count, for single-byte,
// double-byte and UTF-8 pages alike.
TEST(CodePage, TooSmallDestinationFails) {
  for (UINT cp : {1252u, CP_UTF8, 932u, 1251u}) {
    char16_t wide[2];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(cp, 0, "abc", 3, wide, 2), 0) << cp;
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << cp;
    char bytes[2];
    SetLastError(0);
    EXPECT_EQ(WideCharToMultiByte(cp, 0, u"abc", 3, bytes, 2, nullptr, nullptr), 0) << cp;
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER) << cp;
  }
}

TEST(CodePage, InvalidArguments) {
  char16_t wide[4];
  char bytes[4];
  struct Call {
    const char* src;
    int32_t len;
    char16_t* dst;
    int32_t cap;
  };
  // In order: no source, length zero, a negative length other than -1, a negative capacity, and a
  // capacity without a destination. The remaining arguments of each call are valid, so just that
  // one can cause the failure.
  const Call calls[] = {{nullptr, 3, wide, 4}, {"abc", 0, wide, 4}, {"abc", -2, wide, 4},
                        {"abc", 3, wide, -1},  {"abc", 3, nullptr, 4}};
  for (const Call& c : calls) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, c.src, c.len, c.dst, c.cap), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1252, 0, nullptr, 3, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Flags UTF-8 does not take, unknown flags, and contradictory ones.
  const DWORD badFlags[] = {MB_PRECOMPOSED, 0x100, MB_PRECOMPOSED | MB_COMPOSITE};
  for (DWORD f : badFlags) {
    SetLastError(0);
    // MB_PRECOMPOSED by itself is an error only for UTF-8, so it is tried there; the other two
    // values are tried on 1252.
    EXPECT_EQ(MultiByteToWideChar(f == MB_PRECOMPOSED ? CP_UTF8 : 1252, f, "a", 1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  }
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"a", 1, bytes, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  // MB_PRECOMPOSED is what every other page does anyway.
  EXPECT_EQ(MultiByteToWideChar(1252, MB_PRECOMPOSED, "a", 1, wide, 4), 1);
}

// MB_COMPOSITE splits one byte into a base letter and a combining accent, so the output has more
// units than the input has bytes. WC_COMPOSITECHECK joins them again: two units in, one byte out.
TEST(CodePage, CompositionFlags) {
  EXPECT_EQ(ToWide(1252, "\xE9", MB_COMPOSITE), u"e\u0301");
  char bytes[4] = {};
  const char16_t decomposed[] = u"e\u0301";
  EXPECT_EQ(WideCharToMultiByte(1252, WC_COMPOSITECHECK, decomposed, 2, bytes, 4, nullptr, nullptr), 1);
  EXPECT_EQ(bytes[0], '\xE9');
}

// Lead bytes exist only for double-byte pages, so 0xC3 is none in UTF-8 although it starts a
// longer sequence there. MaxCharSize gives 0 for a page without a converter.
TEST(CodePage, LeadBytesAndCharacterSizes) {
  EXPECT_TRUE(IsDBCSLeadByteEx(932, 0x82));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0x41));
  EXPECT_FALSE(IsDBCSLeadByteEx(932, 0xA1));  // half-width katakana: one byte
  EXPECT_TRUE(IsDBCSLeadByteEx(936, 0xB0));
  EXPECT_FALSE(IsDBCSLeadByteEx(1252, 0x82));
  EXPECT_FALSE(IsDBCSLeadByteEx(CP_UTF8, 0xC3));
  EXPECT_EQ(MaxCharSize(1252), 1u);
  EXPECT_EQ(MaxCharSize(1251), 1u);
  EXPECT_EQ(MaxCharSize(932), 2u);
  EXPECT_EQ(MaxCharSize(CP_UTF8), 4u);
  EXPECT_EQ(MaxCharSize(54936), 4u);
  EXPECT_EQ(MaxCharSize(1361), 0u);
}

// Reads the page through the pointer at each call, so a changed variable takes effect without
// installing the source again. The variable must live as long as the source is installed.
UINT AnswerContext(void* context) { return *static_cast<UINT*>(context); }

TEST(CodePage, CurrentCodePageComesFromTheInstalledSource) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(ToBytes(CP_ACP, u"\u20AC"), "\x80");
  UINT page = 1251;
  SetCurrentCodePageSource(AnswerContext, &page);
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(ToBytes(CP_ACP, u"\u0416"), "\xC6");
  EXPECT_EQ(ToWide(CP_THREAD_ACP, "\xC6"), u"\u0416");
  // Only the variable changes here, which shows that the source is asked again and its earlier
  // answer is not kept.
  page = 932;
  EXPECT_EQ(ToWide(CP_ACP, "\x82\xA0"), u"\u3042");
  page = CP_ACP;  // a source that names no page means the default
  EXPECT_EQ(GetACP(), 1252u);
  // Removes the source before page goes out of scope, since the installed context points to it.
  // The checks above are EXPECT and not ASSERT, so a failed one does not skip this line.
  SetCurrentCodePageSource(nullptr, nullptr);
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(ResolveCodePage(CP_UTF8), CP_UTF8);
}

// Eight threads convert through the same pages at once. Each walks through all six samples from
// its own starting point, so different pages are in use side by side and every page is used by
// several threads.
TEST(CodePageThread, ConcurrentConversionsShareConverters) {
  const PageSample samples[] = {
      {932, u"\u3042\u65E5\u672C", "\x82\xA0\x93\xFA\x96\x7B"},
      {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
      {949, u"\uD55C\uAD6D", "\xC7\xD1\xB1\xB9"},
      {950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
      {1251, u"\u0416\u044B", "\xC6\xFB"},
      {CP_UTF8, u"h\u00E9", "h\xC3\xA9"},
  };
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is captured by
    // reference and outlives the threads, which are joined before the test ends.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        const PageSample& s = samples[(t + i) % 6];
        if (ToWide(s.codePage, s.bytes) != s.text || ToBytes(s.codePage, s.text) != s.bytes) ++failures;
      }
    });
  }
  // The count is read only after all threads have finished, so no late mismatch is lost.
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
}  // namespace vl
