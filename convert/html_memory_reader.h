// CMemoryReader: the byte source of the HTML scanner, over a buffer it does
// not own.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vl {

class CMemoryReader {
 public:
  static constexpr int32_t kNoReadYet = 0x7fffffff;

  // A null data pointer reads as an empty text.
  CMemoryReader(const void* data, size_t length);

  // Copies min(n, what is left) bytes into destination and answers the
  // count. At the end it stores one zero byte at destination (when n > 0)
  // and answers 0.
  size_t Read(void* destination, size_t n);

  size_t Length() const { return m_length; }
  size_t Position() const { return m_position; }
  // Bytes of the last read, kNoReadYet before the first (saturated).
  int32_t LastCount() const { return m_lastCount; }

 private:
  const uint8_t* m_data;
  size_t m_length;
  size_t m_position = 0;
  int32_t m_lastCount = kNoReadYet;
};

}  // namespace vl
