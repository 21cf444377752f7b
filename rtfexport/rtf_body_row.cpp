// One line of flow mode: the pending row of elements, in reading order.
// Table cells get a row definition ("\trowd" with a "\cellx" per cell),
// other elements tab stops; both are written once, before the first element
// of their kind.
#include <string>

#include "rtfexport/export_driver.h"

namespace vl {

namespace {

constexpr uint32_t kNoColorValue = 0xFFFFFFFFu;

int32_t Saturate(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v); }

}  // namespace

void CRtfExportDriver::CollectRowWords(std::u16string* rowDefinition, std::u16string* tabStops) {
  bool ok = true;
  CReportElement* p = nullptr;
  for (CReportElement* e : m_pendingRow) {
    const int32_t alignment = GetAlignment(e);
    int32_t tabPosition = e->GetX();
    const char16_t* tabKind = u"";
    if (alignment == 3) {
      tabPosition = e->GetRight();
      tabKind = u"\\tqr";
    } else if (alignment == 2) {
      tabPosition = Saturate(e->GetX() + (static_cast<int64_t>(e->GetRight()) - e->GetX()) / 2);
      tabKind = u"\\tqc";
    }
    if (e->IsInTable() && (p == nullptr || !p->IsInTable()))
      ok = ok && AppendFormat(*rowDefinition, u"\\trowd\\trleft%d\\trrh%d", MicrometresToTwips(e->GetX()),
                              -MicrometresToTwips(e->GetHeight()));
    e->JoinCellIfInside(p);
    if (e->IsInTable()) {
      e->SetRowEnd(1);
      if (p != nullptr) p->SetRowEnd(0);
      // An empty cell fills the gap between two cells.
      if (HasGapBetween(p, e)) ok = ok && AppendFormat(*rowDefinition, u"\\cellx%d", MicrometresToTwips(e->GetX()));
      const struct {
        uint32_t color;
        const char16_t* word;
      } colors[] = {
          {e->GetBackgroundColor(), u"\\clcbpat%d"},
          {e->GetTopBorderColor(), u"\\clbrdrt\\brdrs\\brdrcf%d"},
          {e->GetBottomBorderColor(), u"\\clbrdrb\\brdrs\\brdrcf%d"},
          {e->GetLeftBorderColor(), u"\\clbrdrl\\brdrs\\brdrcf%d"},
          {e->GetRightBorderColor(), u"\\clbrdrr\\brdrs\\brdrcf%d"},
      };
      for (const auto& c : colors)
        if (c.color != kNoColorValue) ok = ok && AppendFormat(*rowDefinition, c.word, FindColor(c.color));
      const int32_t vertical = GetVerticalAlignment(e);
      if (vertical == 6) ok = ok && AppendFormat(*rowDefinition, u"\\clvertalc");
      if (vertical == 7) ok = ok && AppendFormat(*rowDefinition, u"\\clvertalb");
      ok = ok && AppendFormat(*rowDefinition, u"\\cellx%d", MicrometresToTwips(e->GetRight()));
    } else if (e->IsRightOf(p) || *tabKind != 0) {
      ok = ok && AppendFormat(*tabStops, u"%s\\tx%d", tabKind, MicrometresToTwips(tabPosition));
    }
    p = e;
  }
  if (!ok) m_file.MarkFailed();
}

// The words that place a cell's content: a gap cell, the paragraph in the
// table, and the content's alignment or its distance to the cell's edge.
void CRtfExportDriver::WriteCellStart(CReportElement* p, CReportElement* e) {
  if (HasGapBetween(p, e)) m_file.Printf(u"\\cell ");
  m_file.Printf(u"\\pard\\intbl ");
  const int32_t alignment = GetAlignment(e);
  if (alignment == 2) {
    m_file.Printf(u"\\qc ");
  } else if (alignment == 3) {
    const int32_t n = MicrometresToTwips(Saturate(static_cast<int64_t>(e->GetWidth()) - e->GetRightDistance()));
    if (e->HasText() && e->GetRightDistance() > 0 && n > 1)
      m_file.Printf(u"\\tqr\\tx%d\\tab ", n);
    else
      m_file.Printf(u"\\qr ");
  } else {
    const int32_t n = MicrometresToTwips(e->GetLeftDistance());
    if (e->HasText() && n > 1) m_file.Printf(u"\\tx%d\\tab ", n);
  }
}

void CRtfExportDriver::WriteRow() {
  std::u16string rowDefinition;
  std::u16string tabStops;
  CollectRowWords(&rowDefinition, &tabStops);
  CReportElement* p = nullptr;
  for (CReportElement* e : m_pendingRow) {
    WriteAndFree(e->IsInTable() ? &rowDefinition : &tabStops);
    m_file.Printf(u"\\plain ");
    if (e->IsInTable()) {
      WriteCellStart(p, e);
    } else if (e->IsRightOf(p) || IsCentredOrRight(e)) {
      m_file.Printf(u"\\tab ");
    }
    WriteElement(e);
    p = e;
  }
  // A table row ends the paragraph only when the next line is no table.
  CReportElement* last = m_pendingRow.empty() ? nullptr : m_pendingRow.back();
  if (last == nullptr || !last->IsInTable() || (m_rowCursor != nullptr && !m_rowCursor->IsInTable()))
    m_file.Printf(u"\\par \\pard%s", Rtl());
  m_pendingRow.clear();
}

}  // namespace vl
