#include "convert/html_memory_reader.h"

#include <cstring>

namespace vl {

namespace {
const uint8_t kEmpty[1] = {0};
}

CMemoryReader::CMemoryReader(const void* data, size_t length)
    : m_data(data ? static_cast<const uint8_t*>(data) : kEmpty), m_length(data ? length : 0) {}

size_t CMemoryReader::Read(void* destination, size_t n) {
  const size_t left = m_length - m_position;
  const size_t count = n < left ? n : left;
  if (count == 0) {
    if (n > 0 && destination != nullptr) *static_cast<uint8_t*>(destination) = 0;
    m_lastCount = 0;
    return 0;
  }
  std::memcpy(destination, m_data + m_position, count);
  m_position += count;
  m_lastCount = count > static_cast<size_t>(kNoReadYet) ? kNoReadYet : static_cast<int32_t>(count);
  return count;
}

}  // namespace vl
