// Throughput of the HTML reader: parsing, walking and destroying the tree of
// 1 MB of ordinary HTML, and of each hostile input the reader must survive.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "bench/bench_support.h"
#include "convert/html_parser.h"
#include "convert/html_tree_walk.h"
#include "foundation/host_services.h"
#include "hoststub/services/stub_string_service.h"

namespace {

using namespace vl;

// Each benchmark builds one input string and hands it to ParseWalkDestroy, which makes a parser,
// reads the input, visits the tree and lets the parser go, all inside the timed loop. The parser's
// host string service is a single static object that this function puts into gHostStringManager on
// every call, so it has to be called before a parser is used. Its code page is shared state:
// ParseWalkDestroy sets it for the run and puts 1252 back afterwards.
hoststub::StubStringService& Service() {
  static hoststub::StubStringService service;
  gHostStringManager.store(&service);
  return service;
}

using vl::bench::Repeat;

// Pages as people paste them: headings, paragraphs with inline markup and
// links, lists, tables, comments, a little script and style.
std::string OrdinaryHTML(size_t bytes) {
  std::string out =
      "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" "
      "content=\"text/html; charset=windows-1252\"><title>R\xE9sum\xE9</title>"
      "<style>p { color: red }</style><script>if (a < b) { x = 1; }</script></head><body>\n";
  // A fixed seed with plain modulo gives the same text on every run and platform; the standard's
  // distributions may differ between libraries.
  std::mt19937 random(1);
  // The size is checked between sections only, so the result runs past bytes by part of a section
  // and the closing tags.
  for (int section = 0; out.size() < bytes; ++section) {
    out += "<h2 class=\"title\">Section " + std::to_string(section) + "</h2>\n";
    out += "<p style=\"text-transform: none\">Lorem <b>ipsum</b> dolor sit amet, <i>consectetur</i> "
           "adipiscing elit, sed do <a href=\"http://example.invalid/page" +
           std::to_string(random() % 1000) +
           ".htm\" target=_blank>eiusmod</a> tempor &amp; incididunt ut labore et dolore.<br>\n"
           "Ut enim ad minim veniam, quis nostrud exercitation ullamco laboris.</p>\n";
    out += "<!-- a comment -->\n<ul><li>first item</li><li>second <em>item</em></li></ul>\n";
    out += "<table border=1 cellpadding=\"2\"><tr><th>Name</th><th>Value</th></tr>";
    for (int row = 0; row < 4; ++row) {
      out += "<tr><td align=left>cell " + std::to_string(row) + "</td><td>" +
             std::to_string(random() % 100000) + "</td></tr>";
    }
    out += "</table>\n<div><img src=\"pic.png\" width=10 height=10/></div>\n";
  }
  out += "</body></html>\n";
  return out;
}

void ParseWalkDestroy(benchmark::State& state, const std::string& input, int32_t codePage = 1252) {
  // Any page other than 65001 runs with the host set to 1252. This call also installs the service
  // before the first parser is made.
  Service().SetCodePage(codePage == 65001 ? 65001 : 1252);
  for (auto _ : state) {
    // Made inside the loop so that its destruction, and with it the tree's, is part of the
    // measured time.
    CHTMLParser parser(nullptr, nullptr);
    benchmark::DoNotOptimize(parser.Parse(codePage, input.data(), input.size()));
    size_t nodes = 0;
    WalkHTMLTree(parser.Root(), [&](CHTMLNode* node) {
      ++nodes;
      // Adding the flag to the count keeps the call from being dropped as unused and makes its
      // cost part of the walk.
      nodes += static_cast<size_t>(node->IsDivEndAhead());
      return true;
    });
    benchmark::DoNotOptimize(nodes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
  Service().SetCodePage(1252);
}

void BM_OrdinaryHTML1MB(benchmark::State& state) {
  // The library may call a benchmark function several times while it looks for an iteration count;
  // a static input is built only once.
  static const std::string input = OrdinaryHTML(1 << 20);
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_OrdinaryHTML1MB)->Unit(benchmark::kMillisecond);

// The input is the same as above, so the two 0xE9 bytes in the title are not valid UTF-8 here; the
// rest is ASCII.
void BM_OrdinaryHTML1MBUtf8Host(benchmark::State& state) {
  static const std::string input = OrdinaryHTML(1 << 20);
  ParseWalkDestroy(state, input, 65001);
}
BENCHMARK(BM_OrdinaryHTML1MBUtf8Host)->Unit(benchmark::kMillisecond);

void BM_Nested300kDiv(benchmark::State& state) {
  // 1.5 MB with no end tag at all. A step that recursed once per level would need 300,000 stack
  // frames.
  static const std::string input = Repeat("<div>", 300000);
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_Nested300kDiv)->Unit(benchmark::kMillisecond);

void BM_150kBThen150kUnmatchedI(benchmark::State& state) {
  // No end tag here has a matching start. A search through all open elements for each would take
  // 150,000 times 150,000 steps, or 22.5 billion.
  static const std::string input = Repeat("<b>", 150000) + Repeat("</i>", 150000);
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_150kBThen150kUnmatchedI)->Unit(benchmark::kMillisecond);

void BM_CellWith200kInline(benchmark::State& state) {
  // The cell and the 200,000 inline elements in it are all left open when the input ends.
  static const std::string input = "<table><tr><td>" + Repeat("<i>", 200000);
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_CellWith200kInline)->Unit(benchmark::kMillisecond);

void BM_UnclosedQuote5MB(benchmark::State& state) {
  // Neither the closing quote nor a closing bracket ever comes, so the value runs to the end of
  // the input.
  static const std::string input = "<a title=\"" + std::string(5 << 20, 'x');
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_UnclosedQuote5MB)->Unit(benchmark::kMillisecond);

void BM_LooseCellsSharingAttributes(benchmark::State& state) {
  // One row start carries 50,000 attributes, and 50,000 cells follow after that row has ended.
  // Copying the attributes for each cell would make 2.5 billion copies.
  static const std::string input =
      "<table><tr" + Repeat(" a=1", 50000) + "><td></td></tr>" + Repeat("<td></tr>", 50000);
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_LooseCellsSharingAttributes)->Unit(benchmark::kMillisecond);

void BM_GivenBackValues(benchmark::State& state) {
  // One attribute name is followed by half a million pieces of =b in a single tag of about 1 MB.
  // Rescanning the remainder at each equals sign would take quadratic time.
  static const std::string input = "<x a" + Repeat("=b", 500000) + ">";
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_GivenBackValues)->Unit(benchmark::kMillisecond);

// Ordinary HTML with a quarter of the letters between its tags replaced: by
// zero bytes, or by bytes that are no UTF-8. The tags stay whole, so the
// whole input is read.
std::string Damaged(uint32_t seed, bool highBytes) {
  std::string out = OrdinaryHTML(1 << 20);
  std::mt19937 random(seed);
  bool inTag = false;
  for (size_t i = 1; i < out.size(); ++i) {
    const char c = out[i];
    // A bare < counts as a tag start too: from the comparison in the script, letters are kept
    // until the > that ends the script's end tag.
    if (c == '<' || c == '>') inTag = c == '<';
    // The draw comes last, so random numbers are used up only by letters that may be replaced.
    if (inTag || !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) || random() % 4 != 0) continue;
    // Setting the top bit on seven random bits gives a byte from 0x80 to 0xFF.
    out[i] = highBytes ? static_cast<char>(0x80 | (random() & 0x7F)) : '\0';
  }
  return out;
}

void BM_NulBytes1MB(benchmark::State& state) {
  static const std::string input = Damaged(3, false);
  ParseWalkDestroy(state, input);
}
BENCHMARK(BM_NulBytes1MB)->Unit(benchmark::kMillisecond);

void BM_InvalidUtf8Bytes1MB(benchmark::State& state) {
  static const std::string input = Damaged(5, true);
  ParseWalkDestroy(state, input, 65001);
}
BENCHMARK(BM_InvalidUtf8Bytes1MB)->Unit(benchmark::kMillisecond);

}  // namespace
