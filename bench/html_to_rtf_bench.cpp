// HTML to RTF: 1 MB of ordinary HTML parsed and written as RTF, the writing
// alone, a document of 50 000 distinct faces and colours (the font and
// colour tables must not be quadratic), and text that needs escapes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "convert/html_convert_rtf.h"
#include "convert/html_parser.h"
#include "convert/html_rtf_visitor.h"
#include "foundation/host_services.h"
#include "foundation/ref_string.h"
#include "hoststub/services/stub_string_service.h"

namespace {

using namespace vl;

using vl::bench::InstallServices;

// A long mail or report with the markup the writer turns into formats:
// headings, aligned paragraphs, inline styles, fonts, links, lists, tables.
std::string OrdinaryHTML(size_t bytes) {
  std::string out =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
      "<title>Quarterly report</title></head><body>\n";
  for (int section = 0; out.size() < bytes; ++section) {
    const std::string n = std::to_string(section);
    out += "<h2>Part " + n + "</h2>\n<p align=justify>The figures of   this part are\n shown "
           "<b>below</b>, with <i>caf&eacute;</i> &amp; r\xE9sum\xE9 notes &#8364; {see} "
           "<a href=\"page" + n + ".htm\">page <b>" + n + "</b></a>.<br>\nSecond line.</p>\n";
    out += "<p><font face=\"Arial\" color=\"#336699\" size=\"+1\">blue</font> and "
           "<span style=\"color: rgb(200, 0, 0); font-family: 'Courier New', mono\">red</span> "
           "<font style=\"background-color: yellow\">marked</font></p>\n";
    out += "<ul><li>first point</li><li>second <em>point</em><ul><li>nested</li></ul></li></ul>\n";
    out += "<table><tr><th>Name</th><th>Value</th></tr>";
    for (int row = 0; row < 4; ++row) {
      out += "<tr><td>item " + std::to_string(row) + "</td><td align=right>" +
             std::to_string(section * 7 + row) + "</td></tr>";
    }
    out += "</table>\n<div align=center>total</div><pre>  a\\b\n  {c}</pre>\n";
  }
  out += "</body></html>\n";
  return out;
}

// Every run has a face and a colour of its own.
std::string DistinctFacesAndColors(int count) {
  std::string out;
  char piece[128];
  for (int i = 0; i < count; ++i) {
    std::snprintf(piece, sizeof(piece), "<font face=\"Face %d\" color=\"#%06X\">t</font>", i,
                  (i * 2654435761u) & 0xFFFFFF);
    out += piece;
  }
  return out;
}

void ParseAndConvert(benchmark::State& state, const std::string& html, int32_t codePage = 1252) {
  InstallServices();
  size_t bytes = 0;
  for (auto _ : state) {
    CHTMLParser parser(nullptr, nullptr);
    parser.Parse(codePage, html.data(), html.size());
    CRefString out;
    parser.ConvertToRtf(out, -1, u"\t");
    bytes = out.ByteLength();
    benchmark::DoNotOptimize(out.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
  state.counters["rtf_bytes"] = static_cast<double>(bytes);
}

void BM_HtmlToRtf1MB(benchmark::State& state) { ParseAndConvert(state, OrdinaryHTML(1 << 20)); }
BENCHMARK(BM_HtmlToRtf1MB)->Unit(benchmark::kMillisecond);

// The writing alone, over a tree parsed once.
void BM_HtmlToRtfWriteOnly1MB(benchmark::State& state) {
  InstallServices();
  const std::string html = OrdinaryHTML(1 << 20);
  CHTMLParser parser(nullptr, nullptr);
  parser.Parse(1252, html.data(), html.size());
  for (auto _ : state) {
    CRefString out;
    parser.ConvertToRtf(out, -1, u"\t");
    benchmark::DoNotOptimize(out.data);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_HtmlToRtfWriteOnly1MB)->Unit(benchmark::kMillisecond);

// 50 000 faces and colours, and a quarter of them: the times grow with the
// count, not with its square.
void BM_HtmlToRtfDistinctFacesAndColors(benchmark::State& state) {
  ParseAndConvert(state, DistinctFacesAndColors(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_HtmlToRtfDistinctFacesAndColors)->Arg(12500)->Arg(50000)->Unit(benchmark::kMillisecond);

// A Japanese host: every text character goes through the double-byte page.
void BM_HtmlToRtf1MBDoubleByteHost(benchmark::State& state) {
  hoststub::StubStringService& service = InstallServices();
  service.SetCodePage(932);
  std::string html;
  while (html.size() < (1 << 20)) {
    html += "<p>\x82\xA0\x82\xA2\x83\x5C\x95\x5C <b>\x93\xFA\x96\x7B</b> abc</p>\n";
  }
  ParseAndConvert(state, html, 932);
  service.SetCodePage(1252);
}
BENCHMARK(BM_HtmlToRtf1MBDoubleByteHost)->Unit(benchmark::kMillisecond);

}  // namespace
