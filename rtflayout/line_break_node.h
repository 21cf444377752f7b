// CLineBreakNode: a forced line end (a page break of the source, for one).
// Its text is one line feed; it ends the line it is placed on, takes no
// room, counts one position, draws nothing and makes a line-break element.
#pragma once
#include <cstdint>

#include "rtflayout/text_run_node.h"

namespace vl {

class CLineBreakNode final : public CTextRunNode {
 public:
  // One reference for the caller; null when memory is short.
  static CLineBreakNode* New(CLayoutNodeList* owner);

  void* DeletingDestructor(uint32_t flags) override;
  int32_t Layout(const LineContext* context, NodeSize* size, int32_t* placed) override;
  void Draw(hostabi::IGraphicsContext*, const RECT*, int32_t, int32_t) override {}
  int32_t GetLength(int32_t, int32_t) override { return 1; }
  hostabi::ILayoutElement* MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                       hostabi::IGraphicsContext* context, int32_t originX,
                                       int32_t originY) override;
  int32_t IsSplittable() override { return 0; }
  int32_t IsLineBreakNode() override { return 1; }

 private:
  explicit CLineBreakNode(CLayoutNodeList* owner) : CTextRunNode(owner) {}
  ~CLineBreakNode() = default;
};

}  // namespace vl
