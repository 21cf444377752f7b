// CRefStringAppender: a host string of one's own written at its end as a
// std::u16string is, so that a long result is made where it ends up
// instead of in a string of its own that is copied at the end. The buffer
// grows in place by the host's reallocation, doubling; capacity that is
// never written costs no memory. Finish sets the length and terminator.
#pragma once
#include <cstddef>
#include <cstring>
#include <new>

#include "foundation/ref_string.h"

namespace vl {

class CRefStringAppender {
 public:
  // out is emptied; reserve: characters to make room for at once.
  CRefStringAppender(CRefString& out, size_t reserve) : out_(out) {
    out_.Release();
    if (reserve != 0) Grow(reserve);
  }
  CRefStringAppender(const CRefStringAppender&) = delete;
  CRefStringAppender& operator=(const CRefStringAppender&) = delete;

  // Throw std::bad_alloc when memory runs out or the text reaches half the
  // longest host string.
  void append(const char16_t* units, size_t n) {
    if (n > static_cast<size_t>(end_ - at_)) Grow(n);
    if (n != 0) std::memcpy(at_, units, n * sizeof(char16_t));
    at_ += n;
  }
  // Characters of one byte each (ASCII).
  template <class It>
  void append(It first, It last) {
    const auto n = static_cast<size_t>(last - first);
    if (n > static_cast<size_t>(end_ - at_)) Grow(n);
    for (; first != last; ++first) *at_++ = static_cast<char16_t>(static_cast<unsigned char>(*first));
  }
  // Room for n characters after what was appended, for the caller to
  // write and then count with Advance. Throws as append does.
  char16_t* Room(size_t n) {
    if (n > static_cast<size_t>(end_ - at_)) Grow(n);
    return at_;
  }
  // Counts n characters written in the last Room (at most its n).
  void Advance(size_t n) { at_ += n; }
  void push_back(char16_t c) {
    if (at_ == end_) Grow(1);
    *at_++ = c;
  }
  size_t size() const { return at_ == nullptr ? 0 : static_cast<size_t>(at_ - out_.TextBuffer()); }
  // The string's length := what was appended (an empty text leaves it null).
  void Finish() {
    const size_t n = size();
    if (n == 0) {
      out_.Release();
      return;
    }
    out_.SetByteLength(static_cast<uint32_t>(n * sizeof(char16_t)));
  }

 private:
  void Grow(size_t more) {
    const size_t used = size();
    const size_t limit = kRefStringCountLimit / 2;
    if (more >= limit - used) throw std::bad_alloc();
    size_t capacity = static_cast<size_t>(end_ - at_) + used;
    capacity = capacity < limit / 2 ? capacity * 2 : limit - 1;
    if (capacity < used + more) capacity = used + more;
    // What was written counts as the text, which the reallocation keeps.
    if (used != 0) out_.SetByteLength(static_cast<uint32_t>(used * sizeof(char16_t)));
    if (out_.Reserve(static_cast<int32_t>(capacity)) != 0) throw std::bad_alloc();
    char16_t* start = out_.TextBuffer();
    at_ = start + used;
    end_ = start + out_.Capacity() / sizeof(char16_t);
  }

  CRefString& out_;
  char16_t* at_ = nullptr;
  char16_t* end_ = nullptr;
};

}  // namespace vl
