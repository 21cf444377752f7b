// Interlocked operations with the Windows answers (the new value for
// increment and decrement, the old value for the others), sequentially
// consistent like the Windows ones. They work on plain integers that other
// code, and the host, also reads (reference counts in shared headers).
#pragma once

#include <atomic>
#include <cstdint>

namespace vl {

namespace interlocked_detail {
template <typename T>
inline std::atomic_ref<T> Ref(T* p) {
  static_assert(std::atomic_ref<T>::is_always_lock_free);
  return std::atomic_ref<T>(*p);
}
}  // namespace interlocked_detail

inline int32_t InterlockedIncrement(int32_t* p) { return interlocked_detail::Ref(p).fetch_add(1) + 1; }
inline uint32_t InterlockedIncrement(uint32_t* p) { return interlocked_detail::Ref(p).fetch_add(1u) + 1u; }
inline int64_t InterlockedIncrement(int64_t* p) { return interlocked_detail::Ref(p).fetch_add(1) + 1; }

inline int32_t InterlockedDecrement(int32_t* p) { return interlocked_detail::Ref(p).fetch_sub(1) - 1; }
inline uint32_t InterlockedDecrement(uint32_t* p) { return interlocked_detail::Ref(p).fetch_sub(1u) - 1u; }
inline int64_t InterlockedDecrement(int64_t* p) { return interlocked_detail::Ref(p).fetch_sub(1) - 1; }

// Answers the value before the addition.
inline int32_t InterlockedExchangeAdd(int32_t* p, int32_t v) { return interlocked_detail::Ref(p).fetch_add(v); }
inline uint32_t InterlockedExchangeAdd(uint32_t* p, uint32_t v) { return interlocked_detail::Ref(p).fetch_add(v); }
inline int64_t InterlockedExchangeAdd(int64_t* p, int64_t v) { return interlocked_detail::Ref(p).fetch_add(v); }

// Answers the value before the exchange.
inline int32_t InterlockedExchange(int32_t* p, int32_t v) { return interlocked_detail::Ref(p).exchange(v); }
inline uint32_t InterlockedExchange(uint32_t* p, uint32_t v) { return interlocked_detail::Ref(p).exchange(v); }
inline int64_t InterlockedExchange(int64_t* p, int64_t v) { return interlocked_detail::Ref(p).exchange(v); }

// Stores exchange when *p equals comparand; answers the value found.
template <typename T>
inline T InterlockedCompareExchangeT(T* p, T exchange, T comparand) {
  interlocked_detail::Ref(p).compare_exchange_strong(comparand, exchange);
  return comparand;
}
inline int32_t InterlockedCompareExchange(int32_t* p, int32_t exchange, int32_t comparand) {
  return InterlockedCompareExchangeT(p, exchange, comparand);
}
inline uint32_t InterlockedCompareExchange(uint32_t* p, uint32_t exchange, uint32_t comparand) {
  return InterlockedCompareExchangeT(p, exchange, comparand);
}
inline int64_t InterlockedCompareExchange(int64_t* p, int64_t exchange, int64_t comparand) {
  return InterlockedCompareExchangeT(p, exchange, comparand);
}

// Pointer-sized forms.
inline void* InterlockedExchangePointer(void** p, void* v) { return interlocked_detail::Ref(p).exchange(v); }
inline void* InterlockedCompareExchangePointer(void** p, void* exchange, void* comparand) {
  return InterlockedCompareExchangeT(p, exchange, comparand);
}

// A plain read with the same ordering (the interlocked exchange-add of 0).
inline int32_t InterlockedRead(int32_t* p) { return interlocked_detail::Ref(p).load(); }
inline uint32_t InterlockedRead(uint32_t* p) { return interlocked_detail::Ref(p).load(); }

}  // namespace vl
