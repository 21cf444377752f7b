#include "foundation/format_alloc.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/format.h"
#include "platform/utf16.h"

namespace vl {

namespace {

// Sums that stop at a ceiling instead of wrapping.
constexpr uint64_t kCeiling = UINT64_C(1) << 62;

uint64_t Sat(uint64_t v) { return v > kCeiling ? kCeiling : v; }
uint64_t Max(uint64_t a, uint64_t b) { return a > b ? a : b; }

// Decimal digits at p (the width or precision), saturated at INT32_MAX.
uint64_t ReadNumber(const char16_t*& p) {
  uint64_t v = 0;
  while (*p >= u'0' && *p <= u'9') {
    v = v * 10 + static_cast<uint64_t>(*p - u'0');
    if (v > INT32_MAX) v = INT32_MAX;
    ++p;
  }
  return v;
}

enum class Size { Default, Short, Char, Long, Wide64, Wide32 };

// Digits before the point when v is printed in fixed notation.
uint64_t IntegerDigits(double v) {
  v = std::fabs(v);
  if (v < 10.0) return 1;
  return static_cast<uint64_t>(std::floor(std::log10(v))) + 2;  // one spare for rounding
}

// Length of a string argument, read no further than the precision allows.
uint64_t NarrowLength(const char* s, bool hasPrecision, uint64_t precision) {
  if (s == nullptr) return 6;  // "(null)"
  if (s[0] == 0) return 1;
  return hasPrecision ? strnlen(s, precision) : std::strlen(s);
}

uint64_t WideLength(const char16_t* s, bool hasPrecision, uint64_t precision) {
  if (s == nullptr) return 6;
  if (s[0] == 0) return 1;
  return hasPrecision ? StrNLen(s, precision) : StrLen(s);
}

}  // namespace

size_t EstimateFormatLength(const char16_t* format, va_list args) {
  if (format == nullptr) return 0;
  va_list ap;
  va_copy(ap, args);
  uint64_t total = 0;
  const char16_t* p = format;
  while (*p) {
    if (*p != u'%' || p[1] == u'%') {
      total = Sat(total + 2);
      p += *p == u'%' ? 2 : 1;
      continue;
    }
    const char16_t* spec = p++;

    for (;; ++p) {
      if (*p == u'#') {
        total = Sat(total + 2);
      } else if (*p != u'-' && *p != u'+' && *p != u'0' && *p != u' ') {
        break;
      }
    }

    uint64_t width = 0;
    if (*p == u'*') {
      const int w = va_arg(ap, int);
      width = w < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(w)) : static_cast<uint64_t>(w);
      ++p;
    } else {
      width = ReadNumber(p);
    }

    bool hasPrecision = false;
    uint64_t precision = 0;
    if (*p == u'.') {
      ++p;
      hasPrecision = true;
      if (*p == u'*') {
        const int v = va_arg(ap, int);
        hasPrecision = v >= 0;  // a negative precision counts as none
        precision = v < 0 ? 0 : static_cast<uint64_t>(v);
        ++p;
      } else {
        precision = ReadNumber(p);
      }
    }

    Size size = Size::Default;
    for (bool more = true; more;) {
      switch (*p) {
        case u'h':
          size = size == Size::Short ? Size::Char : Size::Short;
          ++p;
          break;
        case u'l':
          size = size == Size::Long ? Size::Wide64 : Size::Long;
          ++p;
          break;
        case u'w':
          size = Size::Long;
          ++p;
          break;
        case u'L': case u'j': case u'z': case u't':
          size = Size::Wide64;
          ++p;
          break;
        case u'I':
          if (p[1] == u'6' && p[2] == u'4') {
            size = Size::Wide64;
            p += 3;
          } else if (p[1] == u'3' && p[2] == u'2') {
            size = Size::Wide32;
            p += 3;
          } else {
            size = Size::Wide64;  // pointer-sized
            ++p;
          }
          break;
        case u'F': case u'N':
          // Old near/far markers before an integer or text conversion; a
          // lone F is the upper-case fixed conversion.
          if (p[1] != 0 && StrChr(u"cCdiouxXsSpn", p[1]) != nullptr) {
            ++p;
          } else {
            more = false;
          }
          break;
        default:
          more = false;
      }
    }

    uint64_t count = 0;
    const char16_t conv = *p;
    switch (conv) {
      case u'c': case u'C':
        (void)va_arg(ap, int);
        count = Max(2, width);
        break;
      case u's': case u'S': {
        // Wide %s and %ls/%ws/%lS; narrow %S, %hs and %hS.
        const bool narrow = size == Size::Short || (conv != u's' && size != Size::Long);
        count = narrow ? NarrowLength(va_arg(ap, const char*), hasPrecision, precision)
                       : WideLength(va_arg(ap, const char16_t*), hasPrecision, precision);
        if (hasPrecision && count > precision) count = precision;
        count = Max(count, width);
        break;
      }
      case u'd': case u'i': case u'o': case u'u': case u'x': case u'X':
        if (size == Size::Wide64) {
          (void)va_arg(ap, long long);
        } else {
          (void)va_arg(ap, int);
        }
        // 22 octal digits of 64 bits, a sign or "0x", padding by precision.
        count = Max(Max(32, width), Sat(precision + 24));
        break;
      case u'e': case u'E': case u'f': case u'F': case u'g': case u'G': case u'a': case u'A': {
        const double v = va_arg(ap, double);
        const uint64_t digits = hasPrecision ? precision : 6;
        // Fixed notation needs every integer digit; the others need the
        // precision, a sign, a point and an exponent of up to five characters.
        uint64_t need = Sat(digits + 16);
        if (std::isfinite(v) && conv != u'e' && conv != u'E' && conv != u'a' && conv != u'A')
          need = Sat(need + IntegerDigits(v));
        count = Max(Max(512, Sat(width + precision)), Max(width, need));
        break;
      }
      case u'p':
        (void)va_arg(ap, void*);
        count = Max(32, Sat(width + precision));
        break;
      case u'n':
        (void)va_arg(ap, void*);
        break;
      case 0:
        // The format ends inside a conversion: what there is comes out as text.
        count = Sat(static_cast<uint64_t>(p - spec) * 2);
        break;
      default:
        // Unknown conversions are copied as they stand and take no argument.
        count = Sat(static_cast<uint64_t>(p - spec + 1) * 2 + width + precision);
        break;
    }
    total = Sat(total + count);
    if (conv != 0) ++p;
  }
  va_end(ap);
  return static_cast<size_t>(total > SIZE_MAX ? SIZE_MAX : total);
}

CPlainString& FormatAllocV(CPlainString& out, const char16_t* format, va_list args) {
  if (format == nullptr) {
    out.Free();
    return out;
  }
  // Most results fit here; a longer one is formatted again at its full length.
  char16_t local[256];
  va_list ap;
  va_copy(ap, args);
  size_t needed = FormatWV(local, sizeof local / sizeof local[0], format, ap);
  va_end(ap);

  char16_t* text = nullptr;
  if (needed < sizeof local / sizeof local[0]) {
    text = static_cast<char16_t*>(std::malloc((needed + 1) * sizeof(char16_t)));
    if (text) std::memcpy(text, local, (needed + 1) * sizeof(char16_t));
  } else if (needed < 0x7FFFFFFF) {
    const size_t capacity = needed + 1;
    text = static_cast<char16_t*>(std::malloc(capacity * sizeof(char16_t)));
    if (text) {
      va_copy(ap, args);
      const size_t written = FormatWV(text, capacity, format, ap);
      va_end(ap);
      // The same format and arguments give the same length; anything else
      // would be cut, so it is refused rather than handed out.
      if (written != needed) {
        std::free(text);
        text = nullptr;
      }
    }
  }
  // The new text replaces the holder's only now: the arguments may point
  // into its old buffer.
  if (text) {
    out.Attach(text);
  } else {
    out.Free();
  }
  return out;
}

CPlainString& FormatAlloc(CPlainString& out, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  FormatAllocV(out, format, args);
  va_end(args);
  return out;
}

}  // namespace vl
