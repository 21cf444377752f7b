#include "foundation/code_pages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/codepage.h"

namespace vl {
namespace {

// Owns what the Alloc functions hand out.
struct Wide {
  char16_t* p = nullptr;
  int32_t n = -1;
  ~Wide() { std::free(p); }
  std::u16string Text() const { return std::u16string(p, static_cast<size_t>(n)); }
};
struct Bytes {
  char* p = nullptr;
  int32_t n = -1;
  ~Bytes() { std::free(p); }
  std::string Text() const { return std::string(p, static_cast<size_t>(n)); }
};

TEST(CodePagesTest, CharsetToCodePage) {
  const struct {
    int32_t charset;
    uint32_t codePage;
  } table[] = {
      {0, 1252},     {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},
      {161, 1253},   {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257},
      {204, 1251},   {222, 874},  {238, 1250}, {255, 1252}, {65001, 65001},
      // The Mac character set, as Mac word processors write it.
      {77, 10000},
      // Everything else has no code page.
      {1, 0},        {2, 0},      {127, 0},    {200, 0},    {256, 0},
      {-1, 0},       {65000, 0},
  };
  for (const auto& row : table) EXPECT_EQ(CharsetToCodePage(row.charset), row.codePage) << row.charset;
}

TEST(CodePagesTest, Cp1252HighToUnicode) {
  EXPECT_EQ(Cp1252HighToUnicode(0x80), u'\u20AC');
  EXPECT_EQ(Cp1252HighToUnicode(0x9F), u'\u0178');
  EXPECT_EQ(Cp1252HighToUnicode(0x8A), u'\u0160');
  for (uint8_t undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
    EXPECT_EQ(Cp1252HighToUnicode(undefined), char16_t{undefined});
  EXPECT_EQ(Cp1252HighToUnicode(0x41), u'A');
  EXPECT_EQ(Cp1252HighToUnicode(0xE9), u'\u00E9');
  EXPECT_EQ(Cp1252HighToUnicode(0xFF), u'\u00FF');
}

TEST(CodePagesTest, Cp1252ToWideAgreesWithTheCodePageConverter) {
  char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  char16_t fast[256];
  char16_t slow[256];
  ASSERT_EQ(Cp1252ToWide(fast, 256, all, 256), 256);
  ASSERT_EQ(MultiByteToWideChar(1252, 0, all, 256, slow, 256), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(fast[i], slow[i]) << "byte " << i;
}

TEST(CodePagesTest, Cp1252ToWideCountsAndBounds) {
  EXPECT_EQ(Cp1252ToWide(nullptr, 0, "abc", 3), 3);
  EXPECT_EQ(Cp1252ToWide(nullptr, 0, "abc", -1), 4);  // with the terminator
  char16_t out[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(Cp1252ToWide(out, 2, "\x80\x81\x9F", 3), 2);
  EXPECT_EQ(out[0], u'\u20AC');
  EXPECT_EQ(out[1], u'\u0081');
  EXPECT_EQ(out[2], u'#');
  EXPECT_EQ(Cp1252ToWide(out, 4, "\x9F", -1), 2);
  EXPECT_EQ(out[0], u'\u0178');
  EXPECT_EQ(out[1], 0);
}

TEST(CodePagesTest, MultiByteToWideAlloc) {
  Wide w;
  ASSERT_EQ(MultiByteToWideAlloc(1252, 0, "\x80\x81\x9F", 3, &w.p, &w.n), 1);
  EXPECT_EQ(w.Text(), u"\u20AC\u0081\u0178");
  EXPECT_EQ(w.p[3], 0);

  Wide j;
  ASSERT_EQ(MultiByteToWideAlloc(932, MB_PRECOMPOSED, "\x82\xA0", 2, &j.p, &j.n), 1);
  EXPECT_EQ(j.Text(), u"\u3042");

  Wide z;  // -1: the terminator is converted and counted
  ASSERT_EQ(MultiByteToWideAlloc(CP_UTF8, 0, "h\xC3\xA9", -1, &z.p, &z.n), 1);
  EXPECT_EQ(z.n, 3);
  EXPECT_EQ(std::u16string(z.p), u"h\u00E9");

  Wide e;
  ASSERT_EQ(MultiByteToWideAlloc(1252, 0, "", 0, &e.p, &e.n), 1);
  EXPECT_EQ(e.n, 0);
  EXPECT_EQ(e.p[0], 0);
}

TEST(CodePagesTest, FailedConversionsAnswerZeroAndNull) {
  Wide w;
  EXPECT_EQ(MultiByteToWideAlloc(12345, 0, "abc", 3, &w.p, &w.n), 0);
  EXPECT_EQ(w.p, nullptr);
  EXPECT_EQ(w.n, 0);
  EXPECT_EQ(MultiByteToWideAlloc(1252, 0, nullptr, 3, &w.p, &w.n), 0);
  EXPECT_EQ(MultiByteToWideAlloc(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, &w.p, &w.n), 0);
  EXPECT_EQ(w.p, nullptr);

  Bytes b;
  EXPECT_EQ(WideToMultiByteAlloc(12345, u"abc", 3, &b.p, &b.n), 0);
  EXPECT_EQ(b.p, nullptr);
  EXPECT_EQ(b.n, 0);
  EXPECT_EQ(ConvertCodePageAlloc(1252, "abc", 3, &b.p, &b.n, 12345), 0);
  EXPECT_EQ(b.p, nullptr);
}

TEST(CodePagesTest, WideToMultiByteAlloc) {
  const struct {
    const char16_t* text;
    uint32_t codePage;
    const char* want;
  } cases[] = {
      {u"\u00E9", 1252, "\xE9"},
      {u"\u4E00", 1252, "?"},
      {u"\u20AC", 1252, "\x80"},
      {u"\u3042", 932, "\x82\xA0"},
      {u"h\u00E9", CP_UTF8, "h\xC3\xA9"},
  };
  for (const auto& c : cases) {
    Bytes b;
    ASSERT_EQ(WideToMultiByteAlloc(c.codePage, c.text, -1, &b.p, &b.n), 1);
    EXPECT_EQ(std::string(b.p), c.want);
    EXPECT_EQ(b.n, static_cast<int32_t>(std::strlen(c.want) + 1));  // terminator counted for -1
  }
  Bytes b;
  ASSERT_EQ(WideToMultiByteAlloc(1252, u"ab", 2, &b.p, &b.n), 1);
  EXPECT_EQ(b.Text(), "ab");
  EXPECT_EQ(b.p[2], 0);  // a zero byte behind the count
}

TEST(CodePagesTest, AllBytesRoundTripThrough1252) {
  char all[256];
  for (int i = 0; i < 256; ++i) all[i] = static_cast<char>(i);
  Wide w;
  ASSERT_EQ(MultiByteToWideAlloc(1252, MB_PRECOMPOSED, all, 256, &w.p, &w.n), 1);
  ASSERT_EQ(w.n, 256);
  Bytes b;
  ASSERT_EQ(WideToMultiByteAlloc(1252, w.p, w.n, &b.p, &b.n), 1);
  EXPECT_EQ(b.Text(), std::string(all, 256));
}

TEST(CodePagesTest, ConvertCodePageAlloc) {
  const struct {
    uint32_t from;
    const char* bytes;
    uint32_t to;
    const char* want;
  } cases[] = {
      {CP_UTF8, "h\xC3\xA9", 1252, "h\xE9"},
      {1252, "h\xE9\x80", CP_UTF8, "h\xC3\xA9\xE2\x82\xAC"},
      {932, "\x82\xA0", CP_UTF8, "\xE3\x81\x82"},
      {1252, "\xE9", 1251, "?"},
      // Decomposed input from UTF-8 reaches 1252 as the two characters it is.
      {CP_UTF8, "e\xCC\x81", 1252, "e?"},
  };
  for (const auto& c : cases) {
    Bytes b;
    ASSERT_EQ(ConvertCodePageAlloc(c.from, c.bytes, static_cast<int32_t>(std::strlen(c.bytes)),
                                   &b.p, &b.n, c.to),
              1);
    EXPECT_EQ(b.Text(), c.want);
    EXPECT_EQ(b.p[b.n], 0);
  }
}

TEST(CodePagesTest, ConvertBetweenEqualCodePagesCopiesAndTerminates) {
  Bytes b;
  ASSERT_EQ(ConvertCodePageAlloc(1252, "a\0bc", 4, &b.p, &b.n, 1252), 1);
  EXPECT_EQ(b.Text(), std::string("a\0bc", 4));
  EXPECT_EQ(b.p[4], 0);  // behind the count

  Bytes z;
  ASSERT_EQ(ConvertCodePageAlloc(932, "\x82\xA0", -1, &z.p, &z.n, 932), 1);
  EXPECT_EQ(z.n, 3);  // -1 counts the terminator, as the converting path does
  EXPECT_STREQ(z.p, "\x82\xA0");
}

TEST(CodePagesTest, WideCharOfByte) {
  EXPECT_EQ(WideCharOfByte(0x80, 1252, 0), u'\u20AC');
  EXPECT_EQ(WideCharOfByte(0x41, 1252, 0), u'A');
  EXPECT_EQ(WideCharOfByte(0xB1, 932, 0), u'\uFF71');  // half-width katakana
  EXPECT_EQ(WideCharOfByte(0xE9, 1251, 0), u'\u0439');
  EXPECT_EQ(WideCharOfByte(0x41, 12345, 0), 0);
}

}  // namespace
}  // namespace vl
