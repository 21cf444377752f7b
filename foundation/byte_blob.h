// CByteBlob: a byte buffer of a given size. Resizing does not keep the old
// contents; it is a fresh buffer for a caller (a picture, a copy of input
// bytes) to fill.
#pragma once
#include <cstdint>

namespace vl {

class CByteBlob {
 public:
  CByteBlob() = default;
  CByteBlob(const CByteBlob&) = delete;
  CByteBlob& operator=(const CByteBlob&) = delete;
  virtual ~CByteBlob();

  // Nothing when n equals the size; otherwise the data is freed and n new
  // (uninitialised) bytes allocated, none for 0. When the allocation fails
  // the blob is left empty (size 0) and the answer is false.
  virtual bool Resize(uint32_t n);
  // Resize to n, then copies n bytes in.
  bool Assign(const void* bytes, uint32_t n);

  uint8_t* Data() { return m_data; }
  const uint8_t* Data() const { return m_data; }
  uint32_t Size() const { return m_size; }
  bool IsEmpty() const { return m_size == 0; }

 private:
  uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
};

}  // namespace vl
