/*
 * Exercises CPlainString, a holder that owns one UTF-16 buffer or none. The tests write text into
 * a holder, then compare it through Text and look at the raw pointer with Get to see whether the
 * buffer was kept, replaced or dropped. Many run tables of edge cases: starts and counts outside
 * the text, empty and null arguments. Others pass the holder's own buffer back in as the source,
 * which demands that the old text is read before it is changed or released.
 */
#include "foundation/plain_string.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vl {
namespace {

// Get can answer null, and a std::u16string must not be built from null, so the tests read text
// through CStr.
std::u16string Text(const CPlainString& s) { return s.CStr(); }

TEST(PlainStringTest, SetCopiesAndFrees) {
  CPlainString s;
  EXPECT_EQ(s.Get(), nullptr);
  EXPECT_TRUE(s.IsEmpty());
  s.Set(u"hello");
  EXPECT_EQ(Text(s), u"hello");
  EXPECT_EQ(s.Length(), 5);
  // An empty source drops the buffer and leaves null, while SetN with a count of 0 leaves an
  // allocated empty string.
  s.Set(u"");
  EXPECT_EQ(s.Get(), nullptr);
  s.Set(u"abc");
  s.Set(nullptr);
  EXPECT_EQ(s.Get(), nullptr);
}

TEST(PlainStringTest, SetWithItsOwnBufferKeepsTheText) {
  CPlainString s(u"same");
  const char16_t* before = s.Get();
  // Releasing the old buffer before looking at the source would lose the text here, since both are
  // the same memory.
  s.Set(s.Get());
  EXPECT_EQ(s.Get(), before);
  EXPECT_EQ(Text(s), u"same");
  // A source inside the buffer is copied before the buffer changes.
  s.Set(u"abcdef");
  s.Set(s.Get() + 2);
  EXPECT_EQ(Text(s), u"cdef");
}

TEST(PlainStringTest, SetWithTheSameLengthReusesTheBuffer) {
  CPlainString s(u"abc");
  const char16_t* before = s.Get();
  s.Set(u"xyz");
  EXPECT_EQ(s.Get(), before);
  EXPECT_EQ(Text(s), u"xyz");
}

TEST(PlainStringTest, SetNSetAtMostSetCharSetDup) {
  CPlainString s;
  // The count decides, so the zero in the middle is data and the terminator goes to index 3. The
  // comparison gives the length 3 because a plain read would stop after the a.
  s.SetN(u"a\0b", 3);
  ASSERT_NE(s.Get(), nullptr);
  EXPECT_EQ(std::u16string(s.Get(), 3), std::u16string(u"a\0b", 3));
  EXPECT_EQ(s.Get()[3], 0);
  s.SetN(u"xyz", 0);
  ASSERT_NE(s.Get(), nullptr);  // an allocated empty string
  EXPECT_EQ(s.Get()[0], 0);
  // A null source wins over the count and drops the buffer.
  s.SetN(nullptr, 4);
  EXPECT_EQ(s.Get(), nullptr);

  // The shorter of text and limit wins: 3 of abcdef gives abc, and a limit of 10 on ab gives ab.
  s.SetAtMost(u"abcdef", 3);
  EXPECT_EQ(Text(s), u"abc");
  s.SetAtMost(u"ab", 10);
  EXPECT_EQ(Text(s), u"ab");

  s.SetChar(u'q');
  EXPECT_EQ(Text(s), u"q");
  // The character 0 gives a null holder, not a text of one character.
  s.SetChar(0);
  EXPECT_EQ(s.Get(), nullptr);

  EXPECT_EQ(s.SetDup(u"dup"), 1);
  EXPECT_EQ(Text(s), u"dup");
}

TEST(PlainStringTest, ReserveKeepsTheTextAndEndsInATerminator) {
  CPlainString s(u"abc");
  char16_t* p = s.Reserve(10);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Text(s), u"abc");
  // The count excludes the terminator: after Reserve(10) index 10 can be read and holds 0.
  EXPECT_EQ(p[10], 0);
  // A count below the length cuts the text, so a smaller Reserve is not a request without effect.
  p = s.Reserve(2);
  EXPECT_EQ(Text(s), u"ab");
}

TEST(PlainStringTest, Append) {
  CPlainString s;
  // Null and empty pieces add nothing, and the returned reference carries the chain on.
  s.AppendZ(u"ab").AppendZ(u"cd").AppendZ(nullptr).AppendZ(u"");
  EXPECT_EQ(Text(s), u"abcd");
  s.AppendChar(u'e');
  EXPECT_EQ(Text(s), u"abcde");
  // A last character 0 is not counted.
  s.AppendN(u"xy\0", 3);
  EXPECT_EQ(s.Length(), 7);
  EXPECT_EQ(Text(s), u"abcdexy");
  // Counts of zero or less add nothing, even with a valid source.
  s.AppendN(u"zzz", 0);
  s.AppendN(u"zzz", -2);
  EXPECT_EQ(Text(s), u"abcdexy");

  CPlainString c;
  c.AppendChar(u'x');
  EXPECT_EQ(Text(c), u"x");
}

TEST(PlainStringTest, AppendOfItsOwnTextSurvivesTheReallocation) {
  CPlainString s(u"abc");
  // The source is the buffer that the append may reallocate. Each round doubles the text, so 3
  // characters become 3 * 256 = 768 after eight rounds.
  for (int i = 0; i < 8; ++i) s.AppendZ(s.Get());
  EXPECT_EQ(s.Length(), 3 * 256);
  s.Set(u"0123456789");
  // The source starts at offset 7 of the same buffer, so 789 is added once more.
  s.AppendN(s.Get() + 7, 3);
  EXPECT_EQ(Text(s), u"0123456789789");
}

TEST(PlainStringTest, CopyMoveAndDestroy) {
  CPlainString a(u"text");
  CPlainString b(a);
  // A copy has a buffer of its own; two holders sharing one would both free it.
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(Text(b), u"text");
  CPlainString c(std::move(a));
  EXPECT_EQ(a.Get(), nullptr);
  EXPECT_EQ(Text(c), u"text");
  b = c;
  EXPECT_EQ(Text(b), u"text");
  b = CPlainString();
  EXPECT_EQ(b.Get(), nullptr);
  // Moving a holder onto itself must keep the text; emptying the target first would lose it.
  c = std::move(c);
  EXPECT_EQ(Text(c), u"text");
  // Detach gives the buffer away without freeing it, and Attach makes b its owner, so exactly one
  // holder frees it.
  char16_t* raw = c.Detach();
  EXPECT_EQ(c.Get(), nullptr);
  b.Attach(raw);
  EXPECT_EQ(Text(b), u"text");
}

// No-break, ideographic and em spaces go as well as tabs and line ends, but blanks between words
// stay.
TEST(PlainStringTest, TrimRemovesWindowsWhiteSpace) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"  abc \t\r\n", u"abc"},
      {u"\u00A0x\u00A0", u"x"},
      {u"\u3000a b\u2003", u"a b"},
      {u" \t ", u""},
      {u"none", u"none"},
  };
  for (const Case& c : cases) {
    CPlainString s(c.in);
    s.Trim();
    EXPECT_EQ(Text(s), c.out);
  }
}

// A start outside the text gives an empty piece and is not moved to the nearest end: Mid(-1, 2) is
// empty, not a. Counts that are too large are cut. A negative count means up to the end for Mid,
// but nothing for Right and Substring.
TEST(PlainStringTest, PiecesOfTheText) {
  const CPlainString s(u"abcde");
  struct Case {
    CPlainString got;
    const char16_t* want;
  } cases[] = {
      {s.SubstringFrom(2), u"cde"}, {s.SubstringFrom(5), u""},  {s.SubstringFrom(6), u""},
      {s.SubstringFrom(-1), u""},   {s.Right(2), u"de"},        {s.Right(10), u"abcde"},
      {s.Right(0), u""},            {s.Right(-3), u""},         {s.Mid(1, 10), u"bcde"},
      {s.Mid(1, 2), u"bc"},         {s.Mid(-1, 2), u""},        {s.Mid(5, 1), u""},
      {s.Mid(6, 1), u""},           {s.Mid(2, -1), u"cde"},     {s.Mid(0, 0), u""},
      {s.Substring(2), u"ab"},      {s.Substring(9), u"abcde"}, {s.Substring(-1), u""},
      {CPlainString().Mid(0, 3), u""},
  };
  // Several rows expect the same text, so the index is printed to tell them apart.
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    EXPECT_EQ(Text(cases[i].got), cases[i].want) << "case " << i;
}

TEST(PlainStringTest, FindNoCase) {
  const CPlainString s(u"Hello World, hello");
  EXPECT_EQ(s.FindNoCase(u"WORLD"), 6);
  EXPECT_EQ(s.FindNoCase(u"hello"), 0);
  // The start skips the match at 0. The answer 13 counts from the beginning of the text, not from
  // the start.
  EXPECT_EQ(s.FindNoCase(u"hello", 1), 13);
  EXPECT_EQ(s.FindNoCase(u"hello", 14), -1);
  EXPECT_EQ(s.FindNoCase(u"xyz"), -1);
  EXPECT_EQ(s.FindNoCase(u"hello", -5), -1);     // start before the text
  EXPECT_EQ(s.FindNoCase(u"hello", 1000), -1);   // start behind the text
  EXPECT_EQ(s.FindNoCase(u"Hello World, hello!"), -1);
  EXPECT_EQ(CPlainString().FindNoCase(u"a"), -1);
  // Letters outside ASCII are matched without case too.
  EXPECT_EQ(CPlainString(u"\u00E9T\u00C9").FindNoCase(u"\u00C9t\u00E9"), 0);
}

// Matches do not overlap, and inserted text is not searched again: replacing a by [a] ends after
// one round. Matches in front of the start stay, so abcabc from 1 becomes abcX.
TEST(PlainStringTest, ReplaceAll) {
  struct Case {
    const char16_t* text;
    const char16_t* find;
    const char16_t* replacement;
    bool ignoreCase;
    int32_t start;
    const char16_t* want;
  } cases[] = {
      {u"xABCyabc", u"ABC", u"-", true, 0, u"x-y-"},
      {u"xABCyabc", u"ABC", u"-", false, 0, u"x-yabc"},
      {u"aaaa", u"aa", u"b", false, 0, u"bb"},
      {u"abab", u"ab", u"", false, 0, u""},
      {u"abab", u"ab", nullptr, false, 0, u""},
      {u"abcabc", u"abc", u"X", false, 1, u"abcX"},
      {u"abcabc", u"abc", u"X", false, 6, u"abcabc"},
      {u"abcabc", u"abc", u"X", false, 7, u"abcabc"},
      {u"abcabc", u"abc", u"X", false, -1, u"abcabc"},
      {u"abc", u"", u"X", false, 0, u"abc"},
      {u"abc", u"zz", u"X", true, 0, u"abc"},
      {u"AaAa", u"a", u"[a]", true, 0, u"[a][a][a][a]"},
      {u"\u00C9t\u00E9", u"\u00E9", u"e", true, 0, u"ete"},
  };
  for (const Case& c : cases) {
    CPlainString s(c.text);
    s.ReplaceAll(c.find, c.replacement, c.ignoreCase, c.start);
    EXPECT_EQ(Text(s), c.want);
  }
}

TEST(PlainStringTest, ReplaceAllGrowingPastAThousandCharacters) {
  CPlainString s;
  for (int i = 0; i < 600; ++i) s.AppendChar(u'a');
  s.ReplaceAll(u"a", u"bb", false, 0);
  ASSERT_EQ(s.Length(), 1200);
  EXPECT_EQ(std::u16string(s.Get()), std::u16string(1200, u'b'));

  CPlainString t;
  for (int i = 0; i < 600; ++i) t.AppendChar(i % 2 ? u'A' : u'a');
  // Both cases must match in each of the 600 places, which gives 600 * 3 = 1800 characters.
  t.ReplaceAll(u"A", u"xyz", true, 0);
  EXPECT_EQ(t.Length(), 1800);
  EXPECT_EQ(t.CountOccurrences(u"xyz"), 600);
}

TEST(PlainStringTest, ReplaceAllIgnoringCaseCountsAndBuildsTheSameMatches) {
  // Characters whose upper case is another letter's (long s, dotless i,
  // final sigma), or that have no single-character upper case (sharp s):
  // the pass that sizes the result and the pass that builds it see exactly
  // the same matches, so a longer replacement never writes past the result.
  struct Case {
    const char16_t* text;
    const char16_t* find;
    const char16_t* want;
  } cases[] = {
      {u"\u017Fs\u00DFS", u"s", u"<r><r>\u00DF<r>"},
      {u"\u0131I\u0130i", u"i", u"<r><r>\u0130<r>"},
      {u"\u03C2\u03C3\u03A3", u"\u03C3", u"<r><r><r>"},
      {u"\u00DF\u1E9E", u"\u00DF", u"<r>\u1E9E"},
  };
  for (const Case& c : cases) {
    CPlainString s(c.text);
    s.ReplaceAll(c.find, u"<r>", true, 0);
    EXPECT_EQ(Text(s), c.want);
  }
}

// A count past the end is cut and a negative one inserts without removing. A start equal to the
// length appends, but a null or empty text stays empty.
TEST(PlainStringTest, ReplaceRange) {
  struct Case {
    const char16_t* text;
    int32_t start;
    int32_t count;
    const char16_t* insert;
    const char16_t* want;
  } cases[] = {
      {u"abcde", 1, 2, u"XY", u"aXYde"},  {u"abcde", 2, 0, u"--", u"ab--cde"},
      {u"abcde", 5, 0, u"!", u"abcde!"},  {u"abcde", 3, 100, u"Z", u"abcZ"},
      {u"abcde", 0, 5, nullptr, u""},    {u"abcde", -1, 2, u"X", u"abcde"},
      {u"abcde", 6, 1, u"X", u"abcde"},  {u"abcde", 1, -4, u"X", u"aXbcde"},
      {u"", 0, 0, u"X", u""},
  };
  for (const Case& c : cases) {
    CPlainString s(c.text);
    s.ReplaceRange(c.start, c.count, c.insert);
    EXPECT_EQ(Text(s), c.want);
  }
  CPlainString self(u"abc");
  // The inserted text is the buffer being rebuilt: a, then abc, then c gives aabcc.
  self.ReplaceRange(1, 1, self.Get());
  EXPECT_EQ(Text(self), u"aabcc");
}

TEST(PlainStringTest, Fields) {
  const CPlainString s(u"a;b;c");
  struct Case {
    int32_t k;
    int32_t answer;
    const char16_t* want;
  } cases[] = {{0, 1, u"a"}, {1, 1, u"b"}, {2, 1, u"c"}, {3, 0, u"old"}, {-1, 0, u"old"}};
  // When there is no such field the answer is 0 and out keeps its old text.
  for (const Case& c : cases) {
    CPlainString out(u"old");
    EXPECT_EQ(s.Field(c.k, u";", out), c.answer) << c.k;
    EXPECT_EQ(Text(out), c.want) << c.k;
  }
  CPlainString out;
  EXPECT_EQ(CPlainString(u"whole").Field(0, u";", out), 1);
  EXPECT_EQ(Text(out), u"whole");
  EXPECT_EQ(CPlainString(u"a::b::").Field(1, u"::", out), 1);
  EXPECT_EQ(Text(out), u"b");
  // A separator at the end opens one more field, which is empty but found.
  EXPECT_EQ(CPlainString(u"a::b::").Field(2, u"::", out), 1);
  EXPECT_EQ(Text(out), u"");
  EXPECT_EQ(CPlainString().Field(0, u";", out), 0);

  const char16_t* start = nullptr;
  int32_t length = -1;
  // The answer points into the text of s and no copy is made. The field is followed by a
  // separator, not a terminator, so it must be read with its length.
  ASSERT_EQ(s.LocateField(1, u";", &start, &length), 1);
  EXPECT_EQ(start, s.Get() + 2);
  EXPECT_EQ(length, 1);
}

TEST(PlainStringTest, FieldIntoItsOwnHolder) {
  CPlainString s(u"one,two,three");
  // The field lies in the buffer that the result replaces, so it has to be copied out first.
  EXPECT_EQ(s.Field(1, u",", s), 1);
  EXPECT_EQ(Text(s), u"two");
}

// Counting goes on behind each match: aaa holds aa once, not twice. An empty pattern counts as 0.
TEST(PlainStringTest, CountOccurrences) {
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    int32_t want;
  } cases[] = {{u"aaaa", u"aa", 2}, {u"aaa", u"aa", 1}, {u"abcabc", u"c", 2},
               {u"abc", u"x", 0},   {u"", u"a", 0},     {u"abc", u"", 0}};
  for (const Case& c : cases) EXPECT_EQ(CPlainString(c.text).CountOccurrences(c.pattern), c.want);
}

TEST(PlainStringTest, Tokenize) {
  const CPlainString s(u"  one, two,,three ");
  struct Case {
    int32_t k;
    int32_t answer;
    const char16_t* want;
  } cases[] = {{0, 1, u"one"}, {1, 1, u"two"}, {2, 1, u"three"}, {3, 0, u"old"}, {-1, 1, u""}};
  // A run of separator characters separates once, so two,,three has no empty token between. Index
  // -1 answers 1 with empty text, whereas an index past the last token answers 0 and keeps out.
  for (const Case& c : cases) {
    CPlainString out(u"old");
    EXPECT_EQ(s.Tokenize(u" ,", c.k, out), c.answer) << c.k;
    EXPECT_EQ(Text(out), c.want) << c.k;
  }
  EXPECT_EQ(Text(s), u"  one, two,,three ");  // the text itself is untouched
  CPlainString out;
  EXPECT_EQ(CPlainString(u" , ").Tokenize(u" ,", 0, out), 0);
}

TEST(PlainStringTest, FormatReplacesTheText) {
  CPlainString s(u"old");
  ASSERT_TRUE(s.Format(u"%s-%d", u"new", 7));
  EXPECT_EQ(Text(s), u"new-7");
  // The text may be an argument of its own formatting.
  ASSERT_TRUE(s.Format(u"[%s]", s.Get()));
  // The argument was the holder's old text, so the new text has to be built before that buffer
  // goes.
  EXPECT_EQ(Text(s), u"[new-7]");
}

}  // namespace
}  // namespace vl
