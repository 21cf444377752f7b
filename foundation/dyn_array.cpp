#include "foundation/dyn_array.h"

#include <cstdlib>
#include <limits>
#include <utility>

namespace vl {

namespace {

// Arrays grown one element at a time switch to steps of 20 once they hold
// more than 100 small elements.
constexpr int32_t kLargeArrayCapacity = 100;
constexpr uint32_t kSmallElementSize = 256;
constexpr int32_t kLargeArrayStep = 20;

}  // namespace

CDynArray::~CDynArray() { std::free(m_data); }

bool CDynArray::Reallocate(int64_t newCapacity) {
  if (newCapacity < 0 || newCapacity > std::numeric_limits<int32_t>::max()) return false;
  if (newCapacity == 0) {
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
    return true;
  }
  uint64_t bytes = static_cast<uint64_t>(newCapacity) * m_elementSize;
  if (m_elementSize == 0) bytes = 1;  // keep a valid block for zero-size elements
  if (bytes > std::numeric_limits<size_t>::max() / 2) return false;
  void* data = std::realloc(m_data, static_cast<size_t>(bytes));
  if (data == nullptr) return false;
  m_data = data;
  m_capacity = static_cast<int32_t>(newCapacity);
  return true;
}

bool CDynArray::Grow() {
  int32_t step = m_growBy > 0 ? m_growBy : 1;
  if (m_growBy == 1 && m_capacity > kLargeArrayCapacity && m_elementSize <= kSmallElementSize)
    step = kLargeArrayStep;
  return Reallocate(static_cast<int64_t>(m_capacity) + step);
}

bool CDynArray::AssignFrom(const void* elements, int32_t n) {
  if (n > 0 && elements == nullptr) return false;
  if (n <= 0) {
    FreeAll();
    return true;
  }
  uint64_t bytes = static_cast<uint64_t>(n) * m_elementSize;
  void* data = std::malloc(bytes ? static_cast<size_t>(bytes) : 1);
  if (data == nullptr) return false;
  if (bytes) std::memcpy(data, elements, static_cast<size_t>(bytes));
  std::free(m_data);
  m_data = data;
  m_count = m_capacity = n;
  return true;
}

void CDynArray::Shrink() {
  if (m_capacity == m_count) return;
  // Shrinking a block cannot lose data; a refused realloc keeps the larger one.
  Reallocate(m_count);
}

bool CDynArray::Append(const void* element) {
  if (m_count == m_capacity && !Grow()) return false;
  // A derived Grow may have done nothing.
  if (m_count >= m_capacity) return false;
  std::memcpy(static_cast<char*>(m_data) + Offset(m_count), element, m_elementSize);
  ++m_count;
  return true;
}

bool CDynArray::InsertAt(int32_t index, const void* element) {
  if (index < 0 || index > m_count) return false;
  if (m_count == m_capacity && !Grow()) return false;
  if (m_count >= m_capacity) return false;
  char* base = static_cast<char*>(m_data);
  std::memmove(base + Offset(index + 1), base + Offset(index), Offset(m_count - index));
  std::memcpy(base + Offset(index), element, m_elementSize);
  ++m_count;
  return true;
}

bool CDynArray::RemoveAt(int32_t index) {
  if (index < 0 || index >= m_count) return false;
  char* base = static_cast<char*>(m_data);
  std::memmove(base + Offset(index), base + Offset(index + 1), Offset(m_count - index - 1));
  --m_count;
  return true;
}

bool CDynArray::ReserveMore(int32_t n) {
  if (n <= 0) return true;
  int32_t room = m_capacity - m_count;
  if (n <= room) return true;
  int64_t growBy = m_growBy > 0 ? m_growBy : 1;
  int64_t step = ((static_cast<int64_t>(n) - room - 1) / growBy + 1) * growBy;
  if (step > std::numeric_limits<int32_t>::max()) return false;
  int32_t saved = m_growBy;
  m_growBy = static_cast<int32_t>(step);
  bool grown = Grow();
  m_growBy = saved;
  return grown;
}

void CDynArray::FreeAll() {
  std::free(m_data);
  m_data = nullptr;
  m_count = m_capacity = 0;
}

bool CDynArray::SwapElements(CDynArray& other) {
  if (other.m_elementSize != m_elementSize) return false;
  std::swap(m_count, other.m_count);
  std::swap(m_capacity, other.m_capacity);
  std::swap(m_data, other.m_data);
  return true;
}

}  // namespace vl
