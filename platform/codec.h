// Shared shape of the code-page codecs behind MultiByteToWideChar and
// WideCharToMultiByte (internal to the code-page layer).
//
// A codec converts len source units. With dst null it only counts; with dst
// given it writes at most cap units and fails with ERROR_INSUFFICIENT_BUFFER
// when more are needed. `strict` turns invalid input into a failure with
// ERROR_NO_UNICODE_TRANSLATION instead of a replacement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win_types.h"

namespace vl::codec {

struct Result {
  size_t count = 0;  // units written (or needed)
  DWORD error = 0;   // 0 on success
};

struct DecodeArgs {
  const uint8_t* src;
  size_t len;
  char16_t* dst;  // null: count only
  size_t cap;
  bool strict;
};

struct EncodeArgs {
  const char16_t* src;
  size_t len;
  char* dst;  // null: count only
  size_t cap;
  bool strict;
  char defaultChar;
  bool usedDefault;  // set by the codec
};

inline constexpr char16_t kReplacementChar = 0xFFFD;

}  // namespace vl::codec
