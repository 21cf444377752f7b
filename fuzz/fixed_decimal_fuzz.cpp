// Reads arbitrary UTF-16 text as a fixed decimal number, writes it as text
// and reads that back; the same for the first ten bytes taken as the five
// words of a number, and for the first eight taken as a double.
//
// Beyond not crashing or writing past the text buffer (it has exactly the
// documented size): what was read is written as text that reads back to the
// same number; every number but the one without a positive counterpart
// (-2^79 millionths) survives text and back; a double that converts lies
// within half a millionth of its text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/fixed_decimal.h"

namespace {

[[noreturn]] void Fail() { std::abort(); }

bool Same(const vl::CFixedDecimal& a, const vl::CFixedDecimal& b) {
  return std::memcmp(a.words, b.words, sizeof a.words) == 0;
}

bool IsMostNegative(const vl::CFixedDecimal& n) {
  return n.words[0] == 0 && n.words[1] == 0 && n.words[2] == 0 && n.words[3] == 0 && n.words[4] == 0x8000;
}

// The number's text, checked for its shape: an optional "-", digits, and
// an optional "." with one to six digits of which the last is not 0.
std::u16string TextOf(const vl::CFixedDecimal& n) {
  auto buffer = std::make_unique<char16_t[]>(vl::CFixedDecimal::kTextSize);
  if (vl::CFixedDecimal::ToText(n, buffer.get()) != buffer.get()) Fail();
  size_t length = 0;
  while (length < vl::CFixedDecimal::kTextSize && buffer[length] != 0) ++length;
  if (length == 0 || length >= vl::CFixedDecimal::kTextSize) Fail();
  std::u16string text(buffer.get(), length);
  size_t i = text[0] == u'-' ? 1 : 0;
  const size_t firstDigit = i;
  while (i < length && text[i] >= u'0' && text[i] <= u'9') ++i;
  if (i == firstDigit) Fail();
  if (i < length) {
    if (text[i] != u'.') Fail();
    const size_t fraction = length - i - 1;
    if (fraction < 1 || fraction > 6 || text[length - 1] == u'0') Fail();
    for (++i; i < length; ++i)
      if (text[i] < u'0' || text[i] > u'9') Fail();
  }
  if (text == u"-0") Fail();
  return text;
}

void CheckRoundTrip(const vl::CFixedDecimal& n) {
  const std::u16string text = TextOf(n);
  vl::CFixedDecimal back;
  if (vl::CFixedDecimal::Parse(text.c_str(), &back) != &back) Fail();
  if (!Same(back, n)) Fail();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;

  // The input as zero-terminated UTF-16 text.
  std::vector<char16_t> text(size / 2 + 1, 0);
  if (size >= 2) std::memcpy(text.data(), data, (size / 2) * sizeof(char16_t));
  vl::CFixedDecimal parsed;
  std::memset(parsed.words, 0xA5, sizeof parsed.words);
  if (vl::CFixedDecimal::Parse(text.data(), &parsed) == &parsed) {
    CheckRoundTrip(parsed);
  } else {
    const vl::CFixedDecimal zero{};
    if (!Same(parsed, zero)) Fail();  // a refused text leaves 0
  }

  // The first ten bytes as a number.
  if (size >= sizeof(vl::CFixedDecimal)) {
    vl::CFixedDecimal n;
    std::memcpy(n.words, data, sizeof n.words);
    if (!IsMostNegative(n)) CheckRoundTrip(n);
    else TextOf(n);
  }

  // The first eight bytes as a double.
  if (size >= sizeof(double)) {
    double value;
    std::memcpy(&value, data, sizeof value);
    vl::CFixedDecimal n;
    if (vl::CFixedDecimal::FromDouble(value, &n) == &n) {
      CheckRoundTrip(n);
      const std::u16string t = TextOf(n);
      const std::string narrow(t.begin(), t.end());
      const double back = std::strtod(narrow.c_str(), nullptr);
      // Half a millionth for the rounding, and the double's own precision.
      const double slack = 0.5e-6 + std::fabs(value) * 4e-16;
      if (!(std::fabs(back - value) <= slack)) Fail();
    } else if (std::isfinite(value) && std::fabs(value) < 1e17) {
      Fail();  // such a value always fits
    }
  }
  return 0;
}
