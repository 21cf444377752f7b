// The records through which the component describes itself to the host
// (InfoComposante) and hands out message texts (CommandeComposante).
#pragma once
#include <cstddef>
#include <cstdint>

#include "hostabi/call_block.h"

namespace vl::hostabi {

// InfoComposante codes.
enum InfoCode : uint32_t {
  kInfoTableCount = 0,          // 13
  kInfoComponentNumber = 1,     // 5
  kInfoComponentObjectKind = 2, // 60
  kInfoVersion3 = 3,            // 1
  kInfoStringPlus3 = 4,         // string table entry 3 + index
  kInfoConstants = 23,          // the constants table
  kInfoConstantCount = 24,
  kInfoFunctions = 33,          // the language-function table
  kInfoFunctionCount = 34,
  kInfoString = 39,             // string table entry index
  kInfoDescriptionBlock = 40,
  kInfoDescriptionBlockSize = 41,
};

// One overload of a language function. On the host's original platform the
// record was 20 bytes; it grows here because it holds pointers.
struct OverloadRecord {
  LanguageEntryFn entry;
  uint32_t reserved1;
  uint32_t reserved2;
  const uint32_t* types;  // result type, then one per parameter, then 0
  uint32_t parameterCount;
};

// One language function (28 bytes originally; grows with its pointer).
struct FunctionRecord {
  uint32_t id;
  uint32_t reserved1;
  uint32_t reserved2;
  uint32_t flags;
  uint32_t one;            // 1
  uint16_t index;          // the record's index in the table
  uint8_t five;            // 5
  uint8_t overloadCount;
  const OverloadRecord* overloads;
};
static_assert(offsetof(FunctionRecord, index) == 20);
static_assert(offsetof(FunctionRecord, overloadCount) == 23);
static_assert(offsetof(FunctionRecord, overloads) == 24);
static_assert(offsetof(OverloadRecord, types) == sizeof(void*) + 8);

#pragma pack(push, 1)
// One constant: 26 packed bytes, unchanged from the host's original layout.
struct ConstantRecord {
  uint32_t id;
  uint32_t nameMessageId;  // the constant's name is that message's text
  uint32_t reserved1;      // 0
  uint32_t fixed;          // 0x03200610
  uint32_t reserved2;      // 0
  uint32_t value;
  uint16_t tail;           // 0x0805
};
#pragma pack(pop)
static_assert(sizeof(ConstantRecord) == 26);
inline constexpr uint32_t kConstantFixedWord = 0x03200610;
inline constexpr uint16_t kConstantTailWord = 0x0805;

// CommandeComposante commands.
inline constexpr uint32_t kCommandMessageText = 3;  // argument: MessageTextRequest*
inline constexpr uint32_t kCommandMessageKind = 4;  // argument: the message id

// The argument of command 3: the component fills `buffer` (capacity in
// characters) with the text of `messageId`, stores the number of
// characters written in `answer` and answers it.
struct MessageTextRequest {
  uint32_t reserved;
  uint32_t messageId;
  char16_t* buffer;
  uint32_t capacity;
  uint32_t answer;
};

}  // namespace vl::hostabi
