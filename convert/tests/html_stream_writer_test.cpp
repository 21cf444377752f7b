// A document written while it is parsed (CHTMLStreamWriter) gives what the
// whole tree gives, wherever the parser cuts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/html_convert_rtf.h"
#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "convert/html_stream_writer.h"
#include "testsupport/host_fixture.h"

namespace vl {
namespace {

using Output = CHTMLStreamWriter::Output;

// What a conversion gives: the parse's answer and error, the conversion's
// answer and its result's bytes.
struct Result {
  int32_t parsed = 0;
  // Copied out of the parser, which is gone when Whole or Streamed returns.
  std::u16string error;
  int32_t line = 0;
  // Stays -1 when the parse fails and no conversion is run, with bytes left empty.
  int32_t converted = -1;
  std::string bytes;
  // This count and the flag below are set by Streamed only; ExpectSame leaves them out because
  // Whole has nothing to compare them with.
  int32_t fallBacks = 0;
  bool streamed = false;
};

// Brings both kinds of output to one type, so results can be compared byte for byte. RTF is taken
// as bytes already; text is UTF-16, so "ab" becomes four bytes. The length is explicit, which
// keeps the zero bytes that such text is full of.
std::string BytesOf(const CRefString& out, Output output) {
  if (output == Output::kRtf) return std::string(out.ByteView());
  const std::u16string_view text = out.View();
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// Used by Whole and Streamed alike, so that a difference in the results can come only from
// cutting. The options reach ConvertHTMLToText but not ConvertHTMLToRtf.
struct Settings {
  bool codePageFixed = false;
  const char16_t* separator = u"\t";
  int32_t options = 0;
  // The largest size_t, in effect no limit.
  size_t arenaLimit = SIZE_MAX;
};

// Gives the reference result: the whole document is parsed into one tree, which is converted
// afterwards. Error and line are taken before the answer is tested, so a failed parse can be
// compared too.
Result Whole(std::string_view html, Output output, const Settings& how = {}) {
  CHTMLParser parser(nullptr, nullptr);
  parser.SetCodePageFixed(how.codePageFixed);
  parser.SetArenaLimit(how.arenaLimit);
  Result result;
  result.parsed = parser.Parse(1252, html.data(), html.size());
  result.error = parser.ErrorMessage().CStr();
  result.line = parser.ErrorLine();
  if (result.parsed) {
    CRefString out;
    result.converted = output == Output::kRtf
                           ? ConvertHTMLToRtf(parser, out, 1252, how.separator)
                           : ConvertHTMLToText(parser, out, 1252, how.separator, how.options);
    result.bytes = BytesOf(out, output);
  }
  return result;
}

// The same conversion done through the writer. The parser gets its settings and the cut interval
// first, then writer.Parse runs it, and Finish delivers the output. Finish is called only after a
// parse that succeeded, just as Whole converts only then.
Result Streamed(std::string_view html, Output output, size_t interval, const Settings& how = {}) {
  CHTMLParser parser(nullptr, nullptr);
  parser.SetCodePageFixed(how.codePageFixed);
  parser.SetArenaLimit(how.arenaLimit);
  parser.SetCutInterval(interval);
  CHTMLStreamWriter writer(output, 1252, how.separator, how.options);
  Result result;
  result.parsed = writer.Parse(parser, 1252, html.data(), html.size());
  result.streamed = parser.Streamed();
  result.error = parser.ErrorMessage().CStr();
  result.line = parser.ErrorLine();
  result.fallBacks = writer.FallBacks();
  if (result.parsed) {
    CRefString out;
    result.converted = writer.Finish(parser, out);
    result.bytes = BytesOf(out, output);
  }
  return result;
}

// Uses EXPECT throughout, so a single run reports each part that differs; the text in what tells
// which case and interval it was.
void ExpectSame(const Result& whole, const Result& streamed, const std::string& what) {
  EXPECT_EQ(whole.parsed, streamed.parsed) << what;
  EXPECT_EQ(whole.error, streamed.error) << what;
  EXPECT_EQ(whole.line, streamed.line) << what;
  EXPECT_EQ(whole.converted, streamed.converted) << what;
  EXPECT_EQ(whole.bytes, streamed.bytes) << what;
}

struct StreamCase {
  const char* name;
  const char* html;
  int32_t fallBacks = 0;  // cutting after every node
  bool streams = true;    // cutting after every node, something is written while reading
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StreamCase. A failing case is then shown by its name.
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

class HTMLStreamWriter : public testing::TestWithParam<StreamCase> {};

TEST_P(HTMLStreamWriter, WritesWhatTheWholeTreeGivesWhereverItCuts) {
  const StreamCase& c = GetParam();
  for (Output output : {Output::kText, Output::kRtf}) {
    const Result whole = Whole(c.html, output);
    // Each interval moves the cuts to other places in the document, so the same markup is met both
    // whole and divided.
    for (size_t interval = 1; interval <= 12; ++interval) {
      const std::string what = std::string(c.name) + (output == Output::kRtf ? " rtf" : " text") +
                               " every " + std::to_string(interval);
      const Result streamed = Streamed(c.html, output, interval);
      // Equal output is required for each interval, also where the writer had to fall back.
      ExpectSame(whole, streamed, what);
      // Cutting after every node, writing began before the late META came.
      if (c.fallBacks == 0 || interval == 1) {
        // With an expected count of 0, no interval may fall back. With a count of 1 only interval
        // 1 is checked, since with larger intervals writing may not have begun when the META
        // arrives.
        EXPECT_EQ(streamed.fallBacks, c.fallBacks) << what;
      }
      if (interval == 1) {
        // A fall back must leave Streamed() false, so the cases that expect one expect no
        // streaming either. Larger intervals are not checked, as a short document may end before
        // anything is cut.
        EXPECT_EQ(streamed.streamed, c.streams && c.fallBacks == 0) << what;
      }
    }
    // Cut once the body is met, then never again.
    ExpectSame(whole, Streamed(c.html, output, CHTMLParser::kCutInterval), c.name);
  }
}

// The bytes \xc3\xa9 are one letter in UTF-8 but two characters in code page 1252, so a META
// naming utf-8 that counts changes the output. Placed after the body, it comes when paragraphs may
// already be written, hence the expected fall back of 1; inside the body the expected count is 0.
// The last case ends inside a tag, which puts the error text and line to the test after cuts have
// been made.
INSTANTIATE_TEST_SUITE_P(
    Documents, HTMLStreamWriter,
    testing::Values(
        StreamCase{"paragraphs",
                   "<html><head><title>t</title></head><body><h2>Part</h2><p>The <b>figures</b> "
                   "are <i>caf&eacute;</i></p><ul><li>a</li><li>b</li></ul><p>x<br>y</p>"
                   "<p>z</p><p>w</p></body></html>"},
        StreamCase{"texts merged in front of an open table",
                   "<body><p>a</p>one <table>two <tr>three <td>c</td> four</tr> five<tr><td>d"
                   "</td></tr>six</table>seven<p>e</p><p>f</p></body>"},
        StreamCase{"a table wrapped",
                   "<body><p>a</p><p>b</p><table><tr><td>x</td></tr><div>w<span>v</span></div>"
                   "<font color=red>f</font><td>y</td></table>z<p>q</p><p>r</p></body>"},
        StreamCase{"cells outside rows and tables",
                   "<body><td>a</td><td>b</td><th>c</th><table><td>d</td><td>e</td></table>"
                   "<td>f</td><td>g</td></body>"},
        StreamCase{"a BR before a DIV end",
                   "<body><div>a<br></div><div><span>b<br></span></div>c<br></div><br></div>"
                   "<p>d</p><div>e<br></DIV>f<br>g</body>"},
        StreamCase{"breaks after the start of an element",
                   "<body><br><p>a</p><ul><li>b</li></ul><ul><li>c</li></ul><div></div><div>"
                   "d</div><pre>e</pre><pre>f</pre><ol><li>g</ol><ol>h</ol><p>i</p></body>"},
        StreamCase{"a late META of the document",
                   "<html><head></head><body><p>caf\xc3\xa9</p><p>b</p><p>c</p><p>d</p>"
                   "</body><meta charset=\"utf-8\"></html>",
                   1},
        StreamCase{"a late META of the HTML",
                   "<html><body><p>caf\xc3\xa9</p><p>b</p><p>c</p><p>d</p></body>"
                   "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></html>",
                   1},
        StreamCase{"a META in the body",
                   "<body><p>caf\xc3\xa9</p><p>b</p><meta charset=\"utf-8\"><p>caf\xc3\xa9</p>"
                   "<p>c</p><p>d</p></body>"},
        StreamCase{"a HEAD left open",
                   "<html><head><title>t</title><meta charset=\"utf-8\"><p>caf\xc3\xa9</p><p>b</p>"
                   "<body><p>c</p><p>d</p><p>e</p></body></html>",
                   0, false},
        StreamCase{"a HEAD left open in the body",
                   "<body><p>a</p><p>a2</p><p>a3</p><head><title>t</title><p>b</p><p>c</p></body>"
                   "<p>d</p>"},
        StreamCase{"end tags that close nothing",
                   "<body></i>a</b><p>x</p></q>y</td></tr></table><p>z</p></html><p>w</p>"
                   "</body><p>after</p><p>v</p>"},
        StreamCase{"a preformatted element left open",
                   "<body><div><pre>a   b</div><p>x    y</p><p>z</pre></p><p>w  v</p>"
                   "<textarea>t</textarea><p>u   u</p></body>"},
        StreamCase{"text transforms of the body",
                   "<body style=\"text-transform: uppercase\">a<p>b <span style=\"text-transform:"
                   "lowercase\">C</span></p>d<p>e</p><p>f</p></body>"},
        StreamCase{"formats and links",
                   "<body><font face=\"Arial\" size=\"+2\" color=\"#ff0000\">a</font><a href=\"x\">"
                   "l<b>m</b></a><span style=\"font-weight: bold; color: blue\">s</span><h1>h"
                   "</h1><p align=center>c</p><div style=\"font-family: 'Courier New'\">d</div>"
                   "<table><tr><td>t</td></tr></table><s>x</s><u>u</u></body>"},
        StreamCase{"a body in a DIV, then a body",
                   "<div><body><p>a</p><p>b</p><p>c</p></body></div><body><p>d</p><p>e</p>"
                   "<p>f</p></body>"},
        StreamCase{"a body never closed",
                   "<html><body><p>a</p><p>b</p><p>c</p><div>d<p>e</p><p>f"},
        StreamCase{"a parse error after a cut",
                   "<body><p>a</p><p>b</p>\n<p>c</p><p>d</p>\n<p>e</p><p x=\"1\" y"}));

// A table open over many cuts holds nodes of old arena generations while
// the children put in front of it come and go.
TEST(HTMLStreamWriterMemory, ATableOpenOverManyCutsKeepsItsNodes) {
  std::string html = "<body><p>a</p><p>b</p><table><tr><td>x</td></tr>";
  for (int i = 0; i < 300; ++i) {
    // Each round puts an end tag that closes nothing, loose text, a break and a span straight into
    // the open table, outside any cell. The number makes each text different, so a lost, doubled
    // or misplaced piece shows in the bytes.
    html += "</i>loose " + std::to_string(i) + "<br><span>s</span>";
    // Holds for i = 0, 50, 100, 150, 200 and 250, so the table itself grows six times between the
    // loose pieces.
    if (i % 50 == 0) html += "<div>wrap</div><tr><td>c</td></tr>";
  }
  html += "<td>y</td></table><p>z</p><p>w</p></body>";
  for (Output output : {Output::kText, Output::kRtf}) {
    const Result whole = Whole(html, output);
    for (size_t interval : {1, 2, 3, 5, 8}) {
      const Result streamed = Streamed(html, output, interval);
      // The document is long enough for this to hold at each of the intervals, not just when
      // cutting after every node.
      EXPECT_TRUE(streamed.streamed);
      ExpectSame(whole, streamed, "every " + std::to_string(interval));
    }
  }
}

TEST(HTMLStreamWriterSettings, KeepTheAnswersOfTheWholeTree) {
  // The document gives several conflicting hints about its encoding: a UTF-8 byte order mark, an
  // early META with iso-8859-2 and a late one with utf-8.
  const std::string html =
      "\xEF\xBB\xBF<html><head><meta charset=\"iso-8859-2\"></head><body><table><tr><td>a</td>"
      "<td>b</td></tr></table><p>  c  </p><img src=x><a href=y>z</a><p>\xc3\xa9</p><p>e</p>"
      "</body><meta charset=\"utf-8\"></html>";
  const std::string marked = html;
  // Drops the three bytes of the byte order mark, so that the META tags are tried without it.
  const std::string unmarked = html.substr(3);
  for (const std::string* doc : {&marked, &unmarked}) {
    for (bool fixed : {false, true}) {
      // For RTF, Whole ignores the options while Streamed still passes them to the writer, so
      // equal results also show that they do not affect RTF there.
      for (int32_t options : {0, 1, 2, 3}) {
        for (const char16_t* separator : {u"\t", u"", u" | ", u"\r\n"}) {
          // The arena limit is left at its default. The loops make 128 whole conversions, each
          // compared with three streamed ones.
          Settings how{fixed, separator, options};
          for (Output output : {Output::kText, Output::kRtf}) {
            const Result whole = Whole(*doc, output, how);
            for (size_t interval : {1, 3, 7}) {
              ExpectSame(whole, Streamed(*doc, output, interval, how),
                         "options " + std::to_string(options));
            }
          }
        }
      }
    }
  }
}

TEST(HTMLStreamWriterSettings, AnArenaLimitFailsTheParseAtTheSamePlace) {
  std::string html = "<html><body>";
  // Each paragraph has a line of its own, so a parse that stops at another paragraph reports
  // another line.
  for (int i = 0; i < 40; ++i) html += "<p>text " + std::to_string(i) + "</p>\n";
  html += "</body></html>";
  // Parses once without a limit to learn how much the whole tree reserves; the limits tried below
  // all stay under that amount.
  const size_t full = [&] {
    CHTMLParser parser(nullptr, nullptr);
    parser.Parse(1252, html.data(), html.size());
    return parser.ArenaBytesReserved();
  }();
  // Small steps starting from 0 move the point where memory runs out through the document.
  for (size_t limit = 0; limit < full; limit += 97) {
    Settings how;
    how.arenaLimit = limit;
    const Result whole = Whole(html, Output::kText, how);
    // The streamed parse must give the same answer, error and line under the limit, even though
    // writing early can let it hold far less memory.
    ExpectSame(whole, Streamed(html, Output::kText, 2, how), "limit " + std::to_string(limit));
  }
}

TEST(HTMLStreamWriterMemory, TheArenaHoldsOnlyWhatIsNotWrittenYet) {
  std::string html = "<html><head><title>t</title></head><body>\n";
  for (int i = 0; i < 20000; ++i) {
    // The paragraphs and tables are all closed, so finished content keeps coming that can be
    // written and let go.
    html += "<p>The figures <b>" + std::to_string(i) + "</b> are shown.</p><table><tr><td>" +
            std::to_string(i) + "</td></tr></table>\n";
  }
  html += "</body></html>";
  CHTMLParser whole(nullptr, nullptr);
  ASSERT_EQ(whole.Parse(1252, html.data(), html.size()), 1);
  CRefString expected;
  ASSERT_EQ(ConvertHTMLToText(whole, expected, 1252, u"\t", 0), 1);

  CHTMLParser parser(nullptr, nullptr);
  parser.SetCutInterval(512);
  CHTMLStreamWriter writer(Output::kText, 1252, u"\t", 0);
  ASSERT_EQ(writer.Parse(parser, 1252, html.data(), html.size()), 1);
  EXPECT_TRUE(parser.Streamed());
  // Without a fall back, the memory measured below belongs to a parse that was streamed to its
  // end.
  EXPECT_EQ(writer.FallBacks(), 0);
  // The whole tree takes megabytes; written as it is read, a few cuts' worth.
  EXPECT_GT(whole.ArenaBytesReserved(), 8u << 20);
  // Below 1 MiB, against more than 8 MiB for the whole tree. It is read before Finish, so it
  // covers the parse alone.
  EXPECT_LT(parser.ArenaBytesReserved(), 1u << 20);
  CRefString out;
  ASSERT_EQ(writer.Finish(parser, out), 1);
  // Compared inside EXPECT_TRUE, so a failure does not print two very long texts.
  EXPECT_TRUE(out.View() == expected.View());
}

TEST(HTMLStreamWriterMemory, WithoutABodyTheTreeIsWrittenWhole) {
  const std::string html = "<p>a</p><p>b</p><p>c</p><p>d</p>";
  CHTMLParser parser(nullptr, nullptr);
  // Even when asked to cut after every node, nothing may be written early here, since no body tag
  // is ever met.
  parser.SetCutInterval(1);
  CHTMLStreamWriter writer(Output::kText, 1252, u"\t", 0);
  ASSERT_EQ(writer.Parse(parser, 1252, html.data(), html.size()), 1);
  EXPECT_FALSE(parser.Streamed());
  CRefString out;
  // Finish has the whole conversion to do in this case, and must still give what Whole gives.
  ASSERT_EQ(writer.Finish(parser, out), 1);
  EXPECT_EQ(Whole(html, Output::kText).bytes, BytesOf(out, Output::kText));
}

}  // namespace
}  // namespace vl
