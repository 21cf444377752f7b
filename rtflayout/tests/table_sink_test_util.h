// A recording stand-in for the layout sink's table events, and helpers that
// run RTF through the tokenizer with a table sink in front of a recorder.
#pragma once
#include <cctype>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "richtext/rtf_event_recorder.h"
#include "richtext/rtf_text_tokenizer.h"
#include "rtflayout/rtf_table_sink.h"
#include "rtflayout/table_events.h"

namespace vl::test {

// One line an event: "row-start CODE", "row-end CODE", "flush",
// "cell-end INDEX", "in-table", "centred", "apply N" (N cells). The
// definitions of every applied row are kept.
class TableEventsRecorder : public ITableEvents {
 public:
  struct AppliedRow {
    TableRowDef row;
    std::vector<TableCellDef> cells;
  };

  void* DeletingDestructor(uint32_t) override { return this; }
  void SetCellGeometry(int32_t, int32_t) override { events.push_back("geometry"); }
  void GetPosition(int32_t* pair) override { pair[0] = pair[1] = 0; }
  void FlushText() override { events.push_back("flush"); }
  void Placeholder4() override {}
  void ApplyRowDefinition(const TableRowDef& row, std::span<const TableCellDef> cells) override {
    events.push_back("apply " + std::to_string(cells.size()));
    rows.push_back({row, std::vector<TableCellDef>(cells.begin(), cells.end())});
  }
  void RowEvent(int32_t start, int32_t code) override {
    events.push_back((start != 0 ? "row-start " : "row-end ") + std::to_string(code));
  }
  void CellEnd(int32_t index) override { events.push_back("cell-end " + std::to_string(index)); }
  void InTable() override { events.push_back("in-table"); }
  void CentredRow() override { events.push_back("centred"); }

  std::vector<std::string> events;
  std::vector<AppliedRow> rows;
};

// A table sink wired to a recorder, fed control words directly.
struct TableSinkFixture {
  TableSinkFixture() { sink.SetTableEvents(&events); }

  // Feeds the control words of `words` ("\trowd\cellx1000 ..."; anything
  // that is not a backslash word is passed over) and answers their answers.
  std::vector<int32_t> Words(const std::string& words);
  // The answer to one word.
  int32_t Word(const char* name, int32_t parameter = 0, int32_t hasParameter = 0) {
    return sink.OnControlWord(name, parameter, hasParameter);
  }

  TableEventsRecorder events;
  CRtfTableSink sink;
};

inline std::vector<int32_t> TableSinkFixture::Words(const std::string& words) {
  std::vector<int32_t> answers;
  size_t i = 0;
  while ((i = words.find('\\', i)) != std::string::npos) {
    size_t end = ++i;
    while (end < words.size() && std::isalpha(static_cast<unsigned char>(words[end]))) ++end;
    const std::string name = words.substr(i, end - i);
    size_t digits = end;
    if (digits < words.size() && words[digits] == '-') ++digits;
    while (digits < words.size() && std::isdigit(static_cast<unsigned char>(words[digits]))) ++digits;
    const bool has = digits > end && std::isdigit(static_cast<unsigned char>(words[digits - 1]));
    const int32_t parameter = has ? static_cast<int32_t>(std::stoll(words.substr(end, digits - end))) : 0;
    answers.push_back(Word(name.c_str(), parameter, has ? 1 : 0));
    i = has ? digits : end;
  }
  return answers;
}

// What a parse of RTF bytes through a table sink and a recorder behind it
// gave: the table events, and what the recorder saw (the words the table
// sink left to the next sink, the text bytes).
struct TableParse {
  int32_t run = 0;
  TableEventsRecorder events;
  std::vector<std::string> passedOn;
};

inline void ParseTable(const std::string& rtf, TableParse& out) {
  CRtfTableSink table;
  table.SetTableEvents(&out.events);
  CRtfEventRecorder next(CRtfEventRecorder::Options{.readings = false});
  CRtfTextTokenizer tok;
  tok.AddSink(&table);
  tok.AddSink(&next);
  tok.AttachBytes(rtf.data(), static_cast<uint32_t>(rtf.size()));
  if (tok.Begin() != 1) return;
  out.run = tok.Run();
  if (out.run == 1) tok.End();
  for (const std::string& e : next.Events())
    if (e.rfind("word ", 0) == 0 || e.rfind("char ", 0) == 0) out.passedOn.push_back(e);
}

}  // namespace vl::test
