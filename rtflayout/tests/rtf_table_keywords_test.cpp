/*
 * Checks the table of RTF table control words and the functions that read it. A record's id is its
 * place counted from 1, and LookupTableKeyword turns a word into that id and a scope. The border
 * style and pattern functions take the id, so the tests chain a lookup into them. Id 0 is the
 * answer for an unknown word, and the border style function must give 0 for it too.
 */
#include "rtflayout/rtf_table_keywords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace vl {
namespace {

TEST(TableKeywords, TwoHundredDistinctRecordsNumberedByPlace) {
  std::set<std::string> names;
  for (size_t i = 0; i < RtfTableKeywords.size(); ++i) {
    const RtfTableKeyword& record = RtfTableKeywords[i];
    // The name must end inside its fixed-size field before it is printed or stored as a C string
    // below; strnlen stops at the field's end where strlen would run on.
    ASSERT_LT(strnlen(record.name, sizeof record.name), sizeof record.name) << i;
    EXPECT_EQ(record.id, static_cast<int32_t>(i) + 1) << record.name;
    EXPECT_EQ(record.reserved, 0) << record.name;
    names.insert(record.name);
  }
  EXPECT_EQ(names.size(), 200u);
}

TEST(TableKeywords, ScopesFollowTheNames) {
  int counts[4] = {};
  for (const RtfTableKeyword& record : RtfTableKeywords) {
    // The range is asserted first because the scope then indexes counts.
    ASSERT_GE(record.scope, 0);
    ASSERT_LE(record.scope, 3);
    ++counts[record.scope];
  }
  // 103 + 63 + 32 + 2 is 200, so every record falls in one of the four scopes.
  EXPECT_EQ(counts[kTableScopeRow], 103);
  EXPECT_EQ(counts[kTableScopeCell], 63);
  EXPECT_EQ(counts[kTableScopeBorder], 32);
  EXPECT_EQ(counts[kTableScopeInTable], 2);
}

TEST(TableKeywords, LookupGivesIdAndScope) {
  struct Case {
    const char* name;
    int32_t id;
    int32_t scope;
  };
  const Case cases[] = {
      {"intbl", 1, 3},     {"trowd", 2, 0},    {"cellx", 13, 1},   {"cell", 14, 3},
      {"trbrdrt", 118, 0}, {"brdrnil", 124, 2}, {"brdrs", 170, 2}, {"brsp", 200, 2},
      {"tcelld", 7, 1},    {"rawclbghoriz", 135, 1},
      // not table words: the lookup is case-sensitive and exact
      {"Intbl", 0, 0},     {"pard", 0, 0},     {"intb", 0, 0},     {"intbll", 0, 0},
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    const RtfTableKeywordHit hit = LookupTableKeyword(c.name);
    EXPECT_EQ(hit.id, c.id) << c.name;
    // Id 0 means not found; the scope of a miss is left unchecked.
    if (c.id != 0) {
      EXPECT_EQ(hit.scope, c.scope) << c.name;
    }
  }
  EXPECT_EQ(LookupTableKeyword("clFitText").scope, kTableScopeCell);
  EXPECT_EQ(LookupTableKeyword(nullptr).id, 0);
}

TEST(TableKeywords, BorderStyleWords) {
  struct Case {
    const char* name;
    int32_t style;
  };
  const Case cases[] = {
      {"brdrs", 1},      {"brdrtriple", 1}, {"brdrwavy", 1},  {"brdroutset", 1},   {"brdrtnthsg", 1},
      {"brdrhair", 1},   {"brdrdash", 2},   {"brdrdashsm", 2}, {"brdrdot", 3},     {"brdrdashd", 4},
      {"brdrdashdd", 4}, {"brdrtbl", 0},    {"brdrw", 0},     {"brdrnil", 0},      {"trowd", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TableBorderStyleOf(LookupTableKeyword(c.name).id), c.style) << c.name;
  EXPECT_EQ(TableBorderStyleOf(0), 0);
  // 201 is one past the last id, 200.
  EXPECT_EQ(TableBorderStyleOf(201), 0);
  EXPECT_EQ(TableBorderStyleOf(-1), 0);
}

TEST(TableKeywords, PatternWords) {
  struct Case {
    const char* name;
    int32_t code;
  };
  const Case cases[] = {
      {"trbghoriz", 2},  {"trbgdkhor", 2},   {"trbgvert", 3},   {"clbgdkvert", 3}, {"clbgcross", 4},
      {"clbgdcross", 5}, {"trbgdkdcross", 5}, {"trbgbdiag", 6}, {"clbgdkbdiag", 6}, {"trbgfdiag", 7},
      {"clbgdkfdiag", 7}, {"rawclbghoriz", 0}, {"clcbpat", 0},  {"trpat", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TablePatternCodeOf(LookupTableKeyword(c.name).id), c.code) << c.name;
}

}  // namespace
}  // namespace vl
