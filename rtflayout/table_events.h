// The interface through which the table sink tells the layout sink about
// table rows and cells while an RTF document is parsed. The layout sink
// implements it as its second operation table; the slots keep this order.
#pragma once
#include <cstdint>
#include <span>

#include "hostabi/placeholder_slots.h"
#include "rtflayout/table_definitions.h"

namespace vl {

// Codes of RowEvent: why a row starts or ends.
enum TableRowCode : int32_t {
  kTableRowByDefinition = 2,  // \trowd (starting a row, or ending the open one)
  kTableRowByRowEnd = 5,      // \row
};

struct ITableEvents {
  // slot 0: destroys the object behind the interface; frees its memory when
  // flags bit 0 is set. Answers the object.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
  // slot 1: the position and width of a cell (the layout takes its geometry
  // from the definitions instead).
  virtual void SetCellGeometry(int32_t position, int32_t width) = 0;
  // slot 2: the current position as a pair of words.
  virtual void GetPosition(int32_t* pair) = 0;
  // slot 3: the text collected so far becomes a node.
  virtual void FlushText() = 0;
  // slot 4: no operation.
  VL_PLACEHOLDER_SLOT(4)
  // slot 5: the row that ends takes its definition and its cells' definitions
  // in order; both are valid during the call only.
  virtual void ApplyRowDefinition(const TableRowDef& row, std::span<const TableCellDef> cells) = 0;
  // slot 6: a row starts (start 1) or ends (start 0); code is a TableRowCode.
  virtual void RowEvent(int32_t start, int32_t code) = 0;
  // slot 7: a cell ended; index is the cell the following content goes to.
  virtual void CellEnd(int32_t index) = 0;
  // slot 8: the following paragraphs are in a table.
  virtual void InTable() = 0;
  // slot 9: the row that ends is centred.
  virtual void CentredRow() = 0;
};

}  // namespace vl
