// WalkHTMLTree: visits a subtree in document order without recursion, using
// the parent and sibling links as the only stack, so any depth is safe.
#pragma once

#include "convert/html_node.h"

namespace vl {

// enter(node) is called for `top` and every node under it, parents before
// children; when it answers false the node's children are skipped.
// leave(container) is called after the children of every container that
// was entered (also when they were skipped or there were none). The tree
// must not change during the walk.
template <typename Enter, typename Leave>
void WalkHTMLTree(CHTMLNode* top, Enter&& enter, Leave&& leave) {
  if (top == nullptr) return;
  CHTMLNode* node = top;
  for (;;) {
    CHTMLContainer* container = node->AsContainer();
    const bool descend = enter(node);
    if (container != nullptr) {
      if (descend && container->FirstChild() != nullptr) {
        node = container->FirstChild();
        continue;
      }
      leave(container);
    }
    // Climb until a node with a next sibling, leaving each container passed.
    while (node != top && node->Next() == nullptr) {
      node = node->Parent();
      leave(node->AsContainer());
    }
    if (node == top) return;
    node = node->Next();
  }
}

template <typename Enter>
void WalkHTMLTree(CHTMLNode* top, Enter&& enter) {
  WalkHTMLTree(top, enter, [](CHTMLContainer*) {});
}

}  // namespace vl
