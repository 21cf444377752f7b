// The peak of the heap while a piece of code runs, as the sanitizer's
// allocator sees it: tests of hostile sizes use it to show that a claim in
// the input is not believed before the data are there. Builds without the
// address sanitizer cannot watch; Available() then says false.
#pragma once
#include <cstddef>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define VL_HEAP_WATCH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VL_HEAP_WATCH 1
#endif
#endif
#ifndef VL_HEAP_WATCH
#define VL_HEAP_WATCH 0
#endif

#if VL_HEAP_WATCH
// The sanitizer runtime's allocator interface (its header is not installed
// with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace vl::testsupport {

// Watches from construction to destruction (or Stop); one at a time, on the
// thread under test.
class HeapWatch {
 public:
  // Whether this build can watch the heap (the hooks are installed once).
  static bool Available() {
#if VL_HEAP_WATCH
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
    return installed;
#else
    return false;
#endif
  }
  HeapWatch() {
    live_ = peak_ = 0;
    on_ = Available();
  }
  ~HeapWatch() { Stop(); }
  HeapWatch(const HeapWatch&) = delete;
  HeapWatch& operator=(const HeapWatch&) = delete;
  void Stop() { on_ = false; }
  // The most bytes held at once since the watch began, net of what was freed.
  int64_t Peak() const { return peak_; }

 private:
  static void OnMalloc(const volatile void*, size_t size) {
    if (!on_) return;
    live_ += static_cast<int64_t>(size);
    if (live_ > peak_) peak_ = live_;
  }
  static void OnFree(const volatile void* p) {
#if VL_HEAP_WATCH
    if (on_ && p != nullptr) live_ -= static_cast<int64_t>(__sanitizer_get_allocated_size(p));
#else
    (void)p;
#endif
  }
  static inline bool on_ = false;
  static inline int64_t live_ = 0;
  static inline int64_t peak_ = 0;
};

}  // namespace vl::testsupport
