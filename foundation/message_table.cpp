/*
 * Turns a block of packed message records into a list of offsets and finds records in it by binary
 * search. The constructor checks each record once, so Find can read the listed headers without
 * further bounds checks. Results point into the block, which must outlive the index and the filled
 * requests.
 */
#include "foundation/message_table.h"

#include <algorithm>

#include "foundation/message_data.h"

namespace vl {

namespace {

// Reads byte by byte because a field may start at an odd address.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

MessageIndex::MessageIndex(const uint8_t* block, size_t size) : m_block(block) {
  m_offsets.push_back(0);
  size_t position = 0;
  while (block && position + 2 <= size) {
    uint16_t length = ReadU16(block + position);
    if (length == 0) break;
    // Also guarantees that the id and packed length read below lie inside the block.
    if (length < kMessageRecordHeader || position + length > size) break;
    uint16_t packed = ReadU16(block + position + 5);
    if (kMessageRecordHeader + packed > length) break;
    // The search needs ascending ids: a record out of order ends the block.
    if (m_offsets.size() > 1 && ReadU16(block + position + 2) <= IdAt(m_offsets[m_offsets.size() - 2]))
      break;
    position += length;
    m_offsets.push_back(static_cast<uint32_t>(position));
  }
}

uint16_t MessageIndex::IdAt(uint32_t offset) const { return ReadU16(m_block + offset + 2); }

bool MessageIndex::Find(MessageRequest& request) const {
  // Checked before narrowing; otherwise id 0x10001 would match record 1.
  if (request.id > 0xFFFF) return false;
  uint16_t id = static_cast<uint16_t>(request.id);
  auto first = m_offsets.begin();
  auto last = m_offsets.end() - 1;  // the block's end is no record
  auto it = std::lower_bound(first, last, id,
                             [this](uint32_t offset, uint16_t key) { return IdAt(offset) < key; });
  if (it == last || IdAt(*it) != id) return false;
  const uint8_t* record = m_block + *it;
  uint8_t flags = record[4];
  request.text = record + kMessageRecordHeader;
  request.packedLength = ReadU16(record + 5);
  request.kind = flags & kMessageKindMask;
  request.width = (flags & kMessageUtf16Flag) ? 2 : 1;
  return true;
}

const MessageIndex& ComponentMessageIndex() {
  static const MessageIndex index(kMessageBlock, kMessageBlockSize);
  return index;
}

int32_t LookupMessageResource(MessageRequest* request) {
  if (request == nullptr) return 0;
  return ComponentMessageIndex().Find(*request) ? 1 : 0;
}

}  // namespace vl
