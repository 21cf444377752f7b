#include "foundation/byte_blob.h"

#include <cstdlib>
#include <cstring>

namespace vl {

CByteBlob::~CByteBlob() { std::free(m_data); }

bool CByteBlob::Resize(uint32_t n) {
  if (n == m_size) return true;
  std::free(m_data);
  m_data = nullptr;
  m_size = 0;
  if (n == 0) return true;
  m_data = static_cast<uint8_t*>(std::malloc(n));
  if (m_data == nullptr) return false;
  m_size = n;
  return true;
}

bool CByteBlob::Assign(const void* bytes, uint32_t n) {
  if (n > 0 && bytes == nullptr) return false;
  if (!Resize(n)) return false;
  if (n) std::memcpy(m_data, bytes, n);
  return true;
}

}  // namespace vl
