#include "tools/vlrtf/html_output.h"

#include <cstdint>
#include <cstdio>

namespace vl::vlrtf {

std::string HtmlFileBytes(std::u16string_view html) {
  std::string out;
  out.reserve(html.size());
  for (size_t i = 0; i < html.size(); ++i) {
    const char16_t c = html[i];
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    uint32_t codePoint = c;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < html.size() && html[i + 1] >= 0xDC00 &&
        html[i + 1] <= 0xDFFF) {
      codePoint = 0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (html[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      codePoint = 0xFFFD;
    }
    char reference[16];
    const int n = std::snprintf(reference, sizeof reference, "&#%u;", static_cast<unsigned>(codePoint));
    out.append(reference, static_cast<size_t>(n));
  }
  return out;
}

}  // namespace vl::vlrtf
