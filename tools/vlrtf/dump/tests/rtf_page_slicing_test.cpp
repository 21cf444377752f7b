// A long real RTF document paged by a window of a few pages and by laying
// out the whole rest for every page: the dumps must be the same bytes, at
// page heights that cut lines, paragraphs, table rows and pictures
// anywhere.
#include <gtest/gtest.h>

#include <string>

#include "rtflayout/rtf_document.h"
#include "rtflayout/tests/node_fixture.h"
#include "tools/vlrtf/dump/element_dump.h"
#include "tools/vlrtf/dump/page_loop.h"

namespace vl::vlrtf {
namespace {

// 300 paragraphs of lengths from one word to several lines, in three
// sizes, with two tables and a picture along the way.
std::string LongRtf() {
  std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
                    "{\\colortbl;\\red200\\green0\\blue0;}\n";
  for (int p = 0; p < 300; ++p) {
    rtf += "\\pard" + std::string(p % 7 == 0 ? "\\sb120" : "") + "\\f" + std::to_string(p % 2) + "\\fs" +
           std::to_string(18 + 6 * (p % 3)) + " ";
    for (int w = 0; w <= (p * 37) % 60; ++w) rtf += w % 11 == 3 ? "{\\b\\cf1 bold} " : "word" + std::to_string(w) + " ";
    rtf += "\\par\n";
    if (p == 90 || p == 210)
      rtf += "\\trowd\\cellx2000\\cellx4000\\pard\\intbl one two three four five six\\cell seven\\cell\\row\n"
             "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b c d e f g h i j k l m n o p\\cell\\row\n";
    if (p == 150) rtf += "\\pard{\\pict\\pngblip\\picwgoal1440\\pichgoal2880 00}\\par\n";
  }
  return rtf + "}";
}

class RtfPageSlicingTest : public test::NodeTest {
 protected:
  std::string Pages(const std::string& rtf, int32_t height, PageSlicing slicing, PageLoopOutcome* outcome) {
    hostabi::ILayoutBlock* block = CRtfDocument::New(rtf.c_str());
    std::string dump;
    *outcome = RunPageLoop(block, context_, 300, height, [&](int page, hostabi::ILayoutBlock* shown) {
      DumpPage(page, shown, &dump);
      return true;
    }, slicing);
    block->Release();
    return dump;
  }
};

TEST_F(RtfPageSlicingTest, TheWindowGivesTheSamePagesAsTheWholeRest) {
  const std::string rtf = LongRtf();
  for (int32_t height : {400, 1123}) {
    SCOPED_TRACE(height);
    PageLoopOutcome whole, window;
    const std::string expected = Pages(rtf, height, PageSlicing::kWholeRest, &whole);
    const std::string got = Pages(rtf, height, PageSlicing::kWindow, &window);
    EXPECT_EQ(whole.result, PageLoopResult::kDone);
    EXPECT_EQ(window.result, PageLoopResult::kDone);
    EXPECT_GT(whole.pages, 3);
    EXPECT_EQ(window.pages, whole.pages);
    EXPECT_EQ(got, expected);
    EXPECT_NE(expected.find("picture "), std::string::npos);
  }
}

}  // namespace
}  // namespace vl::vlrtf
