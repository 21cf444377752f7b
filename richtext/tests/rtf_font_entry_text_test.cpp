// The text of font-table entries as real documents write them: with groups
// of their own inside the entry, hexadecimal bytes and escaped characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "richtext/rtf_event_recorder.h"
#include "rtf_test_sinks.h"

namespace vl::test {
namespace {

// The "font-entry" events of the recorder, in order.
std::vector<std::string> FontEntries(const CRtfEventRecorder& sink) {
  // Keeps the order and any repeats, so a comparison with the result also catches an entry that is
  // reported twice or split in two.
  std::vector<std::string> entries;
  for (const std::string& e : sink.Events())
    if (e.rfind("font-entry", 0) == 0) entries.push_back(e);
  return entries;
}

// One document and the complete list of entries expected from it; a surplus entry fails the case
// just as a missing one does. The description serves the failure message.
struct FontEntryCase {
  const char* what;
  std::string rtf;
  std::vector<std::string> entries;
};

class FontEntryText : public testing::TestWithParam<FontEntryCase> {};

TEST_P(FontEntryText, IsTheEntrysOwnText) {
  const FontEntryCase& c = GetParam();
  CRtfEventRecorder sink;
  RunResult r = Tokenize(c.rtf, {&sink});
  // Stops here on a failed run, so that the reason is shown rather than a misleading difference in
  // the entries.
  ASSERT_EQ(r.run, 1) << RtfFailName(r.reason);
  EXPECT_EQ(FontEntries(sink), c.entries) << c.what;
}

// The name is collected across inner groups. In the "Gill Sans" case the pieces "Gill", " Sans"
// and ";" are joined to "Gill Sans;": the space after "\f0" ends the control word and is dropped,
// while the space after the closing brace is text and stays. The recorder shows bytes outside
// ASCII as "\xCB".
INSTANTIATE_TEST_SUITE_P(
    Tokenizer, FontEntryText,
    testing::Values(
        FontEntryCase{"a skipped alternative name inside the entry",
                      "{\\rtf1{\\fonttbl{\\f3\\froman Liberation Serif{\\*\\falt Times New Roman};}}}",
                      {"font-entry Liberation Serif;"}},
        FontEntryCase{"hexadecimal bytes of a CJK name, then its alternative",
                      "{\\rtf1{\\fonttbl{\\f2\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5{\\*\\falt SimSun};}}}",
                      {"font-entry \\xCB\\xCE\\xCC\\xE5;"}},
        FontEntryCase{"two groups inside one entry, text between them",
                      "{\\rtf1{\\fonttbl{\\f0 Gill{\\*\\panose 020b0502020104020203} Sans{\\*\\falt Arial};}}}",
                      {"font-entry Gill Sans;"}},
        FontEntryCase{"the text of an inner group that is read is not the entry's",
                      "{\\rtf1{\\fonttbl{\\f0 Arial{\\fx inner};}}}", {"font-entry Arial;"}},
        FontEntryCase{"entries after one with an inner group start afresh",
                      "{\\rtf1{\\fonttbl{\\f0 A{\\*\\falt X};}{\\f1 B;}}}",
                      {"font-entry A;", "font-entry B;"}},
        FontEntryCase{"an escaped brace stays in the name with what precedes it",
                      "{\\rtf1{\\fonttbl{\\f0 A\\{B;}}}", {"font-entry A{B;"}}));

}  // namespace
}  // namespace vl::test
