// Blocks of ASCII between bytes and UTF-16 units, 16 at a time: most text
// is ASCII, whose units are its bytes, so a converter tests a block at once
// and copies it in one go, and handles a block with anything else one
// character at a time. SSE2 where the compiler offers it, a plain loop
// elsewhere.
#pragma once
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vl {

inline constexpr size_t kAsciiBlock = 16;

// Whether the 16 units are all ASCII; if so, and out is not null, their
// bytes are written there.
inline bool PackAsciiBlock(const char16_t* units, char* out) {
#if defined(__SSE2__)
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
  const __m128i any = _mm_or_si128(low, high);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, _mm_set1_epi16(static_cast<short>(0xFF80))),
                                        _mm_setzero_si128())) != 0xFFFF)
    return false;
  if (out != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(low, high));
  return true;
#else
  char16_t any = 0;
  for (size_t k = 0; k < kAsciiBlock; ++k) any |= units[k];
  if ((any & 0xFF80) != 0) return false;
  if (out != nullptr)
    for (size_t k = 0; k < kAsciiBlock; ++k) out[k] = static_cast<char>(units[k]);
  return true;
#endif
}

// Whether the 16 bytes are all ASCII; if so, their units are written to out.
inline bool WidenAsciiBlock(const unsigned char* bytes, char16_t* out) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  if (_mm_movemask_epi8(block) != 0) return false;
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
  return true;
#else
  unsigned char any = 0;
  for (size_t k = 0; k < kAsciiBlock; ++k) any |= bytes[k];
  if ((any & 0x80) != 0) return false;
  for (size_t k = 0; k < kAsciiBlock; ++k) out[k] = bytes[k];
  return true;
#endif
}

}  // namespace vl
