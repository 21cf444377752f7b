// Nesting the engine lays out: litehtml builds, styles, lays out and draws
// its element tree recursively, so HTML nested deeper than this would run
// out of stack. Start tags past the limit are left out (their text stays),
// together with their end tags. Tables are limited much sooner: the engine
// lays a table out again for every table around it, so its time grows
// exponentially with their nesting (16 levels take seconds); a table nested
// deeper than kMaxTableNesting is flattened: its table, row and cell tags are
// left out, a row's start becoming a line break and a cell's a blank, so its
// text stays readable inside the cell around it.
#pragma once
#include <string>

namespace vl::hoststub {

inline constexpr size_t kMaxNesting = 256;
inline constexpr size_t kMaxTableNesting = 8;

std::string LimitNesting(const std::string& html, size_t maxDepth = kMaxNesting);

}  // namespace vl::hoststub
