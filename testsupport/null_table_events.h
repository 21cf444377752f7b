// Table events that do nothing, for the programs that run the table sink
// without the layout sink behind it (benchmarks, fuzz targets): each
// overrides only the events it watches.
#pragma once
#include <cstdint>
#include <span>

#include "rtflayout/table_events.h"

namespace vl::testsupport {

class NullTableEvents : public ITableEvents {
 public:
  void* DeletingDestructor(uint32_t) override { return this; }
  void SetCellGeometry(int32_t, int32_t) override {}
  void GetPosition(int32_t* pair) override { pair[0] = pair[1] = 0; }
  void FlushText() override {}
  void Placeholder4() override {}
  void ApplyRowDefinition(const TableRowDef&, std::span<const TableCellDef>) override {}
  void RowEvent(int32_t, int32_t) override {}
  void CellEnd(int32_t) override {}
  void InTable() override {}
  void CentredRow() override {}
};

}  // namespace vl::testsupport
