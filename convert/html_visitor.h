// IHTMLVisitor: the six operations through which writers receive the nodes
// of an HTML document tree, one per node kind. Each node's Accept calls the
// operation of its kind and answers its result. The tree does not walk
// itself: VisitContainer decides whether and how the children are visited
// (WalkHTMLTree in html_tree_walk.h walks without recursion).
#pragma once
#include <cstdint>

namespace vl {

class CHTMLNode;

struct IHTMLVisitor {
  virtual int32_t VisitComment(CHTMLNode* node) = 0;       // slot 0
  virtual int32_t VisitText(CHTMLNode* node) = 0;          // slot 1
  virtual int32_t VisitDeclaration(CHTMLNode* node) = 0;   // slot 2
  virtual int32_t VisitEmptyElement(CHTMLNode* node) = 0;  // slot 3
  virtual int32_t VisitEndTag(CHTMLNode* node) = 0;        // slot 4
  virtual int32_t VisitContainer(CHTMLNode* node) = 0;     // slot 5

 protected:
  ~IHTMLVisitor() = default;
};

}  // namespace vl
