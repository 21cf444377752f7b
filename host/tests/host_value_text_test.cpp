// Value classes that hold texts, strings, views, objects and arrays: what
// they hand out, how their setters convert, and what they own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ref_string.h"
#include "host/host_value.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using namespace hostabi;
using test::LiveBuffers;
using test::RefCountOf;

// A null pointer becomes the visible text "<null>", so a check for an empty text also proves that
// the class handed out a real, terminated text.
std::u16string WideContent(HostValue& v) {
  const void* p = nullptr;
  EXPECT_EQ(v.GetContentPointer(&p), kValueOk);
  return p ? std::u16string(static_cast<const char16_t*>(p)) : u"<null>";
}

std::string AnsiContent(HostValue& v) {
  const void* p = nullptr;
  EXPECT_EQ(v.GetContentPointer(&p), kValueOk);
  return p ? std::string(static_cast<const char*>(p)) : "<null>";
}

// Copies the pointer straight out of the record's value bytes. This adds no reference, unlike
// GetValue on a counted string, and it shows a null that the content readers would present as an
// empty text.
void* HeldPointer(HostValue& v) {
  void* p = nullptr;
  std::memcpy(&p, v.Converter()->value, sizeof p);
  return p;
}

// Size in bytes. For texts it includes the terminator, for buffers and views it is just the stored
// bytes.
uint32_t ContentSize(HostValue& v) {
  uint32_t n = 0;
  EXPECT_EQ(v.GetContentSize(&n), kValueOk);
  return n;
}

// Size in bytes without a terminator, so a UTF-16 text of five characters gives 10.
uint32_t TextSize(HostValue& v) {
  uint32_t n = 0;
  EXPECT_EQ(v.GetTextSize(&n), kValueOk);
  return n;
}

// ---- Owned texts -------------------------------------------------------------------

TEST(HostValueOwnedText, WideStringConvertsAnsiWith1252OrTheGivenCodePage) {
  HostValue v;
  v.SetType(kTypeWideString);
  EXPECT_EQ(v.SetAnsiCp(1252, "\xE9"), kValueOk);
  EXPECT_EQ(WideContent(v), u"\u00E9");
  EXPECT_EQ(v.SetAnsi("\x80 x"), kValueOk);
  EXPECT_EQ(WideContent(v), u"\u20AC x");
  // The count is in bytes of the ANSI text, so the third letter is left out.
  EXPECT_EQ(v.SetAnsiNCp(1251, "\xC0\xC1\xC2", 2), kValueOk);
  EXPECT_EQ(WideContent(v), u"\u0410\u0411");
  // The host's current code page plays no part.
  test::StringService().SetCodePage(1251);
  // Under code page 1251 the byte 0xC0 would become U+0410. Getting U+00C0 shows that 1252 was
  // used in spite of the service's setting.
  EXPECT_EQ(v.SetAnsiN("\xC0", 1), kValueOk);
  EXPECT_EQ(WideContent(v), u"\u00C0");
}

// The setters count in different units: SetWideN takes characters, SetFromBuffer takes bytes, so 3
// and 6 give the same "abc". For "hello" the content is 5 * 2 + 2 = 12 bytes and the text 10.
TEST(HostValueOwnedText, WideStringCountsCharactersAndBufferBytes) {
  HostValue v;
  v.SetType(kTypeWideString);
  EXPECT_EQ(v.SetWideN(u"abcdef", 3), kValueOk);
  EXPECT_EQ(WideContent(v), u"abc");
  EXPECT_EQ(v.SetFromBuffer(u"abcdef", 6), kValueOk);  // bytes
  EXPECT_EQ(WideContent(v), u"abc");
  EXPECT_EQ(v.SetWide(u"hello"), kValueOk);
  EXPECT_EQ(ContentSize(v), 12u);
  EXPECT_EQ(TextSize(v), 10u);
  uint32_t chars = 0;
  EXPECT_EQ(v.GetCharCount(&chars), kValueOk);
  EXPECT_EQ(chars, 5u);
  const char16_t* text = nullptr;
  EXPECT_EQ(v.GetWideText(&text), kValueOk);
  EXPECT_EQ(std::u16string(text), u"hello");
  char16_t copy[8];
  // Filled with 0xFF so that the text ends correctly only if CopyContent also writes the
  // terminator.
  std::memset(copy, 0xFF, sizeof copy);
  EXPECT_EQ(v.CopyContent(copy), kValueOk);
  EXPECT_EQ(std::u16string(copy), u"hello");
  // GetValue hands out the pointer itself.
  void* held = nullptr;
  EXPECT_EQ(v.GetValue(&held), kValueOk);
  // No copy is made for the caller: this is the pointer the record itself holds, and the text
  // still belongs to the record.
  EXPECT_EQ(held, HeldPointer(v));
}

TEST(HostValueOwnedText, NullTextsEmptyTextsAndZeroCountsGiveNull) {
  HostValue v;
  v.SetType(kTypeWideString);
  // The unary plus turns each lambda into a plain function pointer. Lambdas each have a type of
  // their own, and the list needs one common type.
  for (auto set : {+[](HostValue& x) { return x.SetWide(u""); },
                   +[](HostValue& x) { return x.SetWide(nullptr); },
                   +[](HostValue& x) { return x.SetWideN(u"abc", 0); },
                   +[](HostValue& x) { return x.SetAnsi(""); },
                   +[](HostValue& x) { return x.SetAnsiN("abc", 0); },
                   +[](HostValue& x) { return x.AllocCopyN(nullptr, 4); },
                   +[](HostValue& x) { return x.SetFromBufferEx(u"abc", 0, 0); }}) {
    // Each round starts from a real text, so the null below must come from the setter under test
    // and not from the round before.
    v.SetWide(u"old");
    EXPECT_EQ(set(v), kValueOk);
    EXPECT_EQ(HeldPointer(v), nullptr);
    // The record holds null, yet readers get an empty text: two bytes of content for the
    // terminator and no text bytes.
    EXPECT_EQ(WideContent(v), u"");
    EXPECT_EQ(ContentSize(v), 2u);
    EXPECT_EQ(TextSize(v), 0u);
  }
}

TEST(HostValueOwnedText, SetFromBufferExWithRoomAllocatesCountPlusOneAndCopiesAtMostCount) {
  HostValue v;
  v.SetType(kTypeWideString);
  // The count limits the copy: five of the eight characters are taken and a terminator follows.
  EXPECT_EQ(v.SetFromBufferEx(u"abcdefgh", 5, kSetFromBufferRoom), kValueOk);
  EXPECT_EQ(WideContent(v), u"abcde");
  EXPECT_EQ(v.SetFromBufferEx(u"ab", 5, kSetFromBufferRoom), kValueOk);
  auto* room = static_cast<char16_t*>(HeldPointer(v));
  ASSERT_NE(room, nullptr);
  // Five characters of room plus one for the terminator make six units. The text fills two, and
  // the other four must be zero, so that the room can be read as a text at once.
  EXPECT_EQ(std::u16string(room, 6), std::u16string(u"ab\0\0\0\0", 6));
  // Without a text: an empty text with its room, not null.
  EXPECT_EQ(v.SetFromBufferEx(nullptr, 3, kSetFromBufferRoom), kValueOk);
  // Here the room matters more than the text: a null source with a count still allocates, whereas
  // AllocCopyN with a null source leaves null.
  EXPECT_NE(HeldPointer(v), nullptr);
  EXPECT_EQ(WideContent(v), u"");
  // Without the option it is AllocCopyN.
  EXPECT_EQ(v.SetFromBufferEx(u"xyz", 2, 0), kValueOk);
  EXPECT_EQ(WideContent(v), u"xy");

  HostValue a;
  a.SetType(kTypeAnsiString);
  EXPECT_EQ(a.SetFromBufferEx("abcdefgh", 3, kSetFromBufferRoom), kValueOk);
  EXPECT_EQ(AnsiContent(a), "abc");
}

TEST(HostValueOwnedText, AllocCopyFreeTextAndTheirAbsenceElsewhere) {
  HostValue v;
  v.SetType(kTypeAnsiString);
  EXPECT_EQ(v.AllocCopy("copied"), kValueOk);
  EXPECT_EQ(AnsiContent(v), "copied");
  EXPECT_EQ(v.AllocCopyN("copied", 4), kValueOk);
  EXPECT_EQ(AnsiContent(v), "copi");
  // FreeText drops the text but keeps the class, so the record can still be read and gives an
  // empty text.
  EXPECT_EQ(v.FreeText(), kValueOk);
  EXPECT_EQ(HeldPointer(v), nullptr);
  const char* text = nullptr;
  EXPECT_EQ(v.GetAnsiText(&text), kValueOk);
  EXPECT_EQ(std::string(text), "");

  HostValue n;
  n.SetType(kTypeInt32);
  // A class that doesn't own its text this way refuses the call and says so; a counted string
  // refuses as well, though it holds a text.
  EXPECT_EQ(n.AllocCopy("x"), kValueNotSupported);
  EXPECT_EQ(n.FreeText(), kValueNotSupported);
  n.SetType(kTypeRefString);
  EXPECT_EQ(n.AllocCopyN(u"x", 1), kValueNotSupported);
}

TEST(HostValueOwnedText, AnsiStringConvertsUtf16WithTheCodePage) {
  HostValue v;
  v.SetType(kTypeAnsiString);
  // With 1252 the accented letter becomes 0xE9 and the euro sign 0x80, one byte each.
  EXPECT_EQ(v.SetWide(u"\u00E9t\u20AC"), kValueOk);
  EXPECT_EQ(AnsiContent(v), "\xE9t\x80");
  EXPECT_EQ(v.SetWideN(u"abc", 2), kValueOk);
  EXPECT_EQ(AnsiContent(v), "ab");
  EXPECT_EQ(v.SetWideCp(1251, u"\u0410"), kValueOk);
  EXPECT_EQ(AnsiContent(v), "\xC0");
  // ANSI setters copy the bytes.
  EXPECT_EQ(v.SetAnsi("\xC0\xE9"), kValueOk);
  // The bytes come back as they went in, since text that is already ANSI needs no code page.
  EXPECT_EQ(AnsiContent(v), "\xC0\xE9");
  EXPECT_EQ(v.SetAnsiN("abcdef", 4), kValueOk);
  // Four bytes of text plus a one-byte terminator.
  EXPECT_EQ(ContentSize(v), 5u);
  EXPECT_EQ(TextSize(v), 4u);
  uint32_t chars = 0;
  EXPECT_EQ(v.GetCharCount(&chars), kValueOk);
  EXPECT_EQ(chars, 4u);
  // A failed conversion leaves a null text.
  EXPECT_EQ(v.SetWideCp(12345, u"x"), kRefStringConversionFailed);
  // The earlier "abcd" is not kept when the conversion fails, so callers can't count on the old
  // text after an error.
  EXPECT_EQ(HeldPointer(v), nullptr);
}

// The source may lie inside the text being replaced, so a setter has to make its new copy before
// it frees the old one. The second call starts one character into "same" and takes two, which
// gives "am".
TEST(HostValueOwnedText, SettersAcceptTheirOwnText) {
  HostValue v;
  v.SetType(kTypeWideString);
  v.SetWide(u"same");
  v.SetWide(static_cast<const char16_t*>(HeldPointer(v)));
  EXPECT_EQ(WideContent(v), u"same");
  v.SetWideN(static_cast<const char16_t*>(HeldPointer(v)) + 1, 2);
  EXPECT_EQ(WideContent(v), u"am");
}

// Two records must not share one owned text, as each frees its own. The pointers differ, and the
// copy is still readable after the source is cleared.
TEST(HostValueOwnedText, CopyToMakesAnOwnCopy) {
  HostValue source;
  source.SetType(kTypeWideString);
  source.SetWide(u"shared?");
  source.Converter()->type |= kTypeFlag100;
  HostValue target;
  EXPECT_EQ(source.CopyTo(target), kValueOk);
  EXPECT_EQ(target.TypeWord(), kTypeWideString | kTypeFlag100);
  EXPECT_EQ(WideContent(target), u"shared?");
  EXPECT_NE(HeldPointer(target), HeldPointer(source));
  source.Clear();
  EXPECT_EQ(WideContent(target), u"shared?");
}

// ---- Reference-counted strings -------------------------------------------------------

TEST(HostValueRefString, GetValueHandsOutAnAddedReference) {
  HostValue v;
  v.SetType(kTypeRefString);
  EXPECT_EQ(v.SetWide(u"hello"), kValueOk);
  EXPECT_EQ(LiveBuffers(), 1);
  void* out = nullptr;
  EXPECT_EQ(v.GetValue(&out), kValueOk);
  // GetValue has added a reference for the caller. Adopt takes it over without counting again, so
  // the count is 2 here, and the caller must release it or the buffer stays alive after the record
  // is gone.
  CRefString handed = CRefString::Adopt(out);
  EXPECT_EQ(handed.data, HeldPointer(v));
  EXPECT_EQ(RefCountOf(handed), 2u);
  handed.Release();
  EXPECT_EQ(test::HeaderOf(HeldPointer(v)).refCount, 1u);
  // The record held the last reference, so Destroy frees the buffer and puts the base class back.
  v.Destroy();
  EXPECT_EQ(LiveBuffers(), 0);
  EXPECT_EQ(v.TypeWord(), 0);
}

TEST(HostValueRefString, SettingFromAStringSharesIt) {
  CRefString s;
  ASSERT_EQ(s.Assign(u"text"), 0u);
  HostValue v;
  v.SetType(kTypeRefString);
  // SetValue takes the address of the string's data pointer, not the characters. The buffer is
  // shared and its count goes from 1 to 2; the copy below makes it 3 without copying any text.
  v.SetValue(&s.data);
  EXPECT_EQ(RefCountOf(s), 2u);
  EXPECT_EQ(WideContent(v), u"text");

  HostValue copy;
  EXPECT_EQ(v.CopyTo(copy), kValueOk);
  EXPECT_EQ(RefCountOf(s), 3u);
  // Changing the type releases the reference; so does the end of the record.
  copy.SetType(kTypeInt32);
  EXPECT_EQ(RefCountOf(s), 2u);
  v.SetType(kTypeWideString);
  EXPECT_EQ(RefCountOf(s), 1u);
}

// Each round adds two references, one by CopyTo and one by GetValue, and drops both: Release gives
// back the second, the end of copy the first. A count that wasn't changed atomically could lose
// updates over these 2000 rounds. The source is only read while the threads run.
TEST(HostValueRefString, CopiesOnSeveralThreadsShareOneCountThread) {
  HostValue source;
  source.SetType(kTypeRefString);
  source.SetWide(u"shared by threads");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&source] {
      for (int i = 0; i < 500; ++i) {
        HostValue copy;
        source.CopyTo(copy);
        void* out = nullptr;
        copy.GetValue(&out);
        CRefString::Adopt(out).Release();
      }
    });
  }
  // The threads must be finished before the count is read; until then copies may still hold
  // references.
  for (auto& t : threads) t.join();
  EXPECT_EQ(test::HeaderOf(HeldPointer(source)).refCount, 1u);
  EXPECT_EQ(LiveBuffers(), 1);
}

// Keeping the value bytes works for numbers, but here they are a pointer whose reference has just
// been released. The old class has to leave null behind, or the new one would take a freed buffer
// for its own text.
TEST(HostValueRefString, KeepingTheBytesOfAReleasedStringKeepsNoPointer) {
  HostValue v;
  v.SetType(kTypeRefString);
  v.SetWide(u"gone");
  v.SetType(kTypeRefAnsiString, 1);
  EXPECT_EQ(LiveBuffers(), 0);
  EXPECT_EQ(HeldPointer(v), nullptr);
  EXPECT_EQ(AnsiContent(v), "");
}

TEST(HostValueRefString, WideTextReadsAndConvertsWithTheCurrentCodePage) {
  HostValue v;
  v.SetType(kTypeRefString);
  const char16_t* text = nullptr;
  // A counted string that was never set reads as an empty text with a two-byte terminator, not as
  // null.
  EXPECT_EQ(v.GetWideText(&text), kValueOk);
  EXPECT_EQ(std::u16string(text), u"");
  EXPECT_EQ(ContentSize(v), 2u);

  test::StringService().SetCodePage(1251);
  // Unlike the owned wide string, this class follows the service's current code page: 0xC0 becomes
  // U+0410 under 1251. A code page given in the call takes precedence, as the next setter shows.
  EXPECT_EQ(v.SetAnsi("\xC0"), kValueOk);
  EXPECT_EQ(WideContent(v), u"\u0410");
  EXPECT_EQ(v.SetAnsiCp(1252, "\xE9\xE9"), kValueOk);
  EXPECT_EQ(WideContent(v), u"\u00E9\u00E9");
  EXPECT_EQ(ContentSize(v), 6u);
  EXPECT_EQ(TextSize(v), 4u);
  uint32_t chars = 0;
  EXPECT_EQ(v.GetCharCount(&chars), kValueOk);
  EXPECT_EQ(chars, 2u);
  // Four bytes are two characters, while the 3 passed to SetWideN below means three characters.
  EXPECT_EQ(v.SetFromBuffer(u"abcd", 4), kValueOk);  // bytes
  EXPECT_EQ(WideContent(v), u"ab");
  EXPECT_EQ(v.SetWideN(u"abcd", 3), kValueOk);  // characters
  EXPECT_EQ(WideContent(v), u"abc");
  char16_t copy[4];
  std::memset(copy, 0xFF, sizeof copy);
  EXPECT_EQ(v.CopyContent(copy), kValueOk);
  EXPECT_EQ(std::u16string(copy), u"abc");
}

TEST(HostValueRefString, AnsiBytesCountUnhalvedAndConvertUtf16) {
  HostValue v;
  v.SetType(kTypeRefAnsiString);
  // With an ANSI string bytes and characters are the same, so the count of 3 is used as it is, and
  // the content is three bytes plus the terminator.
  EXPECT_EQ(v.SetFromBuffer("abcd", 3), kValueOk);
  EXPECT_EQ(AnsiContent(v), "abc");
  EXPECT_EQ(ContentSize(v), 4u);
  const char* text = nullptr;
  EXPECT_EQ(v.GetAnsiText(&text), kValueOk);
  EXPECT_EQ(std::string(text), "abc");
  EXPECT_EQ(v.SetWide(u"\u00E9"), kValueOk);
  EXPECT_EQ(AnsiContent(v), "\xE9");
  // The count is in UTF-16 characters: only the first of the two letters is converted.
  EXPECT_EQ(v.SetWideNCp(1251, u"\u0410\u0411", 1), kValueOk);
  EXPECT_EQ(AnsiContent(v), "\xC0");
  void* out = nullptr;
  EXPECT_EQ(v.GetValue(&out), kValueOk);
  // GetValue added a reference here too, and this gives it back.
  CRefString::Adopt(out).Release();
}

// A buffer is measured by its stored length, not by a terminator: the zero bytes inside count, and
// content size and text size are equal. Texts go in without their terminator, three bytes for
// "xyz" and 2 * 2 = 4 for the wide "xy".
TEST(HostValueRefString, BufferContentIsTheStoredBytes) {
  HostValue v;
  v.SetType(kTypeRefBuffer);
  const unsigned char bytes[4] = {0, 1, 0, 2};
  EXPECT_EQ(v.SetFromBuffer(bytes, 4), kValueOk);
  EXPECT_EQ(ContentSize(v), 4u);
  EXPECT_EQ(TextSize(v), 4u);
  unsigned char copy[4] = {};
  EXPECT_EQ(v.CopyContent(copy), kValueOk);
  EXPECT_EQ(std::memcmp(copy, bytes, 4), 0);
  EXPECT_EQ(v.SetAnsi("xyz"), kValueOk);
  EXPECT_EQ(ContentSize(v), 3u);
  EXPECT_EQ(v.SetWide(u"xy"), kValueOk);
  EXPECT_EQ(ContentSize(v), 4u);
}

// ---- Characters and fixed texts -----------------------------------------------------------

TEST(HostValueText, AnsiCharConvertsTheFirstUtf16Character) {
  HostValue v;
  v.SetType(kTypeAnsiChar);
  EXPECT_EQ(v.SetWide(u"\u00E9x"), kValueOk);
  const char* text = nullptr;
  EXPECT_EQ(v.GetAnsiText(&text), kValueOk);
  // The text pointer leads into the record's own value bytes. That is why the checks below can go
  // on using it after each setter without asking for it again.
  EXPECT_EQ(text, reinterpret_cast<const char*>(v.Converter()->value));
  EXPECT_EQ(text[0], '\xE9');
  EXPECT_EQ(v.SetWideCp(1251, u"\u0410"), kValueOk);
  EXPECT_EQ(text[0], '\xC0');
  EXPECT_EQ(v.SetAnsi("xyz"), kValueOk);
  EXPECT_EQ(text[0], 'x');
  EXPECT_EQ(v.SetWideN(u"abc", 0), kValueOk);
  // A count of zero stores a zero character and doesn't keep the previous 'x'.
  EXPECT_EQ(text[0], 0);
  uint32_t chars = 0;
  EXPECT_EQ(v.GetCharCount(&chars), kValueOk);
  // The count is that of the class, which holds one character even when that character is zero.
  EXPECT_EQ(chars, 1u);
}

// The mirror image of the ANSI character: an ANSI source is converted, with 1252 or the code page
// given, and a UTF-16 source is taken as it is. Only the first character is used, and a zero count
// clears the old one.
TEST(HostValueText, WideCharConvertsTheFirstAnsiCharacter) {
  HostValue v;
  v.SetType(kTypeWideChar);
  EXPECT_EQ(v.SetAnsi("\xE9z"), kValueOk);
  const char16_t* text = nullptr;
  EXPECT_EQ(v.GetWideText(&text), kValueOk);
  EXPECT_EQ(text[0], u'\u00E9');
  EXPECT_EQ(v.SetAnsiCp(1251, "\xC0"), kValueOk);
  EXPECT_EQ(text[0], u'\u0410');
  EXPECT_EQ(v.SetWideN(u"qr", 2), kValueOk);
  EXPECT_EQ(text[0], u'q');
  EXPECT_EQ(v.SetWideN(u"qr", 0), kValueOk);
  EXPECT_EQ(text[0], 0);
  EXPECT_EQ(v.SetAnsiN("", 0), kValueOk);
  EXPECT_EQ(text[0], 0);
}

TEST(HostValueText, FixedTextsAreCutToTheirCharactersAndTerminated) {
  HostValue wide8;
  wide8.SetType(kTypeFixedWide8);
  EXPECT_EQ(wide8.SetWide(u"0123456789ABCDEF"), kValueOk);
  EXPECT_EQ(WideContent(wide8), u"01234567");
  uint32_t size = 0;
  EXPECT_EQ(wide8.GetSize(&size), kValueOk);
  // The value size covers the eight characters only. The content size of 18 adds the terminator,
  // so a text that fills all eight can still be read as a terminated string.
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(ContentSize(wide8), 18u);
  EXPECT_EQ(TextSize(wide8), 16u);
  EXPECT_EQ(wide8.SetWideN(u"abc", 2), kValueOk);
  EXPECT_EQ(WideContent(wide8), u"ab");
  EXPECT_EQ(wide8.SetAnsi("\xE9t\xE9 et encore"), kValueOk);
  // The cut comes at eight characters: the accented word, a space, "et", a space and one more
  // letter.
  EXPECT_EQ(WideContent(wide8), u"\u00E9t\u00E9 et e");
  EXPECT_EQ(wide8.SetAnsiCp(1251, "\xC0"), kValueOk);
  EXPECT_EQ(WideContent(wide8), u"\u0410");

  HostValue wide9;
  wide9.SetType(kTypeFixedWide9);
  const char16_t long9[] = u"20240131123456789";
  // For a fixed text SetValue takes the characters themselves, not the address of a pointer. Nine
  // of the seventeen are kept, which makes 9 * 2 + 2 = 20 bytes of content.
  wide9.SetValue(long9);
  EXPECT_EQ(WideContent(wide9), u"202401311");
  EXPECT_EQ(ContentSize(wide9), 20u);

  HostValue ansi8;
  ansi8.SetType(kTypeFixedAnsi8);
  EXPECT_EQ(ansi8.SetAnsi("ABCDEFGHIJ"), kValueOk);
  EXPECT_EQ(AnsiContent(ansi8), "ABCDEFGH");
  EXPECT_EQ(ContentSize(ansi8), 9u);
  EXPECT_EQ(ansi8.SetWide(u"\u00E9t\u00E9"), kValueOk);
  EXPECT_EQ(AnsiContent(ansi8), "\xE9t\xE9");

  HostValue ansi9;
  ansi9.SetType(kTypeFixedAnsi9);
  // The buffer and the counted setters are cut in the same way, so a count above nine is no error
  // and still answers kValueOk.
  EXPECT_EQ(ansi9.SetFromBuffer("123456789012", 12), kValueOk);
  EXPECT_EQ(AnsiContent(ansi9), "123456789");
  EXPECT_EQ(ansi9.SetWideN(u"12345678901", 11), kValueOk);
  EXPECT_EQ(AnsiContent(ansi9), "123456789");

  HostValue copy;
  EXPECT_EQ(ansi9.CopyTo(copy), kValueOk);
  EXPECT_EQ(copy.TypeWord(), kTypeFixedAnsi9);
  EXPECT_EQ(AnsiContent(copy), "123456789");
}

// ---- Views, objects and arrays ----------------------------------------------------------

TEST(HostValueReferences, ViewKeepsPointerAndLengthAndItsCopyToo) {
  const char bytes[] = "viewed bytes";
  HostValue v;
  v.SetType(kTypeBufferView);
  EXPECT_EQ(v.SetFromBuffer(bytes, 6), kValueOk);
  const void* p = nullptr;
  EXPECT_EQ(v.GetContentPointer(&p), kValueOk);
  EXPECT_EQ(p, bytes);
  EXPECT_EQ(ContentSize(v), 6u);
  // The view covers six bytes and no terminator, so it is the zeros already in the buffer that end
  // the copied text.
  char copy[8] = {};
  EXPECT_EQ(v.CopyContent(copy), kValueOk);
  EXPECT_EQ(std::string(copy), "viewed");

  HostValue other;
  EXPECT_EQ(v.CopyTo(other), kValueOk);
  EXPECT_EQ(other.GetContentPointer(&p), kValueOk);
  EXPECT_EQ(p, bytes);
  EXPECT_EQ(ContentSize(other), 6u);

  v.SetValue(bytes);
  EXPECT_EQ(v.GetContentPointer(&p), kValueOk);
  EXPECT_EQ(p, bytes);
  // SetValue gets a pointer without a length, so the view points at the bytes but has size zero.
  EXPECT_EQ(ContentSize(v), 0u);
}

// The count starts at 1 for the test's own hold on the object. Release only counts and deletes
// nothing, because the object lives on the stack, and a plain int is enough as one thread uses it.
struct CountedObject final : IHostValueObject {
  int refs = 1;
  uint32_t AddRef() override { return static_cast<uint32_t>(++refs); }
  uint32_t Release() override { return static_cast<uint32_t>(--refs); }
};

TEST(HostValueReferences, ObjectValuesHoldAReferenceAndReleaseItThroughTheSecondOperation) {
  CountedObject object;
  IHostValueObject* pointer = &object;
  for (uint32_t code : {kTypeObject, kTypeObject50, kTypeObject65}) {
    HostValue v;
    v.SetType(code);
    // SetValue takes the address of the interface pointer and adds a reference. In each round the
    // count goes 1, 2 with the value, 3 with the copy, then back to 2 and 1, so the next code
    // starts from the same point.
    v.SetValue(&pointer);
    EXPECT_EQ(object.refs, 2);
    HostValue copy;
    EXPECT_EQ(v.CopyTo(copy), kValueOk);
    EXPECT_EQ(object.refs, 3);
    EXPECT_EQ(copy.TypeWord(), code);
    v.SetValue(&pointer);  // the same object again: no change
    EXPECT_EQ(object.refs, 3);
    EXPECT_EQ(v.SetAnsi("text"), kValueNotSupported);
    // A refused setter must not give up the object already held, so the count stays at 3.
    EXPECT_EQ(v.SetFromBuffer(&pointer, 4), kValueNotSupported);
    EXPECT_EQ(object.refs, 3);
    copy.Destroy();
    EXPECT_EQ(object.refs, 2);
    // Installing another class releases what the old class held, just as Destroy does.
    v.SetType(kTypeInt32);
    EXPECT_EQ(object.refs, 1);
  }
}

TEST(HostValueReferences, ArrayHoldsCopiesAndDestroysEveryElement) {
  CRefString s;
  ASSERT_EQ(s.Assign(u"element"), 0u);
  HostValue element;
  element.SetType(kTypeRefString);
  element.SetValue(&s.data);
  EXPECT_EQ(RefCountOf(s), 2u);

  HostValue array;
  array.SetType(kTypeValueArray);
  // SetValue on an array takes a record and stores a copy of it as the only element. That copy
  // holds its own reference, so the count goes from 2 to 3.
  array.SetValue(element.Record());
  EXPECT_EQ(RefCountOf(s), 3u);
  EXPECT_EQ(ContentSize(array), sizeof(HostValueRecord));
  const void* p = nullptr;
  ASSERT_EQ(array.GetContentPointer(&p), kValueOk);
  // The content is handed out as const, but HostValue::From works on a record it may change, so
  // the cast is needed to look at the elements.
  auto* records = static_cast<HostValueRecord*>(const_cast<void*>(p));
  EXPECT_EQ(HostValue::From(&records[0])->TypeCode(), kTypeRefString);
  EXPECT_EQ(WideContent(*HostValue::From(&records[0])), u"element");

  HostValue copy;
  EXPECT_EQ(array.CopyTo(copy), kValueOk);
  EXPECT_EQ(RefCountOf(s), 4u);
  const void* q = nullptr;
  ASSERT_EQ(copy.GetContentPointer(&q), kValueOk);
  // The copied array has its own element storage, so destroying the first array leaves the copy's
  // element alive.
  EXPECT_NE(q, p);

  array.Destroy();
  EXPECT_EQ(RefCountOf(s), 3u);
  copy.SetType(kTypeInt8);
  // What remains are the string s itself and the element record; both arrays have given back their
  // references.
  EXPECT_EQ(RefCountOf(s), 2u);
  EXPECT_EQ(array.SetAnsi("x"), kValueOk);  // the base class now: nothing happens
}

TEST(HostValueReferences, AnElementCopiedOverItsOwnArrayStaysWhole) {
  HostValue text;
  text.SetType(kTypeWideString);
  text.SetWide(u"inner");
  HostValue array;
  array.SetType(kTypeValueArray);
  array.SetValue(text.Record());
  const void* p = nullptr;
  ASSERT_EQ(array.GetContentPointer(&p), kValueOk);
  auto* element = HostValue::From(static_cast<HostValueRecord*>(const_cast<void*>(p)));
  // The copy replaces the array that holds the element being copied.
  EXPECT_EQ(element->CopyTo(array), kValueOk);
  EXPECT_EQ(array.TypeWord(), kTypeWideString);
  EXPECT_EQ(WideContent(array), u"inner");

  // And the array set from one of its own elements.
  array.SetType(kTypeValueArray);
  array.SetValue(text.Record());
  ASSERT_EQ(array.GetContentPointer(&p), kValueOk);
  // The same order is needed in SetValue: the source record lies in the storage that is about to
  // be replaced.
  array.SetValue(p);
  ASSERT_EQ(array.GetContentPointer(&p), kValueOk);
  EXPECT_EQ(WideContent(*HostValue::From(static_cast<HostValueRecord*>(const_cast<void*>(p)))), u"inner");
}

// Each level copies the level below. The leaf's string has one reference of its own, a second in
// inner, a third in outer's copy of inner and a fourth in the copy of outer.
TEST(HostValueReferences, ArrayOfArraysCopiesDeeply) {
  HostValue leaf;
  leaf.SetType(kTypeRefString);
  leaf.SetWide(u"leaf");
  HostValue inner;
  inner.SetType(kTypeValueArray);
  inner.SetValue(leaf.Record());
  HostValue outer;
  outer.SetType(kTypeValueArray);
  outer.SetValue(inner.Record());
  EXPECT_EQ(test::HeaderOf(HeldPointer(leaf)).refCount, 3u);
  HostValue copy;
  outer.CopyTo(copy);
  EXPECT_EQ(test::HeaderOf(HeldPointer(leaf)).refCount, 4u);
  outer.Clear();
  inner.Clear();
  copy.Clear();
  // Clearing an outer array must also clear the arrays inside it. Were only the top level
  // released, the count would stay above 1.
  EXPECT_EQ(test::HeaderOf(HeldPointer(leaf)).refCount, 1u);
}

}  // namespace
}  // namespace vl
