/*
 * Converts UTF-8 to UTF-16; empty, overlong or failed input gives an empty string.
 */
#include "hoststub/webengine/engine_text.h"

#include <climits>

#include "platform/codepage.h"

namespace vl::hoststub {

std::u16string Utf8ToUtf16(const std::string& text) {
  if (text.empty() || text.size() > INT32_MAX / 2) return {};
  const auto count = static_cast<int32_t>(text.size());
  // The first call only counts the units, so the second can fill a buffer of exact size.
  const int32_t units = MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
  if (units <= 0) return {};
  std::u16string out(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), count, out.data(), units);
  return out;
}

}  // namespace vl::hoststub
