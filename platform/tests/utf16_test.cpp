/*
 * Pins down the UTF-16 helpers: comparison, search, tokenising, classification, case mapping and
 * number parsing. Many cases sit on edges such as null pointers, terminators, surrogates and the
 * limits of the integer types. ICU serves as the reference for white space, where every one of the
 * 65536 code units is compared.
 */
#include "platform/utf16.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>
#include <vector>

namespace vl {
namespace {

TEST(Utf16, LengthAndComparison) {
  EXPECT_EQ(StrLen(u"abc"), 3u);
  EXPECT_EQ(StrLen(u""), 0u);
  EXPECT_EQ(StrLen(nullptr), 0u);
  EXPECT_EQ(StrNLen(u"abcdef", 4), 4u);
  // The terminator comes before the bound, so the answer is 2 and not 4.
  EXPECT_EQ(StrNLen(u"ab", 4), 2u);
  EXPECT_EQ(StrCmp(u"abc", u"abc"), 0);
  EXPECT_LT(StrCmp(u"abc", u"abd"), 0);
  EXPECT_GT(StrCmp(u"abc", u"ab"), 0);
  EXPECT_LT(StrCmp(u"a", u"\uFFFF"), 0);  // units compare unsigned
  EXPECT_EQ(StrCmp(nullptr, u""), 0);
  EXPECT_EQ(StrNCmp(u"abcX", u"abcY", 3), 0);
  EXPECT_LT(StrNCmp(u"abcX", u"abcY", 4), 0);
  // The bound of 10 lies beyond both strings; the comparison has to stop at the shared terminator.
  EXPECT_EQ(StrNCmp(u"ab", u"ab", 10), 0);
}

TEST(Utf16, CaseInsensitiveComparisonFoldsToLowerCase) {
  EXPECT_EQ(StrICmp(u"Hello", u"hELLO"), 0);
  EXPECT_EQ(StrICmp(u"\u00C9t\u00C9", u"\u00E9t\u00E9"), 0);
  EXPECT_EQ(StrICmp(u"\u0416", u"\u0436"), 0);
  // Folding to lower case puts '_' (0x5F) before letters, as _wcsicmp does.
  EXPECT_LT(StrICmp(u"_", u"A"), 0);
  EXPECT_LT(StrICmp(u"abc", u"ABD"), 0);
  // After the common "ab", c is compared with the terminator, so the longer string is the greater.
  EXPECT_GT(StrICmp(u"abc", u"AB"), 0);
  EXPECT_EQ(StrNICmp(u"ABCx", u"abcy", 3), 0);
  EXPECT_NE(StrNICmp(u"ABCx", u"abcy", 4), 0);
}

TEST(Utf16, Searching) {
  const char16_t* text = u"one two one";
  EXPECT_EQ(StrStr(text, u"one"), text);
  EXPECT_EQ(StrStr(text, u"two"), text + 4);
  EXPECT_EQ(StrStr(text, u""), text);
  EXPECT_EQ(StrStr(text, u"three"), nullptr);
  const char16_t* aab = u"aaab";
  // At index 0 two units match before a meets b; the search must resume at index 1, not after the
  // units already matched.
  EXPECT_EQ(StrStr(aab, u"aab"), aab + 1);
  EXPECT_EQ(StrChr(text, u'o'), text);
  EXPECT_EQ(StrRChr(text, u'o'), text + 8);
  EXPECT_EQ(StrChr(text, u'z'), nullptr);
  // The text has 11 units, so the terminator is at index 11 and both directions find it there.
  EXPECT_EQ(StrChr(text, u'\0'), text + 11);
  EXPECT_EQ(StrRChr(text, u'\0'), text + 11);
  EXPECT_EQ(StrSpn(u"  \tx", u" \t"), 3u);
  EXPECT_EQ(StrCSpn(u"ab;c", u";,"), 2u);
}

TEST(Utf16, TokenizerKeepsItsStateWithTheCaller) {
  // Leading, doubled and trailing delimiters must give no empty tokens. The text is a writable
  // string because StrTok puts terminators into it.
  std::u16string a = u";;alpha;beta,,gamma;";
  std::u16string b = u"x y";
  char16_t* ca = nullptr;
  char16_t* cb = nullptr;
  std::vector<std::u16string> tokens;
  // Two tokenisations interleaved do not disturb each other.
  char16_t* t = StrTok(a.data(), u";,", &ca);
  char16_t* u = StrTok(b.data(), u" ", &cb);
  while (t) {
    tokens.emplace_back(t);
    t = StrTok(nullptr, u";,", &ca);
  }
  EXPECT_EQ(tokens, (std::vector<std::u16string>{u"alpha", u"beta", u"gamma"}));
  EXPECT_EQ(std::u16string(u), u"x");
  EXPECT_EQ(std::u16string(StrTok(nullptr, u" ", &cb)), u"y");
  EXPECT_EQ(StrTok(nullptr, u" ", &cb), nullptr);
  // Once the tokens run out, the context rests on the terminator, so asking again keeps answering
  // null.
  EXPECT_EQ(StrTok(nullptr, u" ", &cb), nullptr);
  std::u16string only = u";;;";
  char16_t* c = nullptr;
  // Text made only of delimiters has no token even on the first call.
  EXPECT_EQ(StrTok(only.data(), u";", &c), nullptr);
}

TEST(Utf16, WhiteSpaceCountsNoBreakSpace) {
  EXPECT_TRUE(IsSpace(0x00A0));
  const char16_t spaces[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000,
                             0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (char16_t c : spaces) EXPECT_TRUE(IsSpace(c)) << std::hex << static_cast<int>(c);
  // U+200B, U+FEFF and U+180E look like spacing characters but do not have the White_Space
  // property; 0x1C and 0x1F are control codes just outside the accepted range.
  const char16_t others[] = {0x00, 0x08, 0x0E, 0x1C, 0x1F, u'a', 0x200B, 0xFEFF, 0x180E, 0xD800};
  for (char16_t c : others) EXPECT_FALSE(IsSpace(c)) << std::hex << static_cast<int>(c);
  // The whole BMP agrees with the Unicode White_Space property.
  for (uint32_t c = 0; c <= 0xFFFF; ++c)
    ASSERT_EQ(IsSpace(static_cast<char16_t>(c)), static_cast<bool>(u_isUWhiteSpace(c))) << std::hex << static_cast<int>(c);
}

TEST(Utf16, Classification) {
  EXPECT_TRUE(IsDigit(u'7'));
  EXPECT_TRUE(IsDigit(0x0663));  // Arabic-Indic three
  EXPECT_FALSE(IsAsciiDigit(0x0663));
  EXPECT_FALSE(IsDigit(u'a'));
  EXPECT_TRUE(IsXDigit(u'F'));
  EXPECT_FALSE(IsXDigit(u'g'));
  EXPECT_TRUE(IsAlpha(0x00E9));
  EXPECT_TRUE(IsAlnum(u'Z'));
  EXPECT_FALSE(IsAlnum(u'_'));
  EXPECT_TRUE(IsUpper(0x00C9));
  EXPECT_TRUE(IsLower(0x00E9));
  // Half of a surrogate pair is no character by itself, so it belongs to no class.
  EXPECT_FALSE(IsAlpha(0xDC00));
}

TEST(Utf16, CaseMapping) {
  const struct {
    char16_t lower, upper;
  } pairs[] = {{u'a', u'A'}, {u'z', u'Z'}, {0x00E9, 0x00C9}, {0x0436, 0x0416}, {0x03B1, 0x0391}, {0x0101, 0x0100}};
  for (const auto& p : pairs) {
    EXPECT_EQ(ToUpper(p.lower), p.upper);
    EXPECT_EQ(ToLower(p.upper), p.lower);
  }
  EXPECT_EQ(ToUpper(u'1'), u'1');
  EXPECT_EQ(ToUpper(0x00DF), 0x00DF);  // sharp s has no one-unit upper case
  // The upper case of U+00FF lies outside Latin-1, so a fixed offset of 0x20 would be wrong here.
  EXPECT_EQ(ToUpper(0x00FF), 0x0178);
  EXPECT_EQ(ToLower(0xD801), 0xD801);
}

TEST(Utf16, WToI) {
  const struct {
    const char16_t* text;
    int32_t value;
  } cases[] = {
      {u"42", 42},
      {u"  -17xyz", -17},
      {u"\u00A0+8", 8},
      {u"abc", 0},
      {u"", 0},
      {u"2147483647", 2147483647},
      {u"2147483648", 2147483647},
      {u"-2147483648", INT32_MIN},
      {u"-99999999999999999999", INT32_MIN},
      {u"99999999999999999999", INT32_MAX},
      {u"\u0661\u0662", 12},
      {u"- 5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WToI(c.text), c.value) << static_cast<int>(c.text[0]);
  EXPECT_EQ(WToI(nullptr), 0);
  // The lowest value has no positive counterpart in 64 bits, so it parses in full only if the
  // digits are not gathered as a positive number.
  EXPECT_EQ(WToI64(u"-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(WToI64(u"9223372036854775808"), INT64_MAX);
  EXPECT_EQ(WToI64(u"123456789012"), 123456789012);
}

}  // namespace
}  // namespace vl
