#include "hoststub/services/stub_string_service.h"

#include <gtest/gtest.h>

#include <string>

namespace vl::hoststub {
namespace {

using hostabi::IHostStringManager;

// Calls a slot of the interface through its raw table, as the host's callers do.
template <typename R, typename... Args>
R CallSlot(IHostStringManager* object, int slot, Args... args) {
  using Fn = R (*)(IHostStringManager*, Args...);
  auto table = *reinterpret_cast<Fn* const*>(object);
  return table[slot](object, args...);
}

std::u16string Mapped(StubStringService& s, uint32_t mode, const std::u16string& text,
                      uint32_t locale = 0x40C, bool locale_mapping = true) {
  std::u16string out(text.size(), u'\0');
  int32_t n = locale_mapping ? s.MapLocale(locale, mode, out.data(), static_cast<int32_t>(out.size()),
                                           text.data(), static_cast<int32_t>(text.size()))
                             : s.MapCase(mode, out.data(), static_cast<int32_t>(out.size()),
                                         text.data(), static_cast<int32_t>(text.size()));
  EXPECT_EQ(n, static_cast<int32_t>(text.size()));
  return out;
}

TEST(StubStringService, CurrentCharsetAndCodePageAreSettable) {
  StubStringService s;
  IHostStringManager* host = &s;
  EXPECT_EQ(CallSlot<int32_t>(host, 2), 0);
  EXPECT_EQ(CallSlot<uint32_t>(host, 3, intptr_t{0}, intptr_t{0}), 1252u);
  s.SetCharset(128);
  s.SetCodePage(932);
  EXPECT_EQ(host->CurrentCharset(), 128);
  EXPECT_EQ(host->CurrentCodePage(0, 0), 932u);
  s.Reset();
  EXPECT_EQ(host->CurrentCharset(), 0);
  EXPECT_EQ(host->CurrentCodePage(0, 0), 1252u);
}

TEST(StubStringService, CompareHonoursCaseAndAccentOptions) {
  StubStringService s;
  struct Case {
    const char16_t* a;
    const char16_t* b;
    uint32_t options;
    int expected;  // sign
  };
  const Case cases[] = {
      {u"a", u"b", 0, -1},          {u"b", u"a", 0, 1},          {u"abc", u"abc", 0, 0},
      {u"abc", u"ABC", 0, -1},      {u"abc", u"ABC", 1, 0},      {u"\u00E9t\u00E9", u"ete", 0, 1},
      {u"\u00E9t\u00E9", u"ete", 2, 0}, {u"\u00C9T\u00C9", u"ete", 2, 1},
      {u"\u00C9T\u00C9", u"ete", 3, 0}, {u"\u00C9T\u00C9", u"ete", 1, 1},
      {u"", u"a", 0, -1},           {u"B", u"a", 0, 1},  // linguistic, not code-unit, order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << testing::PrintToString(std::u16string(c.a)) << " vs "
                                    << testing::PrintToString(std::u16string(c.b)) << " options "
                                    << c.options);
    int32_t r = CallSlot<int32_t>(static_cast<IHostStringManager*>(&s), 7, uint32_t{0x40C},
                                  c.options, c.a, int32_t{-1}, c.b, int32_t{-1});
    EXPECT_EQ((r > 0) - (r < 0), c.expected);
  }
  EXPECT_EQ(s.Compare(0x409, 0, u"abcd", 3, u"abcz", 3), 0);
  EXPECT_EQ(s.Compare(0, 0, nullptr, -1, u"", -1), 0);
}

TEST(StubStringService, CaseMappingIsOneCharacterForOne) {
  StubStringService s;
  EXPECT_EQ(Mapped(s, 1, u"a\u00E9\u00DFz", 0, false), u"A\u00C9\u00DFZ");
  EXPECT_EQ(Mapped(s, 0x100, u"A\u00C9Z\u0130", 0, false), u"a\u00E9zi");
  EXPECT_EQ(Mapped(s, 1, u"\U00010428", 0, false), u"\U00010400");  // Deseret, a surrogate pair

  // One character into a destination of two, as the text helpers call it.
  char16_t out[2] = {};
  char16_t in = u'q';
  EXPECT_EQ(CallSlot<int32_t>(static_cast<IHostStringManager*>(&s), 11, uint32_t{1}, out,
                              int32_t{2}, static_cast<const char16_t*>(&in), int32_t{1}),
            1);
  EXPECT_EQ(out[0], u'Q');
}

TEST(StubStringService, MappingCountsAndBounds) {
  StubStringService s;
  char16_t out[8] = {};
  EXPECT_EQ(s.MapCase(1, out, 8, u"abc", -1), 4);  // the terminator comes along
  EXPECT_EQ(std::u16string(out), u"ABC");
  EXPECT_EQ(s.MapCase(1, nullptr, 0, u"abc", 3), 3);  // the size needed
  EXPECT_EQ(s.MapCase(1, out, 2, u"abc", 3), 0);      // too small
  EXPECT_EQ(s.MapLocale(0x40C, 1, out, 8, nullptr, 3), 0);
}

TEST(StubStringService, LocaleMappingFoldsCaseAndOptionallyAccents) {
  StubStringService s;
  EXPECT_EQ(Mapped(s, 1, u"A"), Mapped(s, 1, u"a"));
  EXPECT_EQ(Mapped(s, 1, u"\u00C9"), Mapped(s, 1, u"\u00E9"));
  EXPECT_NE(Mapped(s, 1, u"\u00E9"), Mapped(s, 1, u"e"));
  EXPECT_EQ(Mapped(s, 3, u"\u00C9"), Mapped(s, 3, u"e"));
  EXPECT_EQ(Mapped(s, 3, u"\u00C7a va"), Mapped(s, 3, u"ca VA"));
  EXPECT_EQ(Mapped(s, 3, u"\uAC00"), u"\uAC00");  // a Hangul syllable stays whole
  EXPECT_EQ(Mapped(s, 3, u"\u00F8"), u"\u00F8");  // no decomposition: unchanged
  EXPECT_EQ(Mapped(s, 1, u"I", 0x41F), u"\u0131");  // Turkish dotless i
  EXPECT_EQ(Mapped(s, 1, u"I", 0x40C), u"i");
}

TEST(StubStringServiceDeathTest, UnusedSlotsTrapAndNameTheSlot) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  StubStringService s;
  IHostStringManager* host = &s;
  EXPECT_DEATH(host->Reserved1(), "unused slot 1 of IHostStringManager");
  EXPECT_DEATH(CallSlot<void>(host, 4), "unused slot 4 of IHostStringManager");
  EXPECT_DEATH(host->Reserved12(), "unused slot 12");
}

}  // namespace
}  // namespace vl::hoststub
