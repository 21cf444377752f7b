// Appending to a host string in place: text made of many pieces comes out
// whole however often the buffer grows, an empty text leaves the string
// null, and a failed growth throws with nothing leaked.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "foundation/ref_string_appender.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using test::Allocator;
using test::LiveBuffers;

TEST(RefStringAppender, ManyPiecesComeOutWholeThroughEveryGrowth) {
  for (size_t reserve : {size_t{0}, size_t{1}, size_t{7}, size_t{100000}}) {
    SCOPED_TRACE(reserve);
    CRefString out;
    ASSERT_EQ(out.Assign(u"old"), 0u);
    std::u16string expected;
    {
      CRefStringAppender append(out, reserve);
      for (int i = 0; i < 5000; ++i) {
        const std::u16string piece = u"piece " + std::u16string(static_cast<size_t>(i % 9), u'é');
        append.append(piece.data(), piece.size());
        append.push_back(u'\n');
        const std::string ascii = "&#" + std::to_string(i) + ";";
        append.append(ascii.begin(), ascii.end());
        // Written in place: room for more than is then counted.
        const size_t room = static_cast<size_t>(i % 5) + 1;
        char16_t* at = append.Room(room);
        for (size_t k = 0; k + 1 < room; ++k) at[k] = static_cast<char16_t>(u'a' + k);
        append.Advance(room - 1);
        expected += piece + u'\n' + std::u16string(ascii.begin(), ascii.end()) +
                    std::u16string(u"abcd").substr(0, room - 1);
      }
      EXPECT_EQ(append.size(), expected.size());
      append.Finish();
    }
    EXPECT_EQ(std::u16string(out.View()), expected);
    EXPECT_EQ(out.Text()[out.Length()], 0);  // terminated
  }
}

TEST(RefStringAppender, NothingAppendedLeavesTheStringNull) {
  CRefString out;
  ASSERT_EQ(out.Assign(u"old"), 0u);
  CRefStringAppender append(out, 64);
  append.append(u"", 0);
  append.Finish();
  EXPECT_TRUE(out.IsNull());
}

TEST(RefStringAppender, AFailedGrowthThrowsAndLeaksNothing) {
  const int64_t before = LiveBuffers();
  {
    CRefString out;
    CRefStringAppender append(out, 4);
    append.append(u"abcd", 4);
    Allocator().FailNthCall(1, 4242);
    EXPECT_THROW(append.push_back(u'e'), std::bad_alloc);
    Allocator().ClearFailure();
  }
  EXPECT_EQ(LiveBuffers(), before);
}

}  // namespace
}  // namespace vl
