// A scratch array of n elements that lives on the stack while n is at most
// kStackCount and in a heap block above that, so that the common short
// lists cost no allocation and long ones never grow the stack.
#pragma once
#include <cstddef>
#include <memory>
#include <new>

namespace vl {

template <typename T, size_t kStackCount>
class CStackOrHeapBuffer {
 public:
  // Data() is null when the heap block cannot be had.
  explicit CStackOrHeapBuffer(size_t count) : count_(count) {
    if (count > kStackCount) {
      heap_.reset(new (std::nothrow) T[count]);
      data_ = heap_.get();
    } else {
      data_ = stack_;
    }
  }
  CStackOrHeapBuffer(const CStackOrHeapBuffer&) = delete;
  CStackOrHeapBuffer& operator=(const CStackOrHeapBuffer&) = delete;

  T* Data() { return data_; }
  size_t Count() const { return count_; }
  bool OnHeap() const { return heap_ != nullptr; }

 private:
  T stack_[kStackCount];
  std::unique_ptr<T[]> heap_;
  T* data_;
  size_t count_;
};

}  // namespace vl
