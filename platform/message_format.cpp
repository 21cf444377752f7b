/*
 * Expands message templates whose markers, such as %1 or %2!05d!, stand for numbered inserts.
 * ReadMarker splits a marker into number and spec, and AppendInsert rebuilds a printf format from
 * the checked parts, so template text never reaches the formatter as it stands. ExpandMessage does
 * the expansion from an array of typed inserts. ExpandMessageV first scans the template to learn
 * the argument types, reads the arguments into such an array and then calls ExpandMessage, so both
 * entries share ReadMarker and must agree on what a marker is.
 */
#include "platform/message_format.h"

#include <cstring>

#include "platform/format.h"

namespace vl {

namespace {

// The highest number two digits can give; ReadMarker reads no more than two, which keeps the
// arrays in ExpandMessageV within bounds.
constexpr size_t kMaxInserts = 99;
// Width and precision inside a message spec are kept to a sane size.
constexpr int kMaxSpecCount = 0xFFFF;

enum class Bits { k16, k32, k64 };

// A printf spec found between the two '!' of an insert, checked and split.
struct InsertSpec {
  std::u16string flags;  // flags, width and precision, re-emitted as digits
  Bits bits = Bits::k32;
  bool wideText = true;  // for s / S / c / C: which width the argument has
  char conv = 's';
};

bool IsFlag(char16_t c) { return c == u'-' || c == u'+' || c == u' ' || c == u'0' || c == u'#'; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads a count and writes it back in decimal, moving p past its digits. Clamping after each digit
// keeps v * 10 from overflowing: 70000 comes out as 65535. Without digits it writes 0, so a lone
// "." becomes ".0".
void AppendCount(std::u16string& out, const char16_t*& p, const char16_t* end) {
  int v = 0;
  for (; p < end && IsDigit(*p); ++p) {
    v = v * 10 + (*p - u'0');
    if (v > kMaxSpecCount) v = kMaxSpecCount;
  }
  char16_t digits[8];
  int n = 0;
  do {
    digits[n++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v);
  while (n) out.push_back(digits[--n]);
}

// Parses spec [p, end); false when it is not a spec we accept.
bool ParseInsertSpec(const char16_t* p, const char16_t* end, InsertSpec& s) {
  while (p < end && IsFlag(*p)) s.flags.push_back(*p++);
  // Leading zeros were already taken as flags: "08" is the flag 0 and the width 8.
  if (p < end && IsDigit(*p)) AppendCount(s.flags, p, end);
  if (p < end && *p == u'.') {
    s.flags.push_back(*p++);
    AppendCount(s.flags, p, end);
  }
  int sizeNarrow = 0;  // 1: h given, 2: l or w given
  if (p < end && *p == u'h') {
    ++p;
    if (p < end && *p == u'h') ++p;
    s.bits = Bits::k16;
    sizeNarrow = 1;
  } else if (p < end && (*p == u'l' || *p == u'w')) {
    ++p;
    if (p < end && p[-1] == u'l' && *p == u'l') {
      ++p;
      s.bits = Bits::k64;
    }
    sizeNarrow = 2;
  } else if (p < end && *p == u'I') {
    ++p;
    s.bits = Bits::k64;
    if (end - p >= 2 && p[0] == u'6' && p[1] == u'4') {
      p += 2;
    } else if (end - p >= 2 && p[0] == u'3' && p[1] == u'2') {
      p += 2;
      s.bits = Bits::k32;
    }
  }
  // Exactly the conversion letter must remain. This also turns down a "*" width, which would need
  // an argument of its own.
  if (end - p != 1) return false;
  const char16_t c = *p;
  if (c >= 0x80 || !std::strchr("diouxXcCsSp", static_cast<char>(c))) return false;
  s.conv = static_cast<char>(c);
  const bool upper = c == u'S' || c == u'C';
  // An explicit size beats the letter's case: "S" is narrow, "lS" wide and "hs" narrow.
  s.wideText = sizeNarrow == 2 || (sizeNarrow == 0 && !upper);
  return true;
}

// strchr also finds the terminating zero, so a zero c has to be ruled out first.
bool IsNumberConv(char c) { return c && std::strchr("diouxX", c) != nullptr; }

// Formats one value with a format we built ourselves; the value goes in as
// an argument.
template <typename... Args>
void AppendFormatted(std::u16string& out, const std::u16string& format, Args... args) {
  char16_t local[128];
  // Relies on FormatW answering the full length even when the buffer is too short; a longer result
  // is formatted again straight into out, with one extra unit for the terminator that is cut off
  // afterwards.
  const size_t n = FormatW(local, 128, format.c_str(), args...);
  if (n < 128) {
    out.append(local, n);
    return;
  }
  const size_t at = out.size();
  out.resize(at + n + 1);
  FormatW(out.data() + at, n + 1, format.c_str(), args...);
  out.resize(at + n);
}

void AppendInsert(std::u16string& out, const MessageInsert& in, const InsertSpec& s) {
  std::u16string f = u"%" + s.flags;
  const bool isNumber = in.kind == MessageInsert::Kind::kSigned || in.kind == MessageInsert::Kind::kUnsigned;
  // For text the insert's own kind decides, not the spec's letter: a text insert under "!5d!" is
  // still printed as text, with width 5.
  if (!isNumber) {
    if (in.kind == MessageInsert::Kind::kNarrowText) AppendFormatted(out, f + u"hs", in.narrow);
    else AppendFormatted(out, f + u"ls", in.text);
    return;
  }
  int64_t v = in.number;
  if (IsNumberConv(s.conv) || s.conv == 'c' || s.conv == 'C') {
    // A number spec's size decides how many bits of the value count.
    const bool signedConv = s.conv == 'd' || s.conv == 'i' || s.conv == 'c' || s.conv == 'C';
    // The value is cut to the spec's size and then widened again, since it is passed on as 64
    // bits: 65537 under "hd" gives 1, and -1 under "u" gives 4294967295.
    if (s.bits == Bits::k16) v = signedConv ? static_cast<int16_t>(v) : static_cast<int64_t>(static_cast<uint16_t>(v));
    if (s.bits == Bits::k32) v = signedConv ? static_cast<int32_t>(v) : static_cast<int64_t>(static_cast<uint32_t>(v));
  }
  const bool isSigned = in.kind == MessageInsert::Kind::kSigned;
  switch (s.conv) {
    case 'c':
    case 'C':
      if (s.wideText) AppendFormatted(out, f + u"lc", static_cast<int>(v));
      else AppendFormatted(out, f + u"hc", static_cast<int>(v));
      return;
    case 'p': AppendFormatted(out, f + u"p", reinterpret_cast<void*>(static_cast<uintptr_t>(in.number))); return;
    case 's':
    case 'S':
      // A number given where the template expects text: shown in decimal.
      AppendFormatted(out, f + (isSigned ? u"I64d" : u"I64u"), v);
      return;
    default: AppendFormatted(out, f + u"I64" + static_cast<char16_t>(s.conv), v); return;
  }
}

// One numbered insert marker at p (just after '%', on its first digit):
// number and spec. `end` is left just after the marker.
struct Marker {
  size_t number = 0;
  bool hasSpec = false;
  InsertSpec spec;
  bool specValid = true;
  const char16_t* end = nullptr;
};

Marker ReadMarker(const char16_t* p) {
  Marker m;
  m.number = static_cast<size_t>(*p++ - u'0');
  // A third digit is left as text: "%100" is insert 10 followed by "0".
  if (IsDigit(*p)) m.number = m.number * 10 + static_cast<size_t>(*p++ - u'0');
  if (*p == u'!') {
    // Without a closing "!" the marker ends after its number and the "!" is ordinary text. A spec
    // that is turned down is still consumed, and the insert falls back to the default text spec.
    const char16_t* close = p + 1;
    while (*close && *close != u'!') ++close;
    if (*close == u'!') {
      m.hasSpec = true;
      m.specValid = ParseInsertSpec(p + 1, close, m.spec);
      if (!m.specValid) m.spec = InsertSpec{};
      p = close + 1;
    }
  }
  m.end = p;
  return m;
}

}  // namespace

void ExpandMessage(const char16_t* tmpl, const MessageInsert* inserts, size_t count, std::u16string& out,
                   uint32_t flags) {
  // out is emptied before anything is read, so neither the template nor the insert texts may point
  // into it.
  out.clear();
  if (!tmpl) return;
  if (!inserts) count = 0;
  const char16_t* p = tmpl;
  while (*p) {
    if (*p != u'%') {
      const char16_t* run = p;
      while (*p && *p != u'%') ++p;
      out.append(run, static_cast<size_t>(p - run));
      continue;
    }
    const char16_t* start = p++;
    const char16_t c = *p;
    if (c >= u'1' && c <= u'9') {
      const Marker m = ReadMarker(p);
      p = m.end;
      // The marker is copied with its spec, so a later expansion can still fill it in. Only
      // numbered markers are kept this way; escapes such as %n are replaced regardless of the
      // flag.
      if ((flags & kMessageIgnoreInserts) || m.number > count) {
        out.append(start, static_cast<size_t>(p - start));
      } else {
        AppendInsert(out, inserts[m.number - 1], m.spec);
      }
      continue;
    }
    switch (c) {
      case 0: out.push_back(u'%'); return;
      // "%0" ends the message at once; whatever follows it is dropped.
      case u'0': return;
      case u'n': out.append(u"\r\n"); break;
      case u'r': out.push_back(u'\r'); break;
      case u't': out.push_back(u'\t'); break;
      default: out.push_back(c); break;  // %% %. %! %space and the rest
    }
    ++p;
  }
}

void ExpandMessageV(const char16_t* tmpl, va_list args, std::u16string& out) {
  out.clear();
  if (!tmpl) return;
  // The type of each argument is the one its first marker gives.
  InsertSpec specs[kMaxInserts + 1];
  bool named[kMaxInserts + 1] = {};
  size_t highest = 0;
  for (const char16_t* p = tmpl; *p; ++p) {
    if (*p != u'%') continue;
    // Stepping over the character after "%" makes "%%1" an escaped percent sign and a "1", not a
    // marker.
    ++p;
    if (*p >= u'1' && *p <= u'9') {
      const Marker m = ReadMarker(p);
      // Later markers for the same number do not change how the argument is read, only how it is
      // printed: with "%1!d! %1!x!" one int is fetched and shown twice.
      if (!named[m.number]) {
        named[m.number] = true;
        specs[m.number] = m.spec;
      }
      if (m.number > highest) highest = m.number;
      // One back, because the loop's own ++p follows.
      p = m.end - 1;
    } else if (!*p) {
      break;
    }
  }
  MessageInsert inserts[kMaxInserts];
  va_list ap;
  va_copy(ap, args);
  for (size_t n = 1; n <= highest; ++n) {
    MessageInsert& in = inserts[n - 1];
    // Arguments can only be fetched in order, so a number the template skips still uses one up,
    // taken as pointer-sized: with "%1 %3" the second argument is passed over.
    if (!named[n]) {
      (void)va_arg(ap, void*);
      in = MessageInsert::Text(u"");
      continue;
    }
    const InsertSpec& s = specs[n];
    switch (s.conv) {
      case 's':
      case 'S':
        if (s.wideText) in = MessageInsert::Text(va_arg(ap, const char16_t*));
        else in = MessageInsert::Narrow(va_arg(ap, const char*));
        break;
      case 'p': in = MessageInsert::Unsigned(reinterpret_cast<uintptr_t>(va_arg(ap, void*))); break;
      case 'd':
      case 'i':
      case 'c':
      case 'C':
        // Short and character arguments arrive promoted to int, so they are fetched as int;
        // AppendInsert cuts them to size later.
        if (s.bits == Bits::k64) in = MessageInsert::Signed(va_arg(ap, long long));
        else in = MessageInsert::Signed(va_arg(ap, int));
        break;
      default:
        if (s.bits == Bits::k64) in = MessageInsert::Unsigned(va_arg(ap, unsigned long long));
        else in = MessageInsert::Unsigned(va_arg(ap, unsigned));
        break;
    }
  }
  va_end(ap);
  ExpandMessage(tmpl, inserts, highest, out, 0);
}

}  // namespace vl
