#include "tools/vlrtf/text_output.h"

#include <algorithm>
#include <cstdint>

#include "platform/codepage.h"
#include "platform/win_types.h"

namespace vl::vlrtf {

size_t Utf8Piece(std::u16string_view text, size_t* at, char* out, size_t room) {
  const size_t left = text.size() - *at;
  if (left == 0) return 0;
  // No unit takes more than three bytes, nor a pair more than four.
  size_t units = std::min(left, room / 3);
  const char16_t last = text[*at + units - 1];
  if (units < left && units > 1 && last >= 0xD800 && last <= 0xDBFF) --units;  // the pair goes next
  const int32_t bytes = WideCharToMultiByte(CP_UTF8, 0, text.data() + *at, static_cast<int32_t>(units),
                                            out, static_cast<int32_t>(room), nullptr, nullptr);
  *at += units;
  return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

}  // namespace vl::vlrtf
