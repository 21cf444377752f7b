// CDynArray: a growable array of fixed-size elements, copied in byte for
// byte. The array knows nothing of what it holds; owners that keep pointers
// free them themselves. Classes throughout the component derive from it for
// their element arrays and set the element size and grow-by in their
// constructors.
//
// Growth: when an append or insert finds the array full it grows by grow-by
// elements, except that an array grown one element at a time whose capacity
// is above 100 and whose elements are at most 256 bytes grows by 20, so that
// appending stays cheap. A grow-by of 0 counts as 1. A failed allocation
// leaves the array exactly as it was and the operation answers false.
#pragma once
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vl {

class CDynArray {
 public:
  static constexpr int32_t kSecondGrowth = 30;

  explicit CDynArray(uint32_t elementSize, int32_t growBy = 1)
      : m_elementSize(elementSize), m_growBy(growBy) {}
  CDynArray(const CDynArray&) = delete;
  CDynArray& operator=(const CDynArray&) = delete;
  virtual ~CDynArray();

  // Adds room for grow-by elements (or 20, see above). Growth happens only
  // when an append or insert finds the array full, or through ReserveMore.
  virtual bool Grow();
  // Frees the previous data and copies n elements into a block of exactly n.
  // n <= 0 leaves an empty array without data. On failure nothing changes.
  virtual bool AssignFrom(const void* elements, int32_t n);
  // Capacity becomes count (the data is freed when count is 0).
  virtual void Shrink();

  // Copies one element behind the last one.
  bool Append(const void* element);
  // Moves the elements from index on up by one and copies element to index;
  // index may be count (append). Outside 0..count nothing happens (false).
  bool InsertAt(int32_t index, const void* element);
  // Removes the element at index, moving the rest down; outside 0..count-1
  // nothing happens (false).
  bool RemoveAt(int32_t index);
  // Makes room for n more elements in one growth; nothing for n <= 0.
  bool ReserveMore(int32_t n);
  // Count 0; the data stays allocated.
  void RemoveAll() { m_count = 0; }
  // Count 0 and the data freed.
  void FreeAll();
  // Exchanges the elements of two arrays of the same element size (their
  // grow values stay); false for different sizes.
  bool SwapElements(CDynArray& other);

  // The element at index, or null outside 0..count-1.
  void* At(int32_t index) {
    return index >= 0 && index < m_count ? static_cast<char*>(m_data) + Offset(index) : nullptr;
  }
  const void* At(int32_t index) const { return const_cast<CDynArray*>(this)->At(index); }

  uint32_t ElementSize() const { return m_elementSize; }
  int32_t Count() const { return m_count; }
  int32_t Capacity() const { return m_capacity; }
  int32_t GrowBy() const { return m_growBy; }
  void SetGrowBy(int32_t growBy) { m_growBy = growBy; }
  int32_t SecondGrowth() const { return m_secondGrowth; }
  void* Data() { return m_data; }
  const void* Data() const { return m_data; }
  bool IsEmpty() const { return m_count == 0; }

 protected:
  // For derived classes that fill elements in place after growing.
  void SetCountUnchecked(int32_t count) { m_count = count; }
  size_t Offset(int32_t index) const { return static_cast<size_t>(index) * m_elementSize; }

 private:
  // Reallocates to newCapacity elements; false (and no change) on failure.
  bool Reallocate(int64_t newCapacity);

  uint32_t m_elementSize;
  int32_t m_count = 0;
  int32_t m_capacity = 0;
  int32_t m_growBy;
  int32_t m_secondGrowth = kSecondGrowth;
  void* m_data = nullptr;
};

// A CDynArray of one trivially copyable type, for owners that want typed
// access to their elements.
template <typename T>
class CDynArrayOf : public CDynArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are copied byte for byte");

 public:
  explicit CDynArrayOf(int32_t growBy = 1) : CDynArray(sizeof(T), growBy) {}

  bool Append(const T& value) {
    if (Count() < Capacity()) {  // the common case, without the byte copy
      Items()[Count()] = value;
      SetCountUnchecked(Count() + 1);
      return true;
    }
    return CDynArray::Append(&value);
  }
  bool InsertAt(int32_t index, const T& value) { return CDynArray::InsertAt(index, &value); }
  bool AssignFrom(const T* values, int32_t n) { return CDynArray::AssignFrom(values, n); }
  using CDynArray::AssignFrom;

  T* AtOrNull(int32_t index) { return static_cast<T*>(CDynArray::At(index)); }
  const T* AtOrNull(int32_t index) const { return static_cast<const T*>(CDynArray::At(index)); }
  // Unchecked access for loops over 0..Count()-1.
  T& operator[](int32_t index) { return Items()[index]; }
  const T& operator[](int32_t index) const { return Items()[index]; }
  T* Items() { return static_cast<T*>(Data()); }
  const T* Items() const { return static_cast<const T*>(Data()); }
  T* begin() { return Items(); }
  T* end() { return Items() + Count(); }
  const T* begin() const { return Items(); }
  const T* end() const { return Items() + Count(); }
};

}  // namespace vl
