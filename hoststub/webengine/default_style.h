// The engine's own default style sheet: a 16-pixel serif root, block,
// list and table display, heading sizes, b/i/u/s, body margin 8 px, and the
// elements that show nothing (head, script, style, title) hidden.
#pragma once

namespace vl::hoststub {

extern const char kDefaultStyleSheet[];

}  // namespace vl::hoststub
