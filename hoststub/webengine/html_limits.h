// Nesting the engine lays out: litehtml builds, styles, lays out and draws
// its element tree recursively, so HTML nested deeper than this would run
// out of stack. Start tags past the limit are left out (their text stays),
// together with their end tags.
#pragma once
#include <string>

namespace vl::hoststub {

inline constexpr size_t kMaxNesting = 256;

std::string LimitNesting(const std::string& html, size_t maxDepth = kMaxNesting);

}  // namespace vl::hoststub
