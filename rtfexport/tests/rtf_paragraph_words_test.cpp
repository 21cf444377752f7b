// Words written again after every \pard of a fragment.
#include "rtfexport/rtf_paragraph_words.h"

#include <gtest/gtest.h>

namespace vl {
namespace {

struct Case {
  const char* rtf;
  const char* out;
};

TEST(KeepParagraphWords, FollowEveryParagraphReset) {
  const char* words = "\\posx1\\absh-2";
  const Case cases[] = {
      {"{\\pard x\\par \\pard\\plain y}", "{\\pard\\posx1\\absh-2 x\\par \\pard\\posx1\\absh-2\\plain y}"},
      // The word's delimiter ends the inserted words, so text after it stays text.
      {"\\pard 5 apples", "\\pard\\posx1\\absh-2 5 apples"},
      {"\\pard}", "\\pard\\posx1\\absh-2}"},
      {"a\\pard", "a\\pard\\posx1\\absh-2"},
      // Not a paragraph reset: text, other words, escaped backslashes.
      {"\\\\pard x", "\\\\pard x"},
      {"\\pardirnatural x", "\\pardirnatural x"},
      {"\\pard5 x", "\\pard5 x"},
      {"\\{\\pard\\}", "\\{\\pard\\posx1\\absh-2\\}"},
      {"\\", "\\"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(KeepParagraphWords(c.rtf, words), c.out) << c.rtf;
}

TEST(KeepParagraphWords, NoWordsCopiesTheFragment) {
  EXPECT_EQ(KeepParagraphWords("{\\pard x}", ""), "{\\pard x}");
}

}  // namespace
}  // namespace vl
