// What the table sink costs a document's parse: the tokenizer with the table
// sink in front of a recorder that keeps nothing, against the recorder alone,
// on ordinary paragraphs (every word is looked up in the table words) and on
// a document made of table rows.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtflayout/rtf_table_keywords.h"
#include "rtflayout/rtf_table_sink.h"
#include "testsupport/null_table_events.h"

namespace {

using namespace vl;

// Adds up the cells of the row definitions the table sink reports, so a run can show that tables
// were recognised. Without the sink in the tokenizer nothing calls it and the count stays 0.
class CountingEvents : public testsupport::NullTableEvents {
 public:
  void ApplyRowDefinition(const TableRowDef&, std::span<const TableCellDef> cells) override {
    cellCount += static_cast<int64_t>(cells.size());
  }

  int64_t cellCount = 0;
};

// Appends whole blocks until the size reaches bytes, so the result overshoots by less than one
// block plus the brace that closes the header's group. An empty block would loop forever.
std::string Document(size_t bytes, const std::string& block) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\n";
  while (rtf.size() < bytes) rtf += block;
  rtf += "}";
  return rtf;
}

const std::string kParagraph =
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 The quick brown fox jumps over the lazy dog, "
    "{\\b bold words} and {\\i italic ones}, then more plain text that runs on.\\par\n";

// One row of ten bordered cells: first the definition, then the contents. The ten \cellx edges run
// from 900 to 9000 twips, and ten \cell words must match them.
std::string TableRow() {
  std::string row = "\\trowd\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10\\trbrdrb\\brdrs\\brdrw10\n";
  for (int i = 1; i <= 10; ++i)
    row += "\\clvertalt\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
           "\\clbrdrr\\brdrs\\brdrw10\\clcbpat1\\cellx" + std::to_string(i * 900) + "\n";
  row += "\\pard\\intbl";
  for (int i = 0; i < 10; ++i) row += " cell text\\cell";
  return row + "\\row\n";
}

void Parse(benchmark::State& state, const std::string& rtf, bool withTableSink) {
  int64_t cells = 0;
  for (auto _ : state) {
    // Events, sinks and tokenizer are built anew in each pass, so no parse starts from another's
    // state. The table sink is built in the baseline too, which leaves its part in the parse as
    // the difference.
    CountingEvents events;
    CRtfTableSink table;
    table.SetTableEvents(&events);
    CRtfEventRecorder::Options options;
    options.record = false;
    CRtfEventRecorder next(options);
    CRtfTextTokenizer tok;
    if (withTableSink) tok.AddSink(&table);
    tok.AddSink(&next);
    tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
    if (!tok.Begin() || !tok.Run()) state.SkipWithError("the run failed");
    tok.End();
    // Overwritten, not summed: the counter gives the cells of one parse, however many iterations
    // ran.
    cells = events.cellCount;
  }
  state.counters["cells"] = static_cast<double>(cells);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(rtf.size()));
}

void BM_Paragraphs8MB(benchmark::State& state) {
  // Static, because the library may call this function several times, and both arguments then
  // parse the same bytes.
  static const std::string rtf = Document(8u << 20, kParagraph);
  Parse(state, rtf, state.range(0) != 0);
}
BENCHMARK(BM_Paragraphs8MB)->ArgName("tablesink")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TableRows8MB(benchmark::State& state) {
  static const std::string rtf = Document(8u << 20, TableRow());
  Parse(state, rtf, state.range(0) != 0);
}
BENCHMARK(BM_TableRows8MB)->ArgName("tablesink")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lookup alone, over words of ordinary text and of tables.
void BM_LookupTableKeyword(benchmark::State& state) {
  static const char* const kWords[] = {"pard", "sa", "sl", "slmult", "f", "fs", "b", "i", "par", "cf",
                                       "trowd", "cellx", "clbrdrt", "brdrs", "brdrw", "intbl", "cell", "row"};
  int64_t found = 0;
  // Summing the ids makes the lookup results count for something, so the compiler can't drop the
  // loop.
  for (auto _ : state)
    for (const char* word : kWords) found += LookupTableKeyword(word).id;
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(std::size(kWords)));
}
BENCHMARK(BM_LookupTableKeyword);

}  // namespace
