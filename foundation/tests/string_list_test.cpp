/*
 * Drives a CStringList through each operation and compares its contents, copied out by Texts, with
 * a literal vector. Plain tests cover adding, inserting, replacing, removing and sorting, while
 * Find, Join and Split run from tables with one row per case. The Find fixture fills its list in
 * SetUp, so the indices in its table refer to that order.
 */
#include "foundation/string_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vl {
namespace {

// Reads through TextAt because it gives an empty string, not null, for an entry added as null; a
// std::u16string cannot be built from a null pointer.
std::vector<std::u16string> Texts(const CStringList& list) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < list.Count(); ++i) out.emplace_back(list.TextAt(i));
  return out;
}

using Strings = std::vector<std::u16string>;

TEST(StringList, ElementsArePointerSizedHoldersOwnedByTheList) {
  CStringList list;
  EXPECT_EQ(list.ElementSize(), sizeof(void*));
  EXPECT_EQ(list.GrowBy(), 1);
  EXPECT_EQ(list.SecondGrowth(), 30);
  char16_t text[] = u"abc";
  ASSERT_TRUE(list.Add(text));
  text[0] = u'x';  // the list keeps its own copy
  ASSERT_TRUE(list.Add(nullptr));
  EXPECT_EQ(Texts(list), (Strings{u"abc", u""}));
  // Outside the list GetAt gives null while TextAt gives an empty string.
  EXPECT_EQ(list.GetAt(2), nullptr);
  // Seen as bytes, an empty UTF-16 text starts with a zero byte, so it compares equal to "".
  EXPECT_STREQ(reinterpret_cast<const char*>(list.TextAt(-1)), "");
}

TEST(StringList, InsertAcceptsZeroToCount) {
  CStringList list;
  ASSERT_TRUE(list.Insert(u"b", 0));
  ASSERT_TRUE(list.Insert(u"a", 0));
  // The list holds a, b here, so index 2 is the end; the next insert at 2 pushes d on to index 3.
  ASSERT_TRUE(list.Insert(u"d", 2));  // count: appends
  ASSERT_TRUE(list.Insert(u"c", 2));
  EXPECT_FALSE(list.Insert(u"z", 5));
  EXPECT_FALSE(list.Insert(u"z", -1));
  EXPECT_EQ(Texts(list), (Strings{u"a", u"b", u"c", u"d"}));
}

TEST(StringList, SetAtAndRemoveAtInsideTheListOnly) {
  CStringList list;
  list.Add(u"a");
  list.Add(u"b");
  list.Add(u"c");
  EXPECT_TRUE(list.SetAt(u"B", 1));
  // Index 3 equals the count: Insert would take it, SetAt refuses it.
  EXPECT_FALSE(list.SetAt(u"x", 3));
  EXPECT_TRUE(list.RemoveAt(0));
  // Two strings are left after the removal above, so index 2 is now outside.
  EXPECT_FALSE(list.RemoveAt(2));
  EXPECT_FALSE(list.RemoveAt(-1));
  EXPECT_EQ(Texts(list), (Strings{u"B", u"c"}));
  list.RemoveAll();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_GT(list.Capacity(), 0);  // the block stays
}

TEST(StringList, AddAllAddRepeatedAddAtMostAndAddTake) {
  CStringList a, b;
  a.Add(u"x");
  a.Add(u"y");
  ASSERT_TRUE(b.AddAll(a));
  // The number of strings to copy has to be fixed at the start, or the loop would chase its own
  // additions.
  ASSERT_TRUE(b.AddAll(b));  // a list added to itself doubles once
  ASSERT_TRUE(b.AddRepeated(u"r", 2));
  ASSERT_TRUE(b.AddAtMost(u"hello", 3));
  // The limit of 5 is longer than the text, so the copy ends at the terminator.
  ASSERT_TRUE(b.AddAtMost(u"hi", 5));
  CPlainString taken(u"taken");
  ASSERT_TRUE(b.AddTake(taken));
  EXPECT_EQ(taken.Get(), nullptr);
  EXPECT_EQ(Texts(b), (Strings{u"x", u"y", u"x", u"y", u"r", u"r", u"hel", u"hi", u"taken"}));
}

struct FindCase {
  const char16_t* text;
  int32_t start;
  bool exact;
  int32_t expected;
};

class StringListFind : public testing::TestWithParam<FindCase> {
 protected:
  void SetUp() override {
    for (const char16_t* s : {u"Alpha", u"", u"beta", u"ALPHA", u"\u00E9t\u00E9"}) list.Add(s);
  }
  CStringList list;
};

TEST_P(StringListFind, FindsTheFirstMatchAtOrAfterStart) {
  const FindCase& c = GetParam();
  EXPECT_EQ(list.Find(c.text, c.start, c.exact), c.expected);
}

// Index 1 holds the empty string, which a null text also finds. Start 1 skips Alpha and reaches
// ALPHA at 3. A start of 5, the count, or beyond finds nothing, and a negative start searches from
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListFind,
    testing::Values(FindCase{u"Alpha", 0, true, 0}, FindCase{u"ALPHA", 0, true, 3},
                    FindCase{u"alpha", 0, true, -1}, FindCase{u"alpha", 0, false, 0},
                    FindCase{u"alpha", 1, false, 3}, FindCase{u"BETA", 0, false, 2},
                    FindCase{u"ETE", 0, false, 4},  // the host's comparison also ignores accents
                    FindCase{u"", 0, false, 1}, FindCase{nullptr, 0, true, 1},
                    FindCase{u"beta", 5, true, -1}, FindCase{u"beta", 6, false, -1},
                    FindCase{u"beta", -4, true, 2}));

TEST(StringList, SortsByCodeUnitsCaseOrDescending) {
  CStringList list;
  for (const char16_t* s : {u"b", u"C", u"a", u"", u"B"}) list.Add(s);
  list.Sort();
  // Code unit order puts capitals first: B is 0x42, C 0x43, a 0x61, b 0x62.
  EXPECT_EQ(Texts(list), (Strings{u"", u"B", u"C", u"a", u"b"}));
  list.SortDescending();
  EXPECT_EQ(Texts(list), (Strings{u"b", u"a", u"C", u"B", u""}));
  list.SortNoCase();
  // Indices 2 and 3 hold b and B, which are equal without case, so their order is left open.
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list.TextAt(0), std::u16string(u""));
  EXPECT_EQ(std::u16string(list.TextAt(1)), u"a");
  EXPECT_EQ(std::u16string(list.TextAt(4)), u"C");
}

struct JoinCase {
  Strings items;
  const char16_t* separator;
  std::u16string expected;
};

class StringListJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(StringListJoin, PutsTheSeparatorBetweenTwoStrings) {
  const JoinCase& c = GetParam();
  CStringList list;
  for (const auto& s : c.items) list.Add(s.c_str());
  // The old text shows that a join replaces it, except when the list is empty.
  CPlainString out(u"previous");
  ASSERT_TRUE(list.Join(out, c.separator));
  EXPECT_EQ(std::u16string(out.CStr()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StringListJoin,
    testing::Values(JoinCase{{u"one"}, u", ", u"one"}, JoinCase{{u"a", u"b", u"c"}, u";", u"a;b;c"},
                    JoinCase{{u"a", u"", u"c"}, u"--", u"a----c"},
                    JoinCase{{u"a", u"b"}, nullptr, u"ab"}, JoinCase{{u"a", u"b"}, u"", u"ab"},
                    JoinCase{{}, u";", u"previous"}));  // an empty list leaves out as it was

struct SplitCase {
  const char16_t* text;
  const char16_t* separator;
  Strings expected;
};

class StringListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(StringListSplit, CutsTheTextIntoFields) {
  const SplitCase& c = GetParam();
  CStringList list;
  // This entry must be gone afterwards, even when the text is null or empty and yields no field.
  list.Add(u"old");
  ASSERT_TRUE(list.Split(c.text, c.separator));
  EXPECT_EQ(Texts(list), c.expected);
}

// Empty fields are kept, also at both ends: ";a;" gives three. The separator counts as a whole, so
// ", " cuts "x, y, z" without leaving blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringListSplit,
    testing::Values(SplitCase{u"a;;b", u";", {u"a", u"", u"b"}}, SplitCase{u"", u";", {}},
                    SplitCase{nullptr, u";", {}}, SplitCase{u"one", u";", {u"one"}},
                    SplitCase{u"x, y, z", u", ", {u"x", u"y", u"z"}},
                    SplitCase{u";a;", u";", {u"", u"a", u""}}));

}  // namespace
}  // namespace vl
