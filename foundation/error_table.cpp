#include "foundation/error_table.h"

namespace vl {

const ErrorDefinition gstErrorDef[kErrorDefinitionCount] = {
    {50001, 5270, 1, 2},         {50002, 6309, 50002, 2}, {50003, 6310, 50003, 2},
    {50004, 6311, 50004, 2},     {50005, 6312, 50005, 2}, {50006, 6313, 50006, 2},
    {50007, 6314, 50007, 2},     {50008, 6315, 50008, 2}, {50009, 6316, 50009, 2},
    {50010, 6317, 50010, 3},     {50011, 6318, 50011, 3}, {50012, 6356, 50012, 3},
    {50013, 6358, 50013, 2},     {50014, 6373, 50014, 2}, {50015, 5271, 50015, 2},
};

const ErrorDefinition* FindErrorDefinition(const ErrorDefinition* table, uint32_t count,
                                           uint32_t errorId) {
  if (table == nullptr) return nullptr;
  for (uint32_t i = 0; i < count; ++i)
    if (table[i].errorId == errorId) return &table[i];
  return nullptr;
}

}  // namespace vl
