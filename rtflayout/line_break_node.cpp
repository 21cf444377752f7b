/*
 * Builds a node holding one line feed and answers layout with a zero size and a line-ending code,
 * so CLineBuilder appends an item without width and then starts a new line.
 */
#include "rtflayout/line_break_node.h"

#include <new>

#include "rtflayout/line_break_element.h"
#include "rtflayout/line_context.h"

namespace vl {

CLineBreakNode* CLineBreakNode::New(CLayoutNodeList* owner) {
  auto* node = new (std::nothrow) CLineBreakNode(owner);
  if (node == nullptr) return nullptr;
  if (!node->SetText(u"\n", 1)) {
    // The node already exists when SetText fails, so its creation reference is dropped here.
    node->Release();
    return nullptr;
  }
  return node;
}

void* CLineBreakNode::DeletingDestructor(uint32_t flags) {
  this->~CLineBreakNode();
  if (flags & 1) ::operator delete(this);
  return this;
}

int32_t CLineBreakNode::Layout(const LineContext*, NodeSize* size, int32_t* placed) {
  if (size != nullptr) *size = NodeSize{0, 0, 0};
  // Matches GetLength; after kLayoutEndsLine, LayOutNode does not ask for more.
  if (placed != nullptr) *placed = 1;
  return kLayoutEndsLine;
}

hostabi::ILayoutElement* CLineBreakNode::MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                                     hostabi::IGraphicsContext*, int32_t originX, int32_t originY) {
  if (item == nullptr || line == nullptr) return nullptr;
  return CRtfLineBreakElement::New(*item, *line, originX, originY);
}

}  // namespace vl
