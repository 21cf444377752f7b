/*
 * Converts by walking the source once, with a fast path for ASCII ahead of the general case in
 * both directions. Out collects the result: with a null destination it just counts, so one loop
 * serves both a size query and a real conversion. Lead holds the rules for well-formed sequences,
 * and its narrowed second-byte ranges keep overlong forms, surrogates and values above U+10FFFF
 * out of the decoder's arithmetic. Overflow, or bad input in strict mode, returns an error with
 * count 0; units already written stay in the destination.
 */
#include "platform/codec_utf8.h"

#include <cstring>

#include "platform/ascii_block.h"

namespace vl::codec {

namespace {

inline bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// Bounds of the second byte of a sequence started by lead (the later bytes
// are always 0x80-0xBF); 0 when lead does not start a sequence.
struct LeadInfo {
  uint8_t length;
  uint8_t secondLo;
  uint8_t secondHi;
};

// C0 and C1 would start overlong two-byte forms and F5-FF values past U+10FFFF, so they get length
// 0. ED is tested before the E1-EF range that contains it; the wider bounds there would let ED A0
// 80 through as U+D800.
inline LeadInfo Lead(uint8_t b) {
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Output with bounds: counts always, writes while there is room.
template <typename Unit>
struct Out {
  Unit* dst;
  size_t cap;
  size_t n = 0;
  bool overflow = false;

  inline void Put(Unit u) {
    if (dst) {
      if (n >= cap) {
        // n stays at cap from here on, so later calls write nothing either and the flag can be
        // tested after a whole sequence.
        overflow = true;
        return;
      }
      dst[n] = u;
    }
    ++n;
  }
};

inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

}  // namespace

Result DecodeUtf8(const DecodeArgs& a) {
  Out<char16_t> out{a.dst, a.cap};
  const uint8_t* s = a.src;
  const size_t len = a.len;
  size_t i = 0;
  while (i < len) {
    // Runs of ASCII, sixteen bytes at a time where they fit, else eight.
    if (a.dst && i + kAsciiBlock <= len && out.n + kAsciiBlock <= a.cap &&
        WidenAsciiBlock(s + i, a.dst + out.n)) {
      out.n += kAsciiBlock;
      i += kAsciiBlock;
      continue;
    }
    if (i + 8 <= len && (Load8(s + i) & 0x8080808080808080ULL) == 0) {
      if (a.dst) {
        if (out.n + 8 > a.cap) return {0, ERROR_INSUFFICIENT_BUFFER};
        for (int k = 0; k < 8; ++k) a.dst[out.n + k] = s[i + k];
      }
      out.n += 8;
      i += 8;
      continue;
    }
    const uint8_t b = s[i];
    if (b < 0x80) {
      out.Put(b);
      ++i;
    } else {
      const LeadInfo info = Lead(b);
      size_t k = 1;  // bytes of the sequence that are valid so far
      if (info.length && i + 1 < len && s[i + 1] >= info.secondLo && s[i + 1] <= info.secondHi) {
        k = 2;
        while (k < info.length && i + k < len && IsContinuation(s[i + k])) ++k;
      }
      if (info.length && k == info.length) {
        // The mask strips the length bits of the lead: E2 82 AC has length 3, so E2 & 0x0F gives
        // 2, and two six-bit steps give 0x82 and then 0x20AC.
        uint32_t cp = b & (0xFF >> (info.length + 1));
        for (size_t j = 1; j < k; ++j) cp = (cp << 6) | (s[i + j] & 0x3F);
        if (cp >= 0x10000) {
          cp -= 0x10000;
          out.Put(static_cast<char16_t>(0xD800 + (cp >> 10)));
          out.Put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
          out.Put(static_cast<char16_t>(cp));
        }
      } else {
        if (a.strict) return {0, ERROR_NO_UNICODE_TRANSLATION};
        out.Put(kReplacementChar);
      }
      // For E2 82 41, k is 2: one U+FFFD replaces E2 82, and 41 is decoded next as a letter. k is
      // at least 1, so the loop advances on bad input too.
      i += k;
    }
    if (out.overflow) return {0, ERROR_INSUFFICIENT_BUFFER};
  }
  if (out.overflow) return {0, ERROR_INSUFFICIENT_BUFFER};
  return {out.n, 0};
}

Result EncodeUtf8(EncodeArgs& a) {
  Out<char> out{a.dst, a.cap};
  const char16_t* s = a.src;
  const size_t len = a.len;
  for (size_t i = 0; i < len; ++i) {
    uint32_t c = s[i];
    if (c < 0x80) {
      // A run of ASCII, the bulk of most texts: sixteen units at a time
      // while they fit, then unit by unit without the checks of every byte.
      while (len - i >= kAsciiBlock &&
             (out.dst == nullptr || (out.n <= out.cap && out.cap - out.n >= kAsciiBlock)) &&
             PackAsciiBlock(s + i, out.dst ? out.dst + out.n : nullptr)) {
        out.n += kAsciiBlock;
        i += kAsciiBlock;
      }
      size_t j = i;
      while (j < len && s[j] < 0x80) ++j;
      const size_t run = j - i;
      if (out.dst) {
        // An earlier run may have taken n past cap, since the full run length is added below; room
        // is then 0 instead of a wrapped difference.
        const size_t room = out.cap > out.n ? out.cap - out.n : 0;
        const size_t fits = run < room ? run : room;
        for (size_t k = 0; k < fits; ++k) out.dst[out.n + k] = static_cast<char>(s[i + k]);
        if (fits < run) out.overflow = true;
      }
      out.n += run;
      // j is the first unit not consumed; the loop's ++i brings i back to it.
      i = j - 1;
      continue;
    }
    if (c < 0x800) {
      out.Put(static_cast<char>(0xC0 | (c >> 6)));
      out.Put(static_cast<char>(0x80 | (c & 0x3F)));
      if (out.overflow) return {0, ERROR_INSUFFICIENT_BUFFER};
      continue;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
      if (c <= 0xDBFF && i + 1 < len && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as F0 9F 98 80.
        c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
        ++i;
        out.Put(static_cast<char>(0xF0 | (c >> 18)));
        out.Put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.Put(static_cast<char>(0x80 | (c & 0x3F)));
        if (out.overflow) return {0, ERROR_INSUFFICIENT_BUFFER};
        continue;
      }
      if (a.strict) return {0, ERROR_NO_UNICODE_TRANSLATION};
      c = kReplacementChar;
    }
    out.Put(static_cast<char>(0xE0 | (c >> 12)));
    out.Put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.Put(static_cast<char>(0x80 | (c & 0x3F)));
    if (out.overflow) return {0, ERROR_INSUFFICIENT_BUFFER};
  }
  if (out.overflow) return {0, ERROR_INSUFFICIENT_BUFFER};
  return {out.n, 0};
}

}  // namespace vl::codec
