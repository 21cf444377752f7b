// A tag tree handed over in segments as it is built gives, segment after
// segment and then its tidied rest, what the whole tree tidied at the end
// gives: for trees of pieces, for the HTML of RTF documents and for their
// text written straight from the tag tree.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "conversion_test_util.h"
#include "convert/conversion_workers.h"
#include "convert/html_tag_tree.h"
#include "convert/html_tag_tree_text.h"
#include "convert/rtf_to_text_direct.h"
#include "testsupport/host_fixture.h"

namespace vl::test {
namespace {

// Serialises every segment it is handed, one after the other.
class CollectSegments final : public IHtmlTagSegmentSink, private IHtmlTagOutput {
 public:
  bool TakeSegment(const CHtmlTagTree& tree) override {
    ++segments;
    length += tree.SerialisedLength(tree.Root());
    return tree.SerialisePieces(tree.Root(), *this);
  }
  std::u16string text;
  size_t length = 0;
  int segments = 0;

 private:
  bool Write(const char16_t* units, size_t count) override {
    text.append(units, count);
    return true;
  }
};

std::u16string Serialised(const CHtmlTagTree& tree) {
  std::u16string out(tree.SerialisedLength(tree.Root()), u'\0');
  EXPECT_EQ(tree.SerialiseTo(tree.Root(), out.data(), out.size()), out.size());
  return out;
}

void AddPieces(CHtmlTagTree& tree, const std::vector<std::u16string>& pieces) {
  for (const std::u16string& piece : pieces)
    ASSERT_TRUE(tree.AppendMarkup(piece.data(), static_cast<int32_t>(piece.size())));
}

TEST(HtmlTagTreeSegments, GiveWhatTheWholeTidiedTreeGives) {
  using Pieces = std::vector<std::u16string>;
  const std::vector<Pieces> cases = {
      // One paragraph, and paragraphs of texts and inline elements.
      {u"<div>", u"one", u"</div>"},
      {u"<div>", u"a", u"</div>", u"<div>", u"<b>", u"b", u"</b>", u"</div>", u"<div>", u"c", u"</div>"},
      // Empty divs between, at the start and at the end: taken out, so the
      // elements around them merge.
      {u"<div></div>", u"<div>", u"a", u"</div>", u"<div>", u"</div>", u"<div>", u"b", u"</div>", u"<div>",
       u"</div>"},
      {u"<b>", u"x", u"</b>", u"<div>", u"<i>", u"</i>", u"</div>", u"<b>", u"y", u"</b>", u"<div>", u"z",
       u"</div>"},
      {u"<font color=\"red\">", u"p", u"</font>", u"<div>", u"<b>", u"</b>", u"<i>", u"</i>", u"</div>",
       u"<font color=\"red\">", u"q", u"</font>", u"<div>", u"r", u"</div>"},
      // Top-level elements other than divs, merging with their neighbours.
      {u"<div>", u"a", u"</div>", u"<font a=\"1\">", u"f", u"</font>", u"<font a=\"1\">", u"g", u"</font>",
       u"<div>", u"h", u"</div>", u"<font a=\"1\">", u"i", u"</font>"},
      {u"<b>", u"1", u"</b>", u"<b>", u"2", u"</b>", u"<div>", u"3", u"</div>", u"<b>", u"4", u"</b>"},
      // Divs whose tags are normalised by their neighbours, in either case.
      {u"<div  align=\"left\"  >", u"a", u"</div>", u"<div   align=\"left\" >", u"b", u"</div>",
       u"<div align=\"left\">", u"c", u"</div>", u"<DIV  align=\"left\" >", u"d", u"</DIV>"},
      {u"<div   x=\"1\"  >", u"a", u"</div>", u"<div   x=\"1\"  >", u"<br />", u"</div>", u"<div   x=\"2\">",
       u"c", u"</div>"},
      // Texts at the top level, empty tags, a div holding only an empty tag.
      {u"t0", u"<div>", u"a", u"</div>", u"t1", u"<br />", u"<div>", u"<br />", u"</div>", u"t2"},
      // Lists, and divs holding only empty elements.
      {u"<div>", u"<li>", u"one", u"</li>", u"<li>", u"two", u"</li>", u"</div>", u"<div>", u"<li>", u"</li>",
       u"</div>", u"<li>", u"three", u"</li>", u"<div>", u"x", u"</div>"},
      // Elements left open, closing tags that close nothing, nested divs.
      {u"<div>", u"a", u"</b>", u"</div>", u"<div>", u"<div>", u"in", u"</div>", u"</div>", u"<div>", u"<b>",
       u"open"},
      {u"<div>", u"a", u"</div>", u"<div>", u"b", u"</div>", u"<u>", u"c", u"</div>", u"<div>", u"d", u"</div>"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    CHtmlTagTree whole;
    AddPieces(whole, cases[i]);
    whole.RemoveEmptyElements(whole.Root());
    whole.MergeSiblings(whole.Root());
    const std::u16string expected = Serialised(whole);

    // Blocks that grow from small ones, and blocks of the largest size from
    // the start (a large document's).
    for (bool large : {false, true}) {
      CHtmlTagTree streamed;
      if (large) streamed.ExpectLargeDocument();
      CollectSegments segments;
      streamed.SetSegmentSink(&segments, 0);
      AddPieces(streamed, cases[i]);
      EXPECT_EQ(streamed.StreamedLength(), segments.length) << i;
      streamed.RemoveEmptyElements(streamed.Root());
      streamed.MergeSiblings(streamed.Root());
      segments.TakeSegment(streamed);
      EXPECT_EQ(Utf8(segments.text), Utf8(expected)) << i << (large ? " large" : "");
      EXPECT_EQ(segments.length, expected.size()) << i;
    }
  }
}

TEST(HtmlTagTreeSegments, ASegmentIsHandedOverOnceItHoldsEnoughNodes) {
  const std::vector<std::u16string> paragraph = {u"<div>", u"<b>", u"text", u"</b>", u"</div>"};
  for (size_t minNodes : {size_t{0}, size_t{7}, size_t{1000}}) {
    CHtmlTagTree tree;
    CollectSegments segments;
    tree.SetSegmentSink(&segments, minNodes);
    for (int i = 0; i < 100; ++i) AddPieces(tree, paragraph);
    // Three nodes a paragraph; the first paragraph starts no segment.
    const int expected = minNodes == 0 ? 99 : minNodes == 7 ? 99 / 3 : 0;
    EXPECT_EQ(segments.segments, expected) << minNodes;
  }
}

std::vector<std::string> Documents() {
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}\\f0 ";
  std::vector<std::string> bodies = {
      "one paragraph without an end",
      "one\\par two\\par three\\par",
      "\\par\\par empty paragraphs\\par\\par\\par {\\b bold\\par}\\par after",
      "{\\b bold}\\par{\\b\\par}{\\b more bold}\\par{\\i}\\par tail",
      "{\\f1 face}\\par{\\f1\\fs30 size}\\par{\\cf1 colour}\\par plain {\\f1 end}",
      "a\\'00b\\par c\\par \\u0? d\\par",
      "{\\pntext 1.}\\pard\\pnlvlbody first\\par{\\pntext 2.}second\\par\\pard after list\\par",
      "\\trowd\\cellx1000\\cellx2000 a\\cell b\\cell\\row\\trowd\\cellx1000 c\\cell\\row d\\par",
      "\\qc centred\\par\\qr right\\par\\pard left\\par\\qc\\par\\pard x",
      "line\\line break\\par\\tab tab\\par\\emdash\\endash\\par",
      "{\\field{\\*\\fldinst HYPERLINK \"http://x/\"}{\\fldrslt link}}\\par after\\par",
  };
  std::vector<std::string> texts;
  for (const std::string& body : bodies) texts.push_back(head + body + "}");
  // Many paragraphs, enough for segments of the default size.
  std::string many = head;
  for (int i = 0; i < 30000; ++i)
    many += i % 7 == 0 ? "\\par" : i % 3 == 0 ? "{\\b b" + std::to_string(i) + "}\\par" : "t\\par";
  texts.push_back(many + "}");
  return texts;
}

TEST(HtmlTagTreeSegments, RtfGivesTheSameHtmlAndTextInSegments) {
  for (const std::string& rtf : Documents()) {
    const std::u16string wide = Widened1252(rtf);
    for (int32_t textMode : {0, 1}) {
      std::string html[3];
      std::string text[3];
      RtfTextFallback fallback[3];
      RtfTextReading reading[3];
      const size_t sizes[3] = {0, CHtmlTagTree::kSegmentNodes, SIZE_MAX};
      for (int k = 0; k < 3; ++k) {
        ConversionCall call;
        call.SetTextMode(textMode);
        html[k] = Utf8(RtfToHtmlInSegments(call.Object(), wide, sizes[k]).View());
        CRefString plain;
        fallback[k] = RtfToTextDirect(call.Object(), wide, plain, &reading[k], nullptr,
                                      RtfTextStart::kTagTreeText, sizes[k]);
        text[k] = Utf8(plain);
      }
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(html[k], html[2]) << k << " " << rtf.substr(0, 100);
        EXPECT_EQ(text[k], text[2]) << k << " " << rtf.substr(0, 100);
        EXPECT_EQ(fallback[k], fallback[2]) << k << " " << rtf.substr(0, 100);
        EXPECT_EQ(reading[k], reading[2]) << k << " " << rtf.substr(0, 100);
      }
      EXPECT_FALSE(html[2].empty()) << rtf.substr(0, 100);
    }
  }
}

}  // namespace
}  // namespace vl::test
