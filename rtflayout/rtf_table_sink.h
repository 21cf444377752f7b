// CRtfTableSink: the first sink of an RTF document's parse. It takes the
// table control words, keeps the definition of the current row and of its
// cells, and reports rows and cells through the layout sink's table events.
// Every word that is not a table word, and every table word outside a row
// definition except "trowd" and "cell", is left to the next sink.
//
// A border word ("brdr...", "brsp") counts only after a side word of the
// row or of a cell ("trbrdrt", "clbrdrb", ...) and before the next "cellx",
// "intbl" or "cell"; anywhere else it is a paragraph border word and is
// left to the next sink as well.
#pragma once
#include <cstdint>
#include <vector>

#include "richtext/rtf_sink.h"
#include "rtflayout/table_definitions.h"
#include "rtflayout/table_events.h"

namespace vl {

class CRtfTableSink final : public IRtfSink {
 public:
  CRtfTableSink() = default;
  CRtfTableSink(const CRtfTableSink&) = delete;
  CRtfTableSink& operator=(const CRtfTableSink&) = delete;
  ~CRtfTableSink() = default;

  // The layout sink's table events, borrowed; given before the parse starts.
  // Without them the sink takes no word.
  void SetTableEvents(ITableEvents* events) { m_events = events; }

  int32_t Begin() override { return 1; }
  int32_t SetOutputFileName(const char16_t*) override { return 1; }
  int32_t OnChar(int32_t) override { return 0; }
  int32_t OnUnicodeChar(char16_t) override { return 1; }
  int32_t End() override { return 1; }
  int32_t OnControlSymbol(int32_t) override { return 1; }
  int32_t OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) override;
  int32_t SetState(RtfState*) override { return 1; }
  int32_t OnGroupEnd(const RtfState*) override { return 1; }
  int32_t OnColorTableEntryEnd() override { return 1; }
  int32_t OnFontTableEntryEnd(const char16_t*) override { return 1; }
  int32_t SetBackgroundColor(int32_t) override { return 1; }
  int32_t OnHyperlink(const char16_t*) override { return 1; }
  int32_t BeforeChar() override { return 1; }
  int32_t WriteMarkup(const char16_t*) override { return 1; }
  int32_t OnPictureData(const char*, int32_t, int64_t) override { return 1; }

  // What the sink holds, for its tests.
  const TableRowDef& RowDefinition() const { return m_row; }
  const std::vector<TableCellDef>& CellDefinitions() const { return m_cells; }
  bool InRowDefinition() const { return m_inRowDefinition; }
  int32_t CellIndex() const { return m_cellIndex; }

 private:
  // Who owns the current border.
  enum class BorderOwner { kNone, kRow, kCell };

  // A row definition starts ("trowd"), ending the open one first.
  void StartRow();
  // The open row ends with a TableRowCode.
  void EndRow(int32_t code);
  // "cell": the content that follows goes to the next cell.
  void EndCell();
  // The current cell definition, made and appended when none is current.
  TableCellDef& CurrentCell();
  // The current border, or null when no side is named.
  TableBorderDef* CurrentBorder();
  void SelectBorder(BorderOwner owner, int32_t side);
  // The words of each scope inside a row definition.
  void ApplyRowWord(int32_t id, int32_t value);
  void ApplyCellWord(int32_t id, int32_t value);
  void ApplyBorderWord(TableBorderDef& border, int32_t id, int32_t value);

  ITableEvents* m_events = nullptr;
  TableRowDef m_row;
  // The cell definitions of the row; while a definition is current it is
  // the last one.
  std::vector<TableCellDef> m_cells;
  bool m_cellOpen = false;
  BorderOwner m_borderOwner = BorderOwner::kNone;
  int32_t m_borderSide = 0;
  bool m_inRowDefinition = false;
  bool m_centred = false;
  int32_t m_cellIndex = -1;
};

}  // namespace vl
