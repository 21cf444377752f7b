// Table rows from arbitrary RTF: the tokenizer feeds the table sink, whose
// events build rows as the layout sink does (a run per flushed text in a
// table, cells ended, centred rows, definitions with colours resolved
// against a small table). The rows are then laid out at 600 px on a 96-dpi
// context and at 3000 px on a 600-dpi one, drawn, walked for elements and
// for a fit count, whatever sizes the definitions give. Nothing may crash,
// hang or read outside the input or the colour table.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "hoststub/painter/font_metrics_mode.h"
#include "hoststub/painter/stub_painter.h"
#include "rtflayout/layout_node_list.h"
#include "rtflayout/line_list.h"
#include "rtflayout/line_visitors.h"
#include "rtflayout/table_row_node.h"
#include "rtflayout/text_run_node.h"
#include "testsupport/null_table_events.h"
#include "testsupport/painter_stand_in.h"

namespace {

constexpr int32_t kMaxNodes = 4096;
const uint32_t kColors[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// The layout stand-in's display, and a printer of 600 dpi.
struct Host {
  vl::testsupport::LayoutStandIn layout{vl::hoststub::FontMetricsMode::kFixed};
  vl::testsupport::DeviceContext printer{vl::DT_RASPRINTER, 600};
};

// The layout sink's part in building rows, with a text run of one letter
// standing for every flushed text.
class RowBuilder final : public vl::testsupport::NullTableEvents {
 public:
  explicit RowBuilder(vl::CLayoutNodeList* list) : m_list(list) {}

  void FlushText() override {
    if (!m_inTable || m_last == nullptr || m_nodes >= kMaxNodes) return;
    vl::CTextRunNode* run = vl::CTextRunNode::New(m_list);
    if (run == nullptr) return;
    run->SetText(m_nodes % 3 == 0 ? u"ab cd" : u"x");
    vl::CTableRowNode* row = m_current != nullptr ? m_current : m_last;
    if (!row->AddNode(run)) run->Release();
    ++m_nodes;
  }
  void ApplyRowDefinition(const vl::TableRowDef& row, std::span<const vl::TableCellDef> cells) override {
    if (m_current != nullptr) m_current->ApplyDefinition(row, cells, kColors);
    m_current = nullptr;
  }
  void RowEvent(int32_t start, int32_t code) override {
    if (start != 0 && code == vl::kTableRowByDefinition && m_last != nullptr && m_last->HoldsNoContent())
      m_last->MarkEmpty();
    if (start == 0 || m_list->Count() >= kMaxNodes) return;
    vl::CTableRowNode* row = vl::CTableRowNode::New(m_list);
    if (row == nullptr) return;
    if (!m_list->Append(row)) {
      row->Release();
      return;
    }
    m_current = m_last = row;
  }
  void CellEnd(int32_t index) override {
    if (m_current != nullptr) {
      m_current->EndCell();
    } else if (m_last != nullptr) {
      m_last->EndCellAt(index);
    }
  }
  void InTable() override { m_inTable = true; }
  void CentredRow() override {
    if (m_current != nullptr) m_current->SetCentred();
  }

 private:
  vl::CLayoutNodeList* m_list;
  vl::CTableRowNode* m_current = nullptr;
  vl::CTableRowNode* m_last = nullptr;
  bool m_inTable = false;
  int32_t m_nodes = 0;
};

void Exercise(vl::CLayoutNodeList& list, vl::hostabi::IGraphicsContext* context, int32_t width) {
  vl::CLineList lines;
  lines.LayOut(list.Nodes(), context, width);
  vl::CDrawVisitor draw(context, 0, 0, 1 << 20);
  lines.Walk(&draw, 0);
  vl::CFitCountVisitor fit(1 << 20);
  lines.Walk(&fit, 1);
  vl::CDynArrayOf<vl::hostabi::ILayoutElement*> elements{16};
  vl::CElementVisitor visitor(&elements, context, 0, 0, 0);
  lines.Walk(&visitor, 0);
  for (vl::hostabi::ILayoutElement* element : elements) element->Release();
  static_cast<vl::hoststub::StubPainter*>(context->GetPainter())->ClearCalls();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Host host;
  if (size > (1u << 20)) return 0;
  vl::CLayoutNodeList list;
  {
    RowBuilder rows(&list);
    vl::fuzz::RunTableSink(data, size, &rows);
  }
  Exercise(list, host.layout.Context(), 600);
  Exercise(list, host.printer.Context(), 3000);
  Exercise(list, host.layout.Context(), 600);  // back on the first device
  for (int32_t i = 0; i < list.Count(); ++i) {
    auto* row = static_cast<vl::CTableRowNode*>(list.At(i));
    if (row->GetLength(0, -1) < 1 || row->GetText() == nullptr) __builtin_trap();
  }
  list.ReleaseNodes();
  return 0;
}
