// The block of message records and the lookup of a record by id.
//
// A block is a run of records ended by a record length of 0. Each record,
// little-endian and unaligned:
//   0  u16  record length in bytes, header included
//   2  u16  message id (records ascend by id)
//   4  u8   flags: bits 0-1 the message kind; bit 6 set: the unpacked text
//           is UTF-16, clear: UTF-8
//   5  u16  packed text length in bytes
//   7  ...  packed text (see message_text.h)
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vl {

inline constexpr size_t kMessageRecordHeader = 7;
inline constexpr uint8_t kMessageKindMask = 0x03;
inline constexpr uint8_t kMessageUtf16Flag = 0x40;

// A message request: the caller sets the id; a lookup fills the rest.
struct MessageRequest {
  uint32_t id = 0;
  const uint8_t* text = nullptr;  // the packed text inside the block
  uint32_t packedLength = 0;
  uint32_t width = 0;             // 1 = UTF-8, 2 = UTF-16
  int32_t kind = -1;              // -1 until a record is found

  MessageRequest() = default;
  explicit MessageRequest(uint32_t messageId) : id(messageId) {}
};

// The offsets of the records of one block, for a binary search by id.
class MessageIndex {
 public:
  // Walks the block (at most size bytes). A record that is shorter than its
  // header or runs past the block ends the walk: the records before it stay
  // usable.
  MessageIndex(const uint8_t* block, size_t size);

  // Fills the request from the record of its id; false (the request
  // unchanged) when there is none. Ids above 65535 are never found.
  bool Find(MessageRequest& request) const;

  uint32_t Count() const { return static_cast<uint32_t>(m_offsets.size() - 1); }
  // Record starts from the block's start; the last entry is the block's end.
  const std::vector<uint32_t>& Offsets() const { return m_offsets; }

 private:
  uint16_t IdAt(uint32_t offset) const;

  const uint8_t* m_block;
  std::vector<uint32_t> m_offsets;
};

// The index of the component's own block, built once on first use (also
// when several threads ask at the same time).
const MessageIndex& ComponentMessageIndex();

// The module's message-resource operation: 1 when the request's id has a
// record in the component's block (the request filled), 0 when not (the
// request unchanged, its kind still -1).
int32_t LookupMessageResource(MessageRequest* request);

}  // namespace vl
