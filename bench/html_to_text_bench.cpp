// HTML to plain text: 1 MB of ordinary HTML parsed and written as text, the
// writing alone, and the hostile inputs the writer must survive.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "bench/bench_support.h"
#include "convert/html_convert_text.h"
#include "convert/html_parser.h"
#include "foundation/ref_string.h"

namespace {

using namespace vl;

using vl::bench::InstallServices;
using vl::bench::Repeat;

// A long mail or report: head with charset and style, headings, paragraphs
// with inline markup, references and white space, lists, tables, a form.
std::string OrdinaryHTML(size_t bytes) {
  std::string out =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
      "<title>Quarterly report</title><style>td { padding: 2px }</style></head><body>\n";
  // The size is tested between sections, so the result is at least the requested length and runs
  // over it by up to one section plus the closing tags.
  for (int section = 0; out.size() < bytes; ++section) {
    const std::string n = std::to_string(section);
    // Byte E9 is the same letter in ISO-8859-1 and Windows-1252, so the declared charset and the
    // code page handed to Parse agree on this text.
    out += "<h2>Part " + n + "</h2>\n<p>The figures of   this part are\n   shown <b>below</b>, "
           "with <i>caf&eacute;</i> &amp; r\xE9sum\xE9 notes &#8364; &mdash; see "
           "<a href=\"page" + n + ".htm\">page " + n + "</a>.<br>\nSecond line.</p>\n";
    out += "<ul><li>first point</li><li>second <em>point</em><ul><li>nested</li></ul></li></ul>\n";
    out += "<table><tr><th>Name</th><th>Value</th></tr>";
    for (int row = 0; row < 4; ++row) {
      // Numbers differ from row to row and section to section: section 3, row 2 writes 3 * 7 + 2 =
      // 23.
      out += "<tr><td>item " + std::to_string(row) + "</td><td align=right>" +
             std::to_string(section * 7 + row) + "</td></tr>";
    }
    out += "</table>\n<div><span style=\"text-transform: uppercase\">total</span> "
           "<pre>  a\n  b</pre></div><form><input name=q><select><option>x</option></select></form>\n";
  }
  out += "</body></html>\n";
  return out;
}

std::string Concat(std::initializer_list<std::string> pieces) {
  std::string out;
  for (const std::string& piece : pieces) out += piece;
  return out;
}

void ParseAndConvert(benchmark::State& state, const std::string& html) {
  InstallServices();
  // Overwritten on each pass, so the counter shows the text length of the last pass and not a sum.
  size_t chars = 0;
  for (auto _ : state) {
    // Parser and output string are local to the pass, so building and destroying the tree is part
    // of the measured time.
    CHTMLParser parser(nullptr, nullptr);
    parser.Parse(1252, html.data(), html.size());
    CRefString out;
    ConvertHTMLToText(parser, out, -1, u"\t", 0);
    chars = static_cast<size_t>(out.Length());
    benchmark::DoNotOptimize(out.data);
  }
  // Throughput is counted in bytes of HTML read, not text written, so it can be compared with the
  // write-only runs on the same input.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
  state.counters["text_chars"] = static_cast<double>(chars);
}

// The argument is built before ParseAndConvert reaches its loop, so generating the HTML is not
// timed.
void BM_HtmlToText1MB(benchmark::State& state) { ParseAndConvert(state, OrdinaryHTML(1 << 20)); }
BENCHMARK(BM_HtmlToText1MB)->Unit(benchmark::kMillisecond);

// The writer alone, over a tree parsed once.
void ConvertOnly(benchmark::State& state, const std::string& html) {
  // Parsing happens once, ahead of the loop. The passes share this parser and get a fresh output
  // string each, so they are comparable as long as a conversion leaves the tree as it found it.
  InstallServices();
  CHTMLParser parser(nullptr, nullptr);
  parser.Parse(1252, html.data(), html.size());
  for (auto _ : state) {
    CRefString out;
    ConvertHTMLToText(parser, out, -1, u"\t", 0);
    benchmark::DoNotOptimize(out.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

void BM_TextWriter1MB(benchmark::State& state) { ConvertOnly(state, OrdinaryHTML(1 << 20)); }
BENCHMARK(BM_TextWriter1MB)->Unit(benchmark::kMillisecond);

// A document declared UTF-8, so that every text is decoded again.
void BM_HtmlToText1MBUtf8(benchmark::State& state) {
  std::string html = OrdinaryHTML(1 << 20);
  const std::string from = "iso-8859-1";
  // The search string has to match the charset spelled in OrdinaryHTML: without a match find
  // returns npos and replace throws std::out_of_range. The first match is the one in the meta tag,
  // and the text becomes five bytes shorter.
  html.replace(html.find(from), from.size(), "utf-8");
  InstallServices();
  for (auto _ : state) {
    CHTMLParser parser(nullptr, reinterpret_cast<hostabi::HostValue*>(&state));
    parser.Parse(1252, html.data(), html.size());
    CRefString out;
    ConvertHTMLToText(parser, out, -1, u"\t", 0);
    benchmark::DoNotOptimize(out.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlToText1MBUtf8)->Unit(benchmark::kMillisecond);

// Hostile inputs.
// Hostile inputs, each parsed and written, and written alone (Arg 1).
std::string DeepDivs() {
  // 300 000 levels around a single character, 3 300 001 bytes in all, so the cost lies in the
  // nesting and not in the text.
  return Concat({Repeat("<div>", 300000), "x", Repeat("</div>", 300000)});
}
std::string DeepListsWithLines() {
  // The lists are left open, so the 80 000 short lines follow 150 000 list start tags with no end
  // tag in between.
  return Concat({"a", Repeat("<ul>", 150000), Repeat("x<br>", 80000)});
}
std::string NestedTransforms() {
  // 16 000 inline elements are opened and not closed before the text. The empty b element after
  // each "aB" separates it from the next one.
  return Concat({Repeat("<span style=\"text-transform:uppercase\"><i style=\"lowercase\">", 8000),
                 Repeat("aB<b></b>", 50000)});
}
// One repeat is 31 bytes: a number reference without digits, an unknown name, a reference without
// its semicolon, a number too large for 32 bits and a well-formed one. 32 768 repeats give 1 015
// 808 bytes.
std::string ReferenceRuns() { return Repeat("&#&a;&amp&#99999999999;&eacute;", 1 << 15); }
// The cells have neither a row tag nor end tags, so where a row starts and a cell ends is left to
// the parser.
std::string ManyCells() { return Concat({"<table>", Repeat("<td>x", 200000), "</table>"}); }

// Taking a function instead of a string delays building the input until the benchmark runs;
// registration costs nothing, and make() finishes before the timed loop begins.
void Hostile(benchmark::State& state, std::string (*make)()) {
  const std::string html = make();
  if (state.range(0) == 0) {
    ParseAndConvert(state, html);
  } else {
    ConvertOnly(state, html);
  }
  // The label repeats the test made above, so a new argument value has to be handled in both
  // places.
  state.SetLabel(state.range(0) == 0 ? "parse and write" : "write");
}

void BM_HtmlToTextDeepDivs(benchmark::State& state) { Hostile(state, DeepDivs); }
BENCHMARK(BM_HtmlToTextDeepDivs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_HtmlToTextDeepListsWithLines(benchmark::State& state) { Hostile(state, DeepListsWithLines); }
BENCHMARK(BM_HtmlToTextDeepListsWithLines)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_HtmlToTextNestedTransforms(benchmark::State& state) { Hostile(state, NestedTransforms); }
BENCHMARK(BM_HtmlToTextNestedTransforms)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_HtmlToTextReferenceRuns(benchmark::State& state) { Hostile(state, ReferenceRuns); }
BENCHMARK(BM_HtmlToTextReferenceRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
void BM_HtmlToTextManyCells(benchmark::State& state) { Hostile(state, ManyCells); }
BENCHMARK(BM_HtmlToTextManyCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
