// Formats arbitrary arguments with the formats the component uses (formats
// are code and never come from data: only the arguments are fuzzed, `*`
// widths and precisions among them). The first byte picks the format, the
// second the destination capacity, the third the current code page that
// narrow and wide texts are converted through.
//
// Beyond not crashing, hanging, running out of memory or writing past the
// destination (every buffer has exactly the capacity passed): counting and
// formatting answer the same length; a destination that is too small holds
// the start of the full output and its terminator; integers come out as the
// C library writes them where its rules and the Windows ones agree.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "platform/codepage.h"
#include "platform/format.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

// Hands out the fuzzer's bytes as typed values; zeros once they run out.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  template <typename T>
  T Value() {
    T v{};
    const size_t n = m_size - m_at < sizeof v ? m_size - m_at : sizeof v;
    std::memcpy(&v, m_data + m_at, n);
    m_at += n;
    return v;
  }
  // A width or precision: mostly small, sometimes anything an int can hold.
  int Count() {
    const uint8_t kind = Value<uint8_t>();
    if (kind < 200) return kind % 40;
    return Value<int32_t>();
  }
  // Text up to the next zero unit or the end of the input (at most 256).
  std::u16string Wide() {
    std::u16string s;
    while (s.size() < 256) {
      const char16_t c = Value<char16_t>();
      if (c == 0) break;
      s.push_back(c);
    }
    return s;
  }
  std::string Narrow() {
    std::string s;
    while (s.size() < 256) {
      const char c = Value<char>();
      if (c == 0) break;
      s.push_back(c);
    }
    return s;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

using WideCall = std::function<size_t(char16_t*, size_t)>;
using NarrowCall = std::function<size_t(char*, size_t)>;

template <typename... Args>
WideCall W(const char16_t* format, Args... args) {
  return [=](char16_t* dst, size_t cap) { return vl::FormatW(dst, cap, format, args...); };
}
template <typename... Args>
NarrowCall A(const char* format, Args... args) {
  return [=](char* dst, size_t cap) { return vl::FormatA(dst, cap, format, args...); };
}

// Texts handed to the formatter stay alive in here while it runs.
struct Texts {
  std::u16string wide;
  std::string narrow;
};

WideCall PickWide(uint8_t which, Reader& r, Texts& t) {
  t.wide = r.Wide();
  t.narrow = r.Narrow();
  const char16_t* ws = t.wide.c_str();
  const char* ns = t.narrow.c_str();
  switch (which % 36) {
    case 0: return W(u"%s", ws);
    case 1: return W(u"[%s]", ws);
    case 2: return W(u"%-5s|", ws);
    case 3: return W(u"%.*s", r.Count(), ws);
    case 4: return W(u"%*s", r.Count(), ws);
    case 5: return W(u"%*.*s|%s", r.Count(), r.Count(), ws, ws);
    case 6: return W(u"%S", ns);
    case 7: return W(u"%.*S", r.Count(), ns);
    case 8: return W(u"%-*hs|", r.Count(), ns);
    case 9: return W(u"%c%C", static_cast<int>(r.Value<char16_t>()), static_cast<int>(r.Value<char>()));
    case 10: return W(u"%-*c", r.Count(), static_cast<int>(r.Value<char16_t>()));
    case 11: return W(u"%d", r.Value<int32_t>());
    case 12: return W(u"%+05d", r.Value<int32_t>());
    case 13: return W(u"%*d", r.Count(), r.Value<int32_t>());
    case 14: return W(u"%.*d", r.Count(), r.Value<int32_t>());
    case 15: return W(u"%u|%#o|%#x", r.Value<uint32_t>(), r.Value<uint32_t>(), r.Value<uint32_t>());
    case 16: return W(u"%08X|%06X", r.Value<uint32_t>(), r.Value<uint32_t>());
    case 17: {
      const long long a = r.Value<int64_t>();
      const unsigned long long b = r.Value<uint64_t>();
      return W(u"%lld|%s|%I64x|%d", a, ws, b, r.Value<int32_t>());
    }
    case 18: return W(u"\\u%d?&#%u;", r.Value<int32_t>(), r.Value<uint32_t>());
    case 19: return W(u"{\\f%d%s %s}", r.Value<int32_t>(), ws, ws);
    case 20: return W(u"%hd|%hhu|%hx", static_cast<int>(r.Value<int32_t>()), static_cast<unsigned>(r.Value<uint32_t>()),
                      static_cast<unsigned>(r.Value<uint32_t>()));
    case 21: return W(u"%p", reinterpret_cast<void*>(r.Value<uintptr_t>()));
    case 22: return W(u"%f", r.Value<double>());
    case 23: return W(u"%.*f", r.Count(), r.Value<double>());
    case 24: return W(u"%e|%E", r.Value<double>(), r.Value<double>());
    case 25: return W(u"%*.*e", r.Count(), r.Count(), r.Value<double>());
    case 26: return W(u"%g|%G", r.Value<double>(), r.Value<double>());
    case 27: return W(u"%#.*g", r.Count(), r.Value<double>());
    case 28: return W(u"%a", r.Value<double>());
    case 29: return W(u"%.*A", r.Count(), r.Value<double>());
    case 30: return W(u"%0*.*f", r.Count(), r.Count(), r.Value<double>());
    case 31: return W(u"%sFont: %dpx %s; color:#%06X;%s", ws, r.Value<int32_t>(), ws, r.Value<uint32_t>(), ws);
    case 32: return W(u"%ls|%ws|%hS", ws, ws, ns);
    case 33: return W(u"%I64d then %d", static_cast<long long>(r.Value<int64_t>()), r.Value<int32_t>());
    case 34: return W(u"%-*.*S|", r.Count(), r.Count(), ns);
    default: return W(u"%s%s%s", ws, ws, ws);
  }
}

// Narrow formats: the mirror image, and integers checked against snprintf.
NarrowCall PickNarrow(uint8_t which, Reader& r, Texts& t, std::string& expected) {
  t.wide = r.Wide();
  t.narrow = r.Narrow();
  const char16_t* ws = t.wide.c_str();
  const char* ns = t.narrow.c_str();
  char ref[512];
  switch (which % 14) {
    case 0: return A("%s", ns);
    case 1: return A("%S", ws);
    case 2: return A("%.*S|%ls", r.Count(), ws, ws);
    case 3: return A("%C|%lc", static_cast<int>(r.Value<char16_t>()), static_cast<int>(r.Value<char16_t>()));
    case 4: {
      const int32_t v = r.Value<int32_t>();
      std::snprintf(ref, sizeof ref, "%d|%+05d|% d", v, v, v);
      expected = ref;
      return A("%d|%+05d|% d", v, v, v);
    }
    case 5: {
      const uint32_t v = r.Value<uint32_t>();
      std::snprintf(ref, sizeof ref, "%u|%#o|%#x|%08X", v, v, v, v);
      expected = ref;
      return A("%u|%#o|%#x|%08X", v, v, v, v);
    }
    case 6: {
      const int32_t v = r.Value<int32_t>();
      std::snprintf(ref, sizeof ref, "%010d", v);
      expected = ref;
      return A("%010ld", v);
    }
    case 7: {
      const int w = r.Count() % 100;
      const int p = r.Count() % 100;
      const int32_t v = r.Value<int32_t>();
      std::snprintf(ref, sizeof ref, "%*.*d|%-*x", w, p, v, w, static_cast<unsigned>(v));
      expected = ref;
      return A("%*.*d|%-*x", w, p, v, w, static_cast<unsigned>(v));
    }
    case 8: {
      const long long v = r.Value<int64_t>();
      std::snprintf(ref, sizeof ref, "%lld|%llX", v, static_cast<unsigned long long>(v));
      expected = ref;
      return A("%I64d|%llX", v, static_cast<unsigned long long>(v));
    }
    case 9: return A("%.*f", r.Count(), r.Value<double>());
    case 10: return A("%*.*g", r.Count(), r.Count(), r.Value<double>());
    case 11: return A("%06X\\%s", r.Value<uint32_t>(), ns);
    case 12: return A("%-*.*s|", r.Count(), r.Count(), ns);
    default: return A("%.*e", r.Count(), r.Value<double>());
  }
}

// Outputs longer than this are only counted and cut, not compared whole.
constexpr size_t kWholeLimit = 1u << 20;

template <typename Ch, typename Call>
void Check(const Call& call, uint8_t capSelector, const std::basic_string<Ch>* expected) {
  const size_t length = call(nullptr, 0);
  // A small destination: the length still comes back in full.
  const size_t cap = 1 + capSelector % 64;
  auto small = std::make_unique<Ch[]>(cap);
  if (call(small.get(), cap) != length) Fail();
  const size_t kept = length < cap - 1 ? length : cap - 1;
  if (small[kept] != 0) Fail();
  if (length > kWholeLimit) return;

  auto whole = std::make_unique<Ch[]>(length + 1);
  if (call(whole.get(), length + 1) != length || whole[length] != 0) Fail();
  if (std::memcmp(small.get(), whole.get(), kept * sizeof(Ch)) != 0) Fail();
  if (expected && !expected->empty() &&
      (expected->size() != length || std::memcmp(expected->data(), whole.get(), length) != 0))
    Fail();
}

vl::UINT gCodePage = 1252;
vl::UINT CurrentCodePage(void*) { return gCodePage; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3 || size > 4096) return 0;
  static const vl::UINT kPages[] = {1252, 65001, 932, 1251, 936, 42, 1255, 12345};
  static const bool installed = [] {
    vl::SetCurrentCodePageSource(CurrentCodePage, nullptr);
    return true;
  }();
  (void)installed;
  const uint8_t which = data[0];
  const uint8_t capSelector = data[1];
  gCodePage = kPages[data[2] % 8];
  Reader r(data + 3, size - 3);
  Texts t;
  if (which & 0x80) {
    std::string expected;
    const NarrowCall call = PickNarrow(which & 0x7F, r, t, expected);
    Check<char>(call, capSelector, &expected);
  } else {
    const WideCall call = PickWide(which, r, t);
    Check<char16_t>(call, capSelector, nullptr);
  }
  return 0;
}
