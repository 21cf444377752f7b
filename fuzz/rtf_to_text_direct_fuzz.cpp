// RTF to text read directly against the composition that defines it (the
// HTML of RtfToHtml read back by HtmlToText): on every input both give the
// same text and raise the same error, whether the text is written straight
// from the tag tree or read from the parser's tree built from it (a
// document the text writer takes is read both ways). Now and then the
// target says how often each way was taken and why the text writer
// declined. A first byte of F0 to FF reads the rest as pieces of a tag
// tree instead (see TagTreePieces), whose text written straight from it
// must be what the parser's tree built from it gives. Otherwise the first
// byte picks the host's code
// page and character set, its text mode and string mode (0: the HTML is
// read as UTF-8; 1: in the character set's page); the rest is the RTF,
// widened as the host hands it. The HTML and the direct text are made with
// the tag tree handed over in segments as small as they come, and the HTML
// also with the tree kept whole: both must give the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "convert/conversion_workers.h"
#include "convert/html_parser.h"
#include "convert/html_tag_tree.h"
#include "convert/html_tag_tree_reader.h"
#include "convert/html_tag_tree_text.h"
#include "convert/rtf_to_text_direct.h"
#include "foundation/ref_string.h"
#include "fuzz/fuzz_support.h"
#include "host/host_value.h"

namespace {

using vl::fuzz::Call;

// How the inputs were read, counted for the report.
struct Readings {
  uint64_t inputs = 0;
  uint64_t byReading[4] = {};  // RtfTextReading
  uint64_t composed = 0;       // left to the composition
  uint64_t declined[5] = {};   // TagTreeTextDecline
  uint64_t trees = 0;          // tag trees of pieces
  uint64_t treesWritten = 0;   // of which the text writer took
};

Readings& Counts() {
  static Readings readings;
  return readings;
}

void Report(const Readings& r) {
  std::fprintf(stderr,
               "rtf_to_text_direct: %llu inputs: %llu tag-tree text, %llu parser's tree, %llu bytes, %llu no HTML, "
               "%llu composition; declined: %llu tag, %llu tag syntax, %llu text, %llu case transform; "
               "%llu tag trees of pieces, %llu written\n",
               static_cast<unsigned long long>(r.inputs),
               static_cast<unsigned long long>(r.byReading[static_cast<int>(vl::RtfTextReading::kTagTreeText)]),
               static_cast<unsigned long long>(r.byReading[static_cast<int>(vl::RtfTextReading::kTree)]),
               static_cast<unsigned long long>(r.byReading[static_cast<int>(vl::RtfTextReading::kBytes)]),
               static_cast<unsigned long long>(r.byReading[static_cast<int>(vl::RtfTextReading::kNone)] - r.composed),
               static_cast<unsigned long long>(r.composed), static_cast<unsigned long long>(r.declined[1]),
               static_cast<unsigned long long>(r.declined[2]), static_cast<unsigned long long>(r.declined[3]),
               static_cast<unsigned long long>(r.declined[4]), static_cast<unsigned long long>(r.trees),
               static_cast<unsigned long long>(r.treesWritten));
}

// The direct reading from `start` gives the composition's text and error.
void CheckDirect(std::u16string_view rtf, int32_t textMode, int32_t stringMode, const vl::CRefString& expected,
                 const Call& composed, vl::RtfTextStart start, vl::RtfTextReading* reading,
                 vl::TagTreeTextDecline* declined, vl::RtfTextFallback* fallback) {
  Call direct(stringMode, textMode);
  vl::CRefString got;
  // The tag tree in segments as small as they come.
  *fallback = vl::RtfToTextDirect(direct.Object(), rtf, got, reading, declined, start, 0);
  if (*fallback != vl::RtfTextFallback::kNone) return;
  if (got.View() != expected.View()) std::abort();
  if (direct.ErrorLevel() != composed.ErrorLevel() || direct.Error() != composed.Error()) std::abort();
}

// The pieces of a tag tree: each byte picks one, as the writer adds them,
// from the writer's markup, the texts that test its white space,
// references and characters beyond ASCII, and pieces the text writer of
// the tag tree declines.
void TagTreePieces(const uint8_t* data, size_t size, vl::CHtmlTagTree& tree) {
  static const char16_t* const kPieces[] = {
      u"<div>", u"</div>", u"<div>", u"</div>", u"<div align=\"center\" >", u"<li>", u"</li>", u"<br />",
      u"<br />", u"<wbr />", u"<b>", u"</b>", u"<i>", u"</i>", u"<u>", u"</u>", u"<s>", u"</s>", u"<sup>",
      u"</sup>", u"<sub>", u"</sub>", u"<font face=\"Arial\" color=\"000000\"  >",
      u"<font Style=\"Font: 16px Arial; color:#000000;\">", u"</font>",
      u"<A HREF=\"http://x/?a=1&amp;b\"  Style=\"Font: 13px Arial; color:#000000;\">", u"</A>", u"a", u"b c",
      u" ", u"  ", u" d ", u"\t", u"\r\n", u"&nbsp;", u"&amp;", u"&lt;", u"&#233;", u"&#151;", u"&eacute;",
      u"&#x1F600;", u"&#", u"&", u";", u"#", u"1", u"\u00e9", u"\u00a0", u"\u0097", u"\u65e5", u"\u0439",
      u"\xD83D", u"\xDE00", u"\uFEFF", u"<p>", u"</p>", u"<hr />", u"a>b", u"<div align=x>",
      u"<font Style=\"text-transform: uppercase\">", u"<font face=\"\u65e5\u672c\" >"};
  constexpr size_t kCount = sizeof(kPieces) / sizeof(kPieces[0]);
  for (size_t i = 0; i < size; ++i) tree.AppendMarkup(kPieces[data[i] % kCount]);
  tree.RemoveEmptyElements(tree.Root());
  tree.MergeSiblings(tree.Root());
}

// The text of a tag tree written straight from it, against the text of the
// parser's tree the tree reader builds from it.
void CheckTagTreeText(const uint8_t* data, size_t size) {
  static const uint32_t kPages[] = {65001, 1252, 932, 1251};
  const uint8_t control = data[0];
  const uint32_t hostPage = kPages[control & 3];
  const uint32_t codePage = (control & 4) != 0 ? hostPage : 65001;
  vl::fuzz::StringService().SetCodePage(hostPage);
  vl::CHtmlTagTree tree;
  TagTreePieces(data + 1, size - 1, tree);
  vl::CHtmlTagTreeText writer(tree, codePage);
  vl::CRefString got;
  ++Counts().trees;
  const bool written = writer.Write(got);
  vl::CHTMLParser parser(nullptr, nullptr);
  parser.SetCodePageFixed(true);
  parser.BeginTree(static_cast<int32_t>(codePage));
  vl::CHtmlTagTreeReader reader(tree, parser, codePage);
  const bool read = reader.Read();
  // Whatever the tree reader does not take, the text writer declines; a
  // tag or text the text writer declines as the tree reader would, the
  // tree reader declines (the direct reading then goes to the bytes).
  const vl::TagTreeTextDecline why = writer.Declined();
  if (written && !read) std::abort();
  if ((why == vl::TagTreeTextDecline::kTagSyntax || why == vl::TagTreeTextDecline::kText) && read) std::abort();
  if (!written) return;
  ++Counts().treesWritten;
  vl::CRefString expected;
  if (!parser.ConvertToText(expected, -1, u"\t", 2)) return;
  if (got.View() != expected.View()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 18)) return 0;
  Readings& counts = Counts();
  if ((data[0] & 0xF0) == 0xF0) {
    CheckTagTreeText(data, size);
    ++counts.inputs;
    if ((counts.inputs & (counts.inputs - 1)) == 0 && counts.inputs >= 1024) Report(counts);
    return 0;
  }
  struct Host {
    uint32_t codePage;
    int32_t charset;
  };
  static const Host kHosts[] = {{1252, 0}, {1251, 204}, {932, 128}, {65001, 0}};
  const uint8_t control = data[0];
  const Host host = kHosts[control & 3];
  const uint32_t codePage = host.codePage;
  vl::fuzz::StringService().SetCodePage(codePage);
  vl::fuzz::StringService().SetCharset(host.charset);
  const int32_t textMode = (control >> 2) & 1;
  const int32_t stringMode = (control >> 3) & 1;
  vl::CRefString rtf = vl::CRefString::FromMultiByte(reinterpret_cast<const char*>(data + 1), codePage,
                                                     static_cast<int32_t>(size - 1));
  const std::u16string_view text = rtf.View();

  Call composed(stringMode, textMode);
  // The HTML of the whole tag tree, and the same in segments as small as they come.
  vl::CRefString html = vl::RtfToHtmlInSegments(composed.Object(), text, SIZE_MAX);
  {
    Call segmented(stringMode, textMode);
    vl::CRefString inSegments = vl::RtfToHtmlInSegments(segmented.Object(), text, 0);
    if (inSegments.View() != html.View()) std::abort();
    if (segmented.ErrorLevel() != composed.ErrorLevel() || segmented.Error() != composed.Error()) std::abort();
  }
  vl::HostValue value;
  value.SetType(vl::hostabi::kTypeRefString);
  void* htmlData = html.data;
  value.SetValue(&htmlData);
  vl::CRefString expected = vl::HtmlToText(composed.Object(), value.Record(), -1, true);

  vl::RtfTextReading reading = vl::RtfTextReading::kNone;
  vl::TagTreeTextDecline declined = vl::TagTreeTextDecline::kNone;
  vl::RtfTextFallback fallback = vl::RtfTextFallback::kNone;
  CheckDirect(text, textMode, stringMode, expected, composed, vl::RtfTextStart::kTagTreeText, &reading, &declined,
              &fallback);
  ++counts.inputs;
  ++counts.byReading[static_cast<int>(reading)];
  counts.composed += fallback != vl::RtfTextFallback::kNone;
  ++counts.declined[static_cast<int>(declined)];
  if ((counts.inputs & (counts.inputs - 1)) == 0 && counts.inputs >= 1024) Report(counts);
  if (reading == vl::RtfTextReading::kTagTreeText) {
    // The same document from the parser's tree.
    vl::RtfTextReading treeReading = vl::RtfTextReading::kNone;
    CheckDirect(text, textMode, stringMode, expected, composed, vl::RtfTextStart::kParserTree, &treeReading,
                &declined, &fallback);
  }
  return 0;
}
