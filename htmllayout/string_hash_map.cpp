/*
 * Hashes a key; the single unit "a" gives 5381 x 33 + 97 = 177670.
 */
#include "htmllayout/string_hash_map.h"

namespace vl {

uint32_t StringHash(std::u16string_view key) {
  uint32_t h = 5381;
  for (const char16_t unit : key) h = h * 33 + unit;
  return h;
}

}  // namespace vl
