/*
 * Checks the expansion of templates whose inserts are numbered and may carry a printf-like spec
 * between exclamation marks. Expand hands over typed inserts as an array, while ExpandV passes a C
 * argument list, whose types can be learned only from the template. The cases fix what happens to
 * escapes, missing inserts, malformed specs and long output.
 */
#include "platform/message_format.h"

#include <gtest/gtest.h>

#include <string>

namespace vl {
namespace {

std::u16string Expand(const char16_t* tmpl, std::initializer_list<MessageInsert> inserts, uint32_t flags = 0) {
  // Starts non-empty, so an expansion that appended to out instead of replacing its content would
  // fail the tests.
  std::u16string out = u"stale";
  ExpandMessage(tmpl, inserts.begin(), inserts.size(), out, flags);
  return out;
}

std::u16string ExpandV(const char16_t* tmpl, ...) {
  va_list args;
  va_start(args, tmpl);
  std::u16string out;
  ExpandMessageV(tmpl, args, out);
  va_end(args);
  return out;
}

TEST(MessageFormat, NumberedInserts) {
  const auto a = MessageInsert::Text(u"file.rtf");
  const auto n = MessageInsert::Signed(-7);
  EXPECT_EQ(Expand(u"Cannot open %1.", {a}), u"Cannot open file.rtf.");
  EXPECT_EQ(Expand(u"%2 then %1, %1 again", {a, n}), u"-7 then file.rtf, file.rtf again");
  EXPECT_EQ(Expand(u"line %1!d!: %2", {MessageInsert::Signed(12), MessageInsert::Text(u"bad tag")}),
            u"line 12: bad tag");
  // Without I64 the insert is printed as 32 bits: -1 becomes 2^32 - 1 = 4294967295, or eight f
  // digits.
  EXPECT_EQ(Expand(u"%1!u! %1!x! %1!X! %1!08X!", {MessageInsert::Signed(-1)}),
            u"4294967295 ffffffff FFFFFFFF FFFFFFFF");
  EXPECT_EQ(Expand(u"%1!5d!|%1!-5d!|%1!05d!", {MessageInsert::Signed(42)}), u"   42|42   |00042");
  // 1 << 33 has its low 32 bits all zero, so the I64 form prints it whole and plain d prints 0.
  EXPECT_EQ(Expand(u"%1!I64d! %1!d!", {MessageInsert::Signed(int64_t{1} << 33)}), u"8589934592 0");
  EXPECT_EQ(Expand(u"[%1!-6s!] [%1!.2s!]", {a}), u"[file.rtf] [fi]");
  EXPECT_EQ(Expand(u"%1!S! %2!hs!", {MessageInsert::Narrow("n\xE9"), MessageInsert::Narrow("x")}), u"n\u00E9 x");
  EXPECT_EQ(Expand(u"%1!c!", {MessageInsert::Signed(u'\u00E9')}), u"\u00E9");
  // Two-digit insert numbers; a third digit is text.
  std::vector<MessageInsert> many;
  for (int i = 1; i <= 12; ++i) many.push_back(MessageInsert::Signed(i));
  std::u16string out;
  ExpandMessage(u"%12|%10|%100", many.data(), many.size(), out);
  EXPECT_EQ(out, u"12|10|100");
}

TEST(MessageFormat, EscapesAndEnd) {
  EXPECT_EQ(Expand(u"a%nb%rc%td", {}), u"a\r\nb\rc\td");
  // A percent sign, dot, exclamation mark or space after % stands for itself; the escaped space is
  // why two spaces precede x.
  EXPECT_EQ(Expand(u"100%% %. %! % x", {}), u"100% . !  x");
  // %0 ends the message at once, so neither the text nor the insert after it appears.
  EXPECT_EQ(Expand(u"kept%0dropped %1", {MessageInsert::Text(u"x")}), u"kept");
  EXPECT_EQ(Expand(u"%q and trailing %", {}), u"q and trailing %");
}

TEST(MessageFormat, InsertedTextIsNeverExpandedAgain) {
  EXPECT_EQ(Expand(u"<%1>", {MessageInsert::Text(u"%1 %2!d! %n %0 %%")}), u"<%1 %2!d! %n %0 %%>");
  // The first insert yields the text %2, which stays although insert 2 exists; a second pass over
  // the output would give "b b".
  EXPECT_EQ(Expand(u"%1 %2", {MessageInsert::Text(u"%2"), MessageInsert::Text(u"b")}), u"%2 b");
}

TEST(MessageFormat, MissingInsertsStayVisible) {
  // Insert 3 is not supplied, so its reference is kept together with its spec.
  EXPECT_EQ(Expand(u"a %1 b %3!d! c", {MessageInsert::Text(u"x")}), u"a x b %3!d! c");
  EXPECT_EQ(Expand(u"%1", {}), u"%1");
  EXPECT_EQ(Expand(u"%1 %n", {MessageInsert::Text(u"x")}, kMessageIgnoreInserts), u"%1 \r\n");
  EXPECT_EQ(Expand(nullptr, {}), u"");
  EXPECT_EQ(Expand(u"%1", {MessageInsert::Text(nullptr)}), u"(null)");
}

TEST(MessageFormat, BadSpecsPrintTheInsertAsText) {
  const auto t = MessageInsert::Text(u"v");
  // A rejected spec is still consumed up to its closing mark; only the insert is printed.
  EXPECT_EQ(Expand(u"%1!*d!|%1!n!|%1!f!|%1!dd!", {t}), u"v|v|v|v");
  // With no closing mark there is no spec, so everything after the number is ordinary text.
  EXPECT_EQ(Expand(u"%1!unclosed", {t}), u"v!unclosed");
  // A number where text is expected is printed in decimal, whole.
  EXPECT_EQ(Expand(u"%1", {MessageInsert::Signed(int64_t{-5000000000})}), u"-5000000000");
}

TEST(MessageFormat, LongOutputIsNotCut) {
  const std::u16string big(5000, u'z');
  EXPECT_EQ(Expand(u"[%1][%1]", {MessageInsert::Text(big.c_str())}), u"[" + big + u"][" + big + u"]");
  EXPECT_EQ(Expand(u"%1!300d!", {MessageInsert::Signed(1)}).size(), 300u);
}

TEST(MessageFormat, ArgumentListTakesTypesFromTheTemplate) {
  EXPECT_EQ(ExpandV(u"%1 at line %2!d! (%3!S!)", u"bad tag", 17, "narrow"), u"bad tag at line 17 (narrow)");
  // The template names %2 first, but the arguments have to be read in list order: the 32-bit 255,
  // then the 64-bit 1 << 40.
  EXPECT_EQ(ExpandV(u"%2!I64u! %1!x!", 255u, uint64_t{1} << 40), u"1099511627776 ff");
  // An argument the template never names is skipped.
  EXPECT_EQ(ExpandV(u"%1 %3", u"a", u"unused", u"c"), u"a c");
  EXPECT_EQ(ExpandV(u"no inserts %n"), u"no inserts \r\n");
}

}  // namespace
}  // namespace vl
