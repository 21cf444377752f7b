/*
 * Runs one table of UTF-16 paths through IsRelativePath, which answers 1 for relative and 0 for
 * rooted or device paths.
 */
#include "foundation/paths.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

// Null and empty text count as relative. A lone colon does not, yet 1:x does.
TEST(PathsTest, IsRelativePath) {
  struct Case {
    const char16_t* path;
    int32_t relative;
  } cases[] = {
      {u"", 1},          {nullptr, 1},         {u"/a", 0},        {u"\\a", 0},
      {u"\\\\server\\share", 0},                {u"C:x", 0},       {u"c:\\dir", 0},
      {u"COM1:", 0},     {u"LPT1:", 0},        {u"dir/f.txt", 1}, {u"f.txt", 1},
      {u"..\\up", 1},    {u"1:x", 1},          {u"a", 1},         {u":", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsRelativePath(c.path), c.relative)
        << (c.path ? std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path))
                   : std::string("(null)"));
  }
}

}  // namespace
}  // namespace vl
