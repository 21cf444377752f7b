// What the component tells the host about itself through InfoComposante: a
// few fixed numbers, the language-function table with its overloads and
// parameter types, the constants table, a string table and a description
// block in the host's own format.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "hostabi/description_tables.h"

namespace vl {

inline constexpr uint32_t kFunctionCount = 14;
inline constexpr uint32_t kConstantCount = 10;
inline constexpr uint32_t kStringTableSize = 6;
inline constexpr uint32_t kDescriptionBlockSize = 739;

#pragma pack(push, 1)
// The constants, then a u32 0.
struct ConstantsTable {
  hostabi::ConstantRecord records[kConstantCount];
  uint32_t end;
};
#pragma pack(pop)
static_assert(sizeof(ConstantsTable) == kConstantCount * 26 + 4);

extern const hostabi::FunctionRecord kFunctionTable[kFunctionCount];
extern const ConstantsTable kConstantsTable;
extern const char16_t* const kStringTable[kStringTableSize];
extern const std::array<uint8_t, kDescriptionBlockSize> kDescriptionBlock;

// The answer to a description query (a number or a pointer); 0 for a code
// the host does not define and for an index outside its table. Needs no
// attach and no service.
uintptr_t InfoComposante(uint32_t code, uint32_t index);

}  // namespace vl
