/*
 * Formats printf-style text into a caller's buffer, with one set of templates for UTF-16 and byte
 * output. The public functions hand a copy of the argument list to Run, which copies literal text,
 * lets ParseSpec read each conversion into a Spec and picks a Put function by the conversion
 * character. Output goes through one Sink that keeps counting after the buffer is full, so the
 * answer is the full length even when the text was cut. ParseSpec, Run and the Put functions draw
 * on the same argument list, so arguments must be taken in exactly the order of the format.
 */
#include "platform/format.h"

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <string>

#include "platform/codepage.h"

namespace vl {

namespace {

// ---------------------------------------------------------------- output

// Bounded output: counts everything, writes what fits before the terminator.
template <typename Ch>
class Sink {
 public:
  // One unit is reserved for the terminator, so capacity 4 gives room_ 3: "hello" stores "hel",
  // gets its zero at index 3 and leaves n_ at 5. Capacity 0 drops dst, and Finish then writes
  // nothing.
  Sink(Ch* dst, size_t capacity) : dst_(capacity ? dst : nullptr), room_(capacity ? capacity - 1 : 0) {}

  void Put(Ch c) {
    if (n_ < room_) dst_[n_] = c;
    ++n_;
  }

  void Fill(Ch c, size_t count) {
    // The loop stops at room_, so a width of billions costs no more than the size of the buffer,
    // while n_ still grows by the whole count.
    for (size_t i = n_; i < room_ && i < n_ + count; ++i) dst_[i] = c;
    n_ += count;
  }

  template <typename Src>
  void Write(const Src* s, size_t len) {
    for (size_t i = 0; i < len && n_ + i < room_; ++i) dst_[n_ + i] = static_cast<Ch>(s[i]);
    n_ += len;
  }

  size_t Finish() {
    if (dst_) dst_[n_ < room_ ? n_ : room_] = 0;
    return n_;
  }

 private:
  Ch* dst_;
  size_t room_;
  size_t n_ = 0;
};

// ---------------------------------------------------------------- specs

enum class Size { kDefault, kChar, kShort, kLong, k64, kWide };

// Several callers build a reduced Spec by position (left, plus, blank, zero, alt, width), so the
// order of these fields matters.
struct Spec {
  bool left = false;
  bool plus = false;
  bool blank = false;
  bool zero = false;
  bool alt = false;
  size_t width = 0;
  int precision = -1;  // -1: none
  Size size = Size::kDefault;
  char conv = 0;
};

constexpr int kMaxCount = 0x7FFFFFFF;

template <typename Ch>
bool IsDigitCh(Ch c) {
  return c >= '0' && c <= '9';
}

// Decimal digits with saturation.
template <typename Ch>
int ReadCount(const Ch*& p) {
  // Held in 64 bits and capped after each digit, so the next multiplication cannot overflow:
  // "99999999999" reads as 2147483647. Without a digit the result is 0, so "%.f" has precision 0.
  int64_t v = 0;
  for (; IsDigitCh(*p); ++p) {
    v = v * 10 + (*p - '0');
    if (v > kMaxCount) v = kMaxCount;
  }
  return static_cast<int>(v);
}

bool IsIntegerOrTextConv(int c) {
  // strchr also finds the terminator of its list, so zero has to be ruled out first.
  return c && std::strchr("cCdiouxXsSpn", c) != nullptr;
}

// Parses the part of a conversion after '%' up to and including the
// conversion character; false when the format ends first. '*' values are
// taken from the arguments.
template <typename Ch>
bool ParseSpec(const Ch*& p, Spec& s, va_list* args) {
  for (;; ++p) {
    switch (*p) {
      case '-': s.left = true; continue;
      case '+': s.plus = true; continue;
      case ' ': s.blank = true; continue;
      case '0': s.zero = true; continue;
      case '#': s.alt = true; continue;
      default: break;
    }
    break;
  }
  if (*p == '*') {
    ++p;
    const int w = va_arg(*args, int);
    if (w < 0) {
      s.left = true;
      // INT32_MIN has no positive counterpart in an int, so it is mapped to kMaxCount instead of
      // being negated. An argument of -8 gives left alignment and width 8.
      s.width = w == INT32_MIN ? static_cast<size_t>(kMaxCount) : static_cast<size_t>(-w);
    } else {
      s.width = static_cast<size_t>(w);
    }
  } else {
    s.width = static_cast<size_t>(ReadCount(p));
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      ++p;
      const int prec = va_arg(*args, int);
      s.precision = prec < 0 ? -1 : prec;
    } else {
      s.precision = ReadCount(p);
    }
  }
  // Prefixes are read in a loop and the last one sets the size, except that N and F leave it
  // alone.
  for (bool more = true; more;) {
    switch (*p) {
      case 'h':
        ++p;
        if (*p == 'h') {
          ++p;
          s.size = Size::kChar;
        } else {
          s.size = Size::kShort;
        }
        break;
      case 'l':
        ++p;
        if (*p == 'l') {
          ++p;
          s.size = Size::k64;
        } else {
          s.size = Size::kLong;
        }
        break;
      case 'w': ++p; s.size = Size::kWide; break;
      case 'L':
      case 'j':
      case 'z':
      case 't': ++p; s.size = Size::k64; break;
      case 'I':
        ++p;
        if (p[0] == '6' && p[1] == '4') {
          p += 2;
          s.size = Size::k64;
        } else if (p[0] == '3' && p[1] == '2') {
          p += 2;
          s.size = Size::kLong;
        } else {
          s.size = Size::k64;  // pointer-sized
        }
        break;
      case 'N':
      case 'F':
        // Old near/far markers, skipped before a conversion that takes them;
        // a lone F is the upper-case fixed conversion.
        if (IsIntegerOrTextConv(static_cast<int>(p[1] < 0x80 ? p[1] : 0))) {
          ++p;
          break;
        }
        more = false;
        break;
      default: more = false; break;
    }
  }
  if (!*p) return false;
  // In a UTF-16 format, a character from 0x80 up becomes 0x7F, which no conversion uses. Cutting
  // it to a char instead could turn it into a valid conversion letter.
  s.conv = *p < 0x80 ? static_cast<char>(*p) : '\x7F';
  ++p;
  return true;
}

// ---------------------------------------------------------------- numbers

template <typename Ch>
void Pad(Sink<Ch>& out, const Spec& s, size_t len, bool before) {
  // Called once before and once after the text, and at most one of the two calls writes. Padding
  // behind the text is blank even when the zero flag is set.
  if (s.width <= len) return;
  const size_t pad = s.width - len;
  if (before && !s.left) out.Fill(s.zero ? '0' : ' ', pad);
  if (!before && s.left) out.Fill(' ', pad);
}

template <typename Ch>
void PutInteger(Sink<Ch>& out, const Spec& s, uint64_t magnitude, bool negative, bool isSigned) {
  unsigned base = 10;
  const char* digitSet = "0123456789abcdef";
  switch (s.conv) {
    case 'o': base = 8; break;
    case 'x': base = 16; break;
    case 'X':
      base = 16;
      digitSet = "0123456789ABCDEF";
      break;
    default: break;
  }
  // 64 bits take at most 22 octal digits. They are produced lowest first and written back to front
  // below.
  char digits[24];
  size_t nd = 0;
  for (uint64_t v = magnitude; v; v /= base) digits[nd++] = digitSet[v % base];
  // Zero with precision 0 prints no digit; otherwise zero gets its single digit here.
  if (nd == 0 && s.precision != 0) digits[nd++] = '0';

  char prefix[2];
  size_t np = 0;
  if (isSigned) {
    if (negative) prefix[np++] = '-';
    else if (s.plus) prefix[np++] = '+';
    else if (s.blank) prefix[np++] = ' ';
  }
  if (s.alt && base == 16 && magnitude) {
    prefix[np++] = '0';
    prefix[np++] = s.conv;
  }
  size_t zeros = s.precision > 0 && static_cast<size_t>(s.precision) > nd ? s.precision - nd : 0;
  // The # flag promises octal a leading zero and adds one only where none is present: 8 prints as
  // 010, and 0 stays 0.
  if (s.alt && base == 8 && zeros == 0 && (nd == 0 || digits[nd - 1] != '0')) zeros = 1;

  const size_t len = np + zeros + nd;
  // Zero fill goes between the sign or 0x prefix and the digits, so %+05d of 42 gives +0042. A
  // precision or left alignment turns it off: %05.3d of 7 gives two blanks and 007.
  if (s.zero && !s.left && s.precision < 0 && s.width > len) {
    out.Write(prefix, np);
    out.Fill('0', s.width - len);
  } else {
    if (!s.left && s.width > len) out.Fill(' ', s.width - len);
    out.Write(prefix, np);
  }
  out.Fill('0', zeros);
  for (size_t i = nd; i > 0; --i) out.Put(digits[i - 1]);
  if (s.left && s.width > len) out.Fill(' ', s.width - len);
}

template <typename Ch>
void PutSignedArg(Sink<Ch>& out, const Spec& s, va_list* args) {
  int64_t v;
  // Arguments narrower than int arrive promoted, so they are fetched as int and cut afterwards:
  // %hd of 70000 prints 4464. The default branch also serves l, which is 32 bits here, so a 64-bit
  // long needs ll or I64.
  switch (s.size) {
    case Size::k64: v = va_arg(*args, long long); break;
    case Size::kShort: v = static_cast<short>(va_arg(*args, int)); break;
    case Size::kChar: v = static_cast<signed char>(va_arg(*args, int)); break;
    default: v = va_arg(*args, int); break;
  }
  // The subtraction is unsigned so that the lowest int64_t value, which has no positive
  // counterpart, still gives 2^63.
  const uint64_t magnitude = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  PutInteger(out, s, magnitude, v < 0, true);
}

template <typename Ch>
void PutUnsignedArg(Sink<Ch>& out, const Spec& s, va_list* args) {
  uint64_t v;
  switch (s.size) {
    case Size::k64: v = va_arg(*args, unsigned long long); break;
    case Size::kShort: v = static_cast<unsigned short>(va_arg(*args, unsigned)); break;
    case Size::kChar: v = static_cast<unsigned char>(va_arg(*args, unsigned)); break;
    default: v = va_arg(*args, unsigned); break;
  }
  PutInteger(out, s, v, false, false);
}

template <typename Ch>
void PutPointer(Sink<Ch>& out, const Spec& s, const void* p) {
  static const char kHex[] = "0123456789ABCDEF";
  const uintptr_t v = reinterpret_cast<uintptr_t>(p);
  constexpr size_t kDigits = sizeof(uintptr_t) * 2;
  // The reduced Spec drops the zero flag, so padding in front is blank: with 16 digits, a width of
  // 18 puts two blanks before them.
  Pad(out, Spec{s.left, false, false, false, false, s.width}, kDigits, true);
  for (size_t i = kDigits; i > 0; --i) out.Put(kHex[(v >> ((i - 1) * 4)) & 0xF]);
  Pad(out, s, kDigits, false);
}

// Digits of a double beyond this many are zeros, whatever the value: its
// exact decimal expansion is shorter.
constexpr int kMaxFloatDigits = 1100;

// The C locale for number formatting, whatever the process locale is.
locale_t NumericLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

template <typename Ch>
void PutDouble(Sink<Ch>& out, const Spec& s, double value) {
  const int precision = s.precision;
  // Keeps the snprintf buffer small however large the precision is: %.1200f of 0.5 asks for 1100
  // digits and leaves 100 zeros to be added while writing.
  const int used = precision > kMaxFloatDigits ? kMaxFloatDigits : precision;
  char spec[16];
  size_t k = 0;
  spec[k++] = '%';
  if (s.plus) spec[k++] = '+';
  if (s.blank) spec[k++] = ' ';
  if (s.alt) spec[k++] = '#';
  if (used >= 0) {
    spec[k++] = '.';
    spec[k++] = '*';
  }
  spec[k++] = s.conv;
  spec[k] = 0;

  // Room for 309 integer digits, the requested fraction, sign, point and
  // exponent.
  const size_t room = static_cast<size_t>(used < 0 ? 6 : used) + 400;
  std::string body(room, '\0');
  // uselocale affects only the calling thread. The previous locale has to be put back, or the
  // caller's own number formatting would change too.
  const locale_t previous = uselocale(NumericLocale());
  int n = used >= 0 ? std::snprintf(body.data(), room, spec, used, value) : std::snprintf(body.data(), room, spec, value);
  if (n >= 0 && static_cast<size_t>(n) >= room) {
    body.assign(static_cast<size_t>(n) + 1, '\0');
    n = used >= 0 ? std::snprintf(body.data(), body.size(), spec, used, value)
                  : std::snprintf(body.data(), body.size(), spec, value);
  }
  uselocale(previous);
  body.resize(n > 0 ? static_cast<size_t>(n) : 0);

  // Infinity and NaN print without digits. They take no zero fill and no extra zeros, so %06f of
  // infinity is padded with blanks.
  const bool finite = body.find_first_of("0123456789") != std::string::npos;
  const bool hex = s.conv == 'a' || s.conv == 'A';
  // The digits that were not asked of snprintf are zeros: they go before
  // the exponent, or at the end. %g drops them unless # keeps them. They
  // are only counted here and written with the output, since a precision
  // from an argument may ask for billions of them.
  size_t zeros = 0;
  size_t zerosAt = body.size();
  if (finite && precision > used) {
    const bool general = s.conv == 'g' || s.conv == 'G';
    if (!general || s.alt) {
      // A hexadecimal mantissa has e and E among its digits.
      const size_t at = body.find_first_of(hex ? "pP" : "eE");
      zerosAt = at == std::string::npos ? body.size() : at;
      zeros = static_cast<size_t>(precision - used);
    }
  }

  // Length of what must stay ahead of a zero fill: the sign and, for hexadecimal, the 0x. So %010a
  // of 1.5 gives 0x001.8p+0.
  size_t signLen = 0;
  if (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) signLen = 1;
  if (hex && body.size() >= signLen + 2 && body[signLen] == '0' &&
      (body[signLen + 1] == 'x' || body[signLen + 1] == 'X'))
    signLen += 2;

  // The body from `from` on, with its zeros in place.
  auto writeBody = [&](size_t from) {
    out.Write(body.data() + from, zerosAt - from);
    out.Fill('0', zeros);
    out.Write(body.data() + zerosAt, body.size() - zerosAt);
  };
  const size_t len = body.size() + zeros;
  if (s.zero && !s.left && finite && s.width > len) {
    out.Write(body.data(), signLen);
    out.Fill('0', s.width - len);
    writeBody(signLen);
    return;
  }
  if (!s.left && s.width > len) out.Fill(' ', s.width - len);
  writeBody(0);
  if (s.left && s.width > len) out.Fill(' ', s.width - len);
}

// ---------------------------------------------------------------- text

// Narrow text (current code page) as UTF-16.
std::u16string WidenText(const char* s, size_t len) {
  std::u16string out;
  if (len == 0) return out;
  // The conversion call takes an int32_t length. Longer text gets n = 0 and drops to the fallback
  // below, which counts in size_t.
  const int32_t n = len > static_cast<size_t>(INT32_MAX) ? 0 : static_cast<int32_t>(len);
  const int32_t need = n ? MultiByteToWideChar(CP_ACP, 0, s, n, nullptr, 0) : 0;
  if (need > 0) {
    out.resize(static_cast<size_t>(need));
    if (MultiByteToWideChar(CP_ACP, 0, s, n, out.data(), need) == need) return out;
  }
  // The current page has no converter: keep ASCII, mark the rest.
  out.resize(len);
  for (size_t i = 0; i < len; ++i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    out[i] = b < 0x80 ? b : 0xFFFD;
  }
  return out;
}

// UTF-16 text in the current code page ('?' for what it cannot hold).
std::string NarrowText(const char16_t* s, size_t len) {
  std::string out;
  if (len == 0) return out;
  const int32_t n = len > static_cast<size_t>(INT32_MAX) ? 0 : static_cast<int32_t>(len);
  const bool utf8 = ResolveCodePage(CP_ACP) == CP_UTF8;
  // By the Windows rules for this call, UTF-8 takes no default character, so one is passed only
  // for other pages.
  const char* def = utf8 ? nullptr : "?";
  const int32_t need = n ? WideCharToMultiByte(CP_ACP, 0, s, n, nullptr, 0, def, nullptr) : 0;
  if (need > 0) {
    out.resize(static_cast<size_t>(need));
    if (WideCharToMultiByte(CP_ACP, 0, s, n, out.data(), need, def, nullptr) == need) return out;
  }
  out.resize(len);
  for (size_t i = 0; i < len; ++i) out[i] = s[i] < 0x80 ? static_cast<char>(s[i]) : '?';
  return out;
}

size_t LengthOf(const char* s, int precision) {
  // With a precision, reading stops there at the latest, so %.3s accepts three characters without
  // a terminator.
  return precision < 0 ? std::strlen(s) : strnlen(s, static_cast<size_t>(precision));
}

size_t LengthOf(const char16_t* s, int precision) {
  size_t n = 0;
  const size_t max = precision < 0 ? SIZE_MAX : static_cast<size_t>(precision);
  while (n < max && s[n]) ++n;
  return n;
}

template <typename Ch, typename Src>
void PutText(Sink<Ch>& out, const Spec& s, const Src* text, size_t len) {
  // Padding follows the cut length: %5.2s of "abc" gives three blanks and "ab".
  if (s.precision >= 0 && len > static_cast<size_t>(s.precision)) len = static_cast<size_t>(s.precision);
  Pad(out, s, len, true);
  out.Write(text, len);
  Pad(out, s, len, false);
}

// A string argument of the output's own width.
template <typename Ch>
void PutSameString(Sink<Ch>& out, const Spec& s, const Ch* text) {
  if (!text) {
    PutText(out, s, "(null)", 6);
    return;
  }
  PutText(out, s, text, LengthOf(text, s.precision));
}

// A string argument of the other width, converted through the current code
// page. The whole string is converted (a multi-byte character is never cut)
// and the precision then counts output units.
void PutOtherString(Sink<char16_t>& out, const Spec& s, const char* text) {
  if (!text) {
    PutText(out, s, "(null)", 6);
    return;
  }
  // strlen runs whatever the precision is, so this text must be zero-terminated even where %.3s of
  // the output's own width would not need it.
  const std::u16string wide = WidenText(text, std::strlen(text));
  PutText(out, s, wide.data(), wide.size());
}

void PutOtherString(Sink<char>& out, const Spec& s, const char16_t* text) {
  if (!text) {
    PutText(out, s, "(null)", 6);
    return;
  }
  const std::string narrow = NarrowText(text, LengthOf(text, -1));
  PutText(out, s, narrow.data(), narrow.size());
}

void PutOtherChar(Sink<char16_t>& out, const Spec& s, char c) {
  const std::u16string wide = WidenText(&c, 1);
  // The precision is left out, since PutText would otherwise drop the character for %.0C. The
  // explicit length of 1 lets a zero character through as output.
  PutText(out, Spec{s.left, false, false, s.zero, false, s.width}, wide.data(), wide.size());
}

void PutOtherChar(Sink<char>& out, const Spec& s, char16_t c) {
  const std::string narrow = NarrowText(&c, 1);
  // One unit may become several bytes, and the width counts those: U+20AC takes 3 in UTF-8, so %5C
  // adds two blanks.
  PutText(out, Spec{s.left, false, false, s.zero, false, s.width}, narrow.data(), narrow.size());
}

// ---------------------------------------------------------------- driver

template <typename Ch>
struct Other;
template <>
struct Other<char16_t> {
  using type = char;
};
template <>
struct Other<char> {
  using type = char16_t;
};

template <typename Ch>
size_t Run(Ch* dst, size_t capacity, const Ch* format, va_list* args) {
  using OtherCh = typename Other<Ch>::type;
  constexpr bool kWideOutput = sizeof(Ch) == 2;
  Sink<Ch> out(dst, capacity);
  if (!format) return out.Finish();
  const Ch* p = format;
  while (*p) {
    if (*p != '%') {
      const Ch* run = p;
      while (*p && *p != '%') ++p;
      out.Write(run, static_cast<size_t>(p - run));
      continue;
    }
    const Ch* start = p++;
    if (*p == '%') {
      out.Put('%');
      ++p;
      continue;
    }
    Spec s;
    if (!ParseSpec(p, s, args)) {
      out.Write(start, static_cast<size_t>(p - start));  // unfinished conversion
      break;
    }
    // Which width a text or character argument has: the conversion's own
    // (%s / %c) or the other one (%S / %C), unless a size prefix names it.
    const bool upper = s.conv == 'S' || s.conv == 'C';
    // In a wide format %s gives true != false, a wide argument, and %S gives true != true, a
    // narrow one. In a byte format both results flip. The size prefixes below override this.
    bool wideArg = kWideOutput != upper;
    if (s.size == Size::kShort) wideArg = false;
    if (s.size == Size::kLong || s.size == Size::kWide) wideArg = true;
    const bool sameWidth = wideArg == kWideOutput;

    switch (s.conv) {
      case 'd':
      case 'i': PutSignedArg(out, s, args); break;
      case 'u':
      case 'o':
      case 'x':
      case 'X': PutUnsignedArg(out, s, args); break;
      case 'c':
      case 'C': {
        const int c = va_arg(*args, int);
        if (sameWidth) {
          const Ch ch = static_cast<Ch>(c);
          PutText(out, Spec{s.left, false, false, s.zero, false, s.width}, &ch, 1);
        } else {
          PutOtherChar(out, s, static_cast<OtherCh>(c));
        }
        break;
      }
      case 's':
      case 'S':
        if (sameWidth) PutSameString(out, s, va_arg(*args, const Ch*));
        else PutOtherString(out, s, va_arg(*args, const OtherCh*));
        break;
      case 'p': PutPointer(out, s, va_arg(*args, const void*)); break;
      // Taking the pointer keeps the conversions that follow matched to their own arguments.
      case 'n': (void)va_arg(*args, void*); break;
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A': PutDouble(out, s, va_arg(*args, double)); break;
      default:
        // Not a conversion: copied as written, no argument taken.
        out.Write(start, static_cast<size_t>(p - start));
        break;
    }
  }
  return out.Finish();
}

}  // namespace

size_t FormatWV(char16_t* dst, size_t capacity, const char16_t* format, va_list args) {
  va_list copy;
  // The copy leaves the caller's list untouched, so it can serve a second attempt with a larger
  // buffer. It also makes the address valid: where va_list is an array type, a parameter of that
  // type is really a pointer, and &args would not be a va_list*.
  va_copy(copy, args);
  const size_t n = Run(dst, capacity, format, &copy);
  va_end(copy);
  return n;
}

size_t FormatW(char16_t* dst, size_t capacity, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = FormatWV(dst, capacity, format, args);
  va_end(args);
  return n;
}

size_t FormatAV(char* dst, size_t capacity, const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const size_t n = Run(dst, capacity, format, &copy);
  va_end(copy);
  return n;
}

size_t FormatA(char* dst, size_t capacity, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const size_t n = FormatAV(dst, capacity, format, args);
  va_end(args);
  return n;
}

}  // namespace vl
