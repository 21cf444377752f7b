// gstErrorDef: the module errors of the component, each with the message
// that describes it, the code the host sees and the level it raises.
#pragma once
#include <cstdint>

namespace vl {

struct ErrorDefinition {
  uint32_t errorId;
  uint32_t messageId;
  uint32_t code;
  uint32_t level;  // 2 or 3 (1 would mean no error)
};
static_assert(sizeof(ErrorDefinition) == 16);

inline constexpr uint32_t kErrorDefinitionCount = 15;
extern const ErrorDefinition gstErrorDef[kErrorDefinitionCount];

// Error ids the component raises itself.
inline constexpr uint32_t kErrorHtmlSyntax = 50001;     // message 5270: line, parser message
inline constexpr uint32_t kErrorRtfUnreadable = 50015;  // message 5271: reason, byte offset

// The record of errorId in a table, or null.
const ErrorDefinition* FindErrorDefinition(const ErrorDefinition* table, uint32_t count,
                                           uint32_t errorId);

}  // namespace vl
