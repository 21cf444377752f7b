// Feeds arbitrary bytes to the RTF tokenizer with the table sink in front of
// a recorder, as a document's parse does; every row that ends has its cells'
// colours resolved against a small colour table. Nothing may crash, hang or
// read outside the input or the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/fuzz_support.h"
#include "rtflayout/table_cell_colors.h"
#include "testsupport/null_table_events.h"

namespace {

class ResolvingEvents : public vl::testsupport::NullTableEvents {
 public:
  void ApplyRowDefinition(const vl::TableRowDef&, std::span<const vl::TableCellDef> cells) override {
    static const uint32_t kColors[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    const vl::TableCellDef* previous = nullptr;
    for (const vl::TableCellDef& def : cells) {
      vl::ResolvedCellDef cell{def};
      vl::ResolveCellColors(cell, previous, kColors);
      if (cell.background > 0xFFFFFF || cell.background < -1) std::abort();
      previous = &def;
    }
  }
  void CellEnd(int32_t index) override {
    if (index < 1) std::abort();  // a cell end always names a cell after the first
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 24)) return 0;
  ResolvingEvents events;
  vl::fuzz::RunTableSink(data, size, &events);
  return 0;
}
