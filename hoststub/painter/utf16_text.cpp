/*
 * Converts UTF-16 to UTF-8 in two passes through WideCharToMultiByte, the first to measure and the
 * second to fill; null, empty or unconvertible text gives an empty string.
 */
#include "hoststub/painter/utf16_text.h"

#include "platform/codepage.h"
#include "platform/utf16.h"

namespace vl::hoststub {

std::string Utf8Of(const char16_t* text, int32_t count) {
  if (text == nullptr) return {};
  if (count < 0) count = static_cast<int32_t>(StrLen(text));
  if (count == 0) return {};
  const int32_t size = WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, count, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace vl::hoststub
