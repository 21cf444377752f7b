/*
 * Checks the texts for Windows error numbers, looked up directly or formatted into a string, and
 * that the numbers produced from errno all have one.
 */
#include "platform/system_messages.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/last_error.h"

namespace vl {
namespace {

TEST(SystemMessages, TextsOfTheReportedNumbers) {
  EXPECT_EQ(std::u16string(SystemMessageText(2)), u"The system cannot find the file specified.");
  EXPECT_EQ(std::u16string(SystemMessageText(5)), u"Access is denied.");
  EXPECT_EQ(std::u16string(SystemMessageText(183)), u"Cannot create a file when that file already exists.");
  EXPECT_EQ(SystemMessageText(424242), nullptr);
  // An unknown number must leave the caller's string alone, so it starts with recognisable
  // content.
  std::u16string out = u"unchanged";
  EXPECT_FALSE(FormatSystemMessage(424242, out));
  EXPECT_EQ(out, u"unchanged");
  EXPECT_TRUE(FormatSystemMessage(87, out));
  // The formatted message ends in a line break, which the direct lookups above do not have.
  EXPECT_EQ(out, u"The parameter is incorrect.\r\n");
  // Every number that errno maps to has a text.
  for (int err = 1; err < 134; ++err) EXPECT_NE(SystemMessageText(ErrorFromErrno(err)), nullptr) << err;
}

}  // namespace
}  // namespace vl
