/*
 * Turns RTF table control words into a row definition with its cells and into row, cell and
 * text-flush events. OnControlWord looks the word up, leaves what it does not take to the next
 * sink, and sends the rest by scope to a row, cell or border handler. A side word selects a border
 * that later border words fill in, and the row's end hands the collected definition to the events.
 */
#include "rtflayout/rtf_table_sink.h"

#include <limits>

#include "rtflayout/rtf_table_keywords.h"

namespace vl {

int32_t CRtfTableSink::OnControlWord(const char* name, int32_t parameter, int32_t hasParameter) {
  if (m_events == nullptr) return kRtfWordNotMine;
  const RtfTableKeywordHit word = LookupTableKeyword(name);
  if (word.id == kTableWordNone) return kRtfWordNotMine;
  if (!m_inRowDefinition) {
    // "intbl" also reaches the next sink: the paragraph is in a table.
    if (word.id == kTableWordIntbl) m_events->InTable();
    if (word.id != kTableWordTrowd && word.id != kTableWordCell) return kRtfWordNotMine;
  }
  // A word without a number counts as 0, so a bare "brdrcf" selects colour index 0, not the -1
  // that means none.
  const int32_t value = hasParameter != 0 ? parameter : 0;
  switch (word.scope) {
    case kTableScopeCell:
      ApplyCellWord(word.id, value);
      return kRtfWordDone;
    case kTableScopeBorder: {
      TableBorderDef* border = CurrentBorder();
      if (border == nullptr) return kRtfWordNotMine;  // a paragraph border word
      ApplyBorderWord(*border, word.id, value);
      return kRtfWordDone;
    }
    case kTableScopeInTable:
      if (word.id == kTableWordCell) {
        EndCell();
      } else {
        // Border words after this belong to the paragraph, so the selected side is dropped and
        // CurrentBorder answers null for them.
        SelectBorder(BorderOwner::kNone, 0);
        m_events->InTable();
        if (m_cellIndex < 0) {
          m_cellIndex = 0;
          m_events->FlushText();
        }
      }
      return kRtfWordDone;
    default:
      ApplyRowWord(word.id, value);
      return kRtfWordDone;
  }
}

// An open row has to be ended before anything is reset, because EndRow still reports its centring,
// row words and cells.
void CRtfTableSink::StartRow() {
  if (m_inRowDefinition) EndRow(kTableRowByDefinition);
  m_centred = false;
  m_inRowDefinition = true;
  m_cells.clear();
  m_cellOpen = false;
  m_row = TableRowDef{};
  SelectBorder(BorderOwner::kNone, 0);
  m_cellIndex = -1;
  m_events->RowEvent(1, kTableRowByDefinition);
}

// The definition goes out after the end event and the centring. Cells and cell index are not reset
// here, so a "cell" that comes after "row" still counts against this row until StartRow clears
// them.
void CRtfTableSink::EndRow(int32_t code) {
  m_events->RowEvent(0, code);
  if (m_centred) m_events->CentredRow();
  m_events->ApplyRowDefinition(m_row, m_cells);
  m_inRowDefinition = false;
}

// With two cells defined and the index at 0, the first "cell" moves it to 1 and reports
// CellEnd(1), the cell that follows; the second finds it at the last cell and only flushes. With
// no cells, last is -1, which equals the starting index, so that too only flushes.
void CRtfTableSink::EndCell() {
  SelectBorder(BorderOwner::kNone, 0);
  const int64_t last = static_cast<int64_t>(m_cells.size()) - 1;
  if (m_cellIndex == last) {
    // Text after the last defined cell stays in that cell.
    m_events->FlushText();
    return;
  }
  if (m_cellIndex < 0) m_cellIndex = 0;
  if (m_cellIndex < std::numeric_limits<int32_t>::max()) ++m_cellIndex;
  m_events->FlushText();
  m_events->CellEnd(m_cellIndex);
}

// The reference holds only until the next emplace_back, which may move the vector's elements, so
// it is taken afresh for each word.
TableCellDef& CRtfTableSink::CurrentCell() {
  if (!m_cellOpen) {
    m_cells.emplace_back();
    m_cellOpen = true;
  }
  return m_cells.back();
}

// Looked up for each word from owner and side; a stored pointer would dangle once m_cells grows or
// is cleared.
TableBorderDef* CRtfTableSink::CurrentBorder() {
  switch (m_borderOwner) {
    case BorderOwner::kRow:
      return &m_row.borders[m_borderSide];
    case BorderOwner::kCell:
      return m_cellOpen ? &m_cells.back().borders[m_borderSide] : nullptr;
    default:
      return nullptr;
  }
}

void CRtfTableSink::SelectBorder(BorderOwner owner, int32_t side) {
  m_borderOwner = owner;
  m_borderSide = side;
}

void CRtfTableSink::ApplyRowWord(int32_t id, int32_t value) {
  switch (id) {
    case kTableWordTrowd: StartRow(); return;
    case kTableWordRow: EndRow(kTableRowByRowEnd); return;
    case kTableWordTrgaph: m_row.gap = value; return;
    case kTableWordTrleft: m_row.leftEdge = value; return;
    case kTableWordTrrh: m_row.height = value; return;
    case kTableWordTrpaddl: m_row.padLeft = value; return;
    case kTableWordTrpaddt: m_row.padTop = value; return;
    case kTableWordTrpaddr: m_row.padRight = value; return;
    case kTableWordTrpaddb: m_row.padBottom = value; return;
    case kTableWordTrcbpat: m_row.backgroundIndex = value; return;
    case kTableWordTrcfpat: m_row.foregroundIndex = value; return;
    case kTableWordTrqc: m_centred = true; return;
    case kTableWordTrbrdrt: SelectBorder(BorderOwner::kRow, kTableSideTop); return;
    case kTableWordTrbrdrl: SelectBorder(BorderOwner::kRow, kTableSideLeft); return;
    case kTableWordTrbrdrb: SelectBorder(BorderOwner::kRow, kTableSideBottom); return;
    case kTableWordTrbrdrr: SelectBorder(BorderOwner::kRow, kTableSideRight); return;
    // The inside borders are not kept: their border words must not restyle
    // the side named before them.
    case kTableWordTrbrdrh:
    case kTableWordTrbrdrv: SelectBorder(BorderOwner::kNone, 0); return;
    default:
      if (const int32_t pattern = TablePatternCodeOf(id); pattern != 0) m_row.patternCode = pattern;
      return;
  }
}

void CRtfTableSink::ApplyCellWord(int32_t id, int32_t value) {
  // Fetched before the switch, so even a cell word that sets nothing opens a definition, and
  // "cellx1000" followed directly by "cellx2000" gives two cells with default values and those
  // right edges.
  TableCellDef& cell = CurrentCell();
  switch (id) {
    case kTableWordCellx:
      cell.rightEdge = value;
      m_cellOpen = false;  // the definition is complete
      SelectBorder(BorderOwner::kNone, 0);
      return;
    case kTableWordClbrdrt: SelectBorder(BorderOwner::kCell, kTableSideTop); return;
    case kTableWordClbrdrl: SelectBorder(BorderOwner::kCell, kTableSideLeft); return;
    case kTableWordClbrdrb: SelectBorder(BorderOwner::kCell, kTableSideBottom); return;
    case kTableWordClbrdrr: SelectBorder(BorderOwner::kCell, kTableSideRight); return;
    // The diagonals are not kept either.
    case kTableWordCldglu:
    case kTableWordCldgll: SelectBorder(BorderOwner::kNone, 0); return;
    case kTableWordClpadl: cell.padLeft = value; return;
    case kTableWordClpadt: cell.padTop = value; return;
    case kTableWordClpadr: cell.padRight = value; return;
    case kTableWordClpadb: cell.padBottom = value; return;
    case kTableWordClshdng: cell.shading = value; return;
    case kTableWordClcbpat: cell.backgroundIndex = value; return;
    case kTableWordClcfpat: cell.foregroundIndex = value; return;
    case kTableWordClvertalt: cell.verticalAlign = kTableAlignTop; return;
    case kTableWordClvertalc: cell.verticalAlign = kTableAlignCentre; return;
    case kTableWordClvertalb: cell.verticalAlign = kTableAlignBottom; return;
    default:
      if (const int32_t pattern = TablePatternCodeOf(id); pattern != 0) cell.patternCode = pattern;
      return;
  }
}

void CRtfTableSink::ApplyBorderWord(TableBorderDef& border, int32_t id, int32_t value) {
  switch (id) {
    case kTableWordBrdrw: border.width = value; return;
    case kTableWordBrdrcf: border.colorIndex = value; return;
    case kTableWordBrsp: border.spacing = value; return;
    // Clears the width of all four sides of the open cell, not just one; style, spacing and colour
    // index stay.
    case kTableWordBrdrtbl:
      // Only a cell definition has borders to clear; after "cellx" or a row
      // side word there is none.
      if (m_cellOpen)
        for (TableBorderDef& side : m_cells.back().borders) side.width = 0;
      return;
    default:
      if (const int32_t style = TableBorderStyleOf(id); style != 0) border.style = style;
      return;
  }
}

}  // namespace vl
