// The packed message texts of the component and the code tables they are
// packed with. message_data.cpp is generated from messages.txt by
// tools/msgpack/msgpack.py; the record format is in message_table.h and the
// packing in message_text.h.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

extern const uint8_t kMessageCodeTables[4][32];
extern const uint8_t kMessageBlock[];
extern const size_t kMessageBlockSize;
extern const uint32_t kMessageRecordCount;

}  // namespace vl
