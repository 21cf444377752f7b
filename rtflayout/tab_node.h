// CTabNode: one or more tab characters. It reaches the next tab stop (the
// paragraph's stops, else the default interval), takes only a space's width
// after a list bullet, leaves room for the text before the decimal point
// under a decimal tab, fills its gap when highlighted and makes a tab-fill
// element then. Copies of a part of it are text runs.
#pragma once
#include <cstdint>

#include "rtflayout/text_run_node.h"

namespace vl {

class CTabNode final : public CTextRunNode {
 public:
  static constexpr int32_t kDefaultInterval = 720;  // twips

  // A node of `tabs` tab characters (at least 1), one reference for the
  // caller; null when memory is short.
  static CTabNode* New(CLayoutNodeList* owner, int32_t tabs = 1);

  void* DeletingDestructor(uint32_t flags) override;
  int32_t Layout(const LineContext* context, NodeSize* size, int32_t* placed) override;
  void Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t start, int32_t count) override;
  int32_t GetLength(int32_t start, int32_t count) override;
  hostabi::ILayoutElement* MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                       hostabi::IGraphicsContext* context, int32_t originX,
                                       int32_t originY) override;
  int32_t IsSplittable() override { return 0; }
  int32_t IsTab() override { return 1; }

  int32_t TabCount() const { return m_tabs; }
  // Twips; 0 or below stands for the default 720.
  int32_t DefaultInterval() const { return m_defaultInterval; }
  void SetDefaultInterval(int32_t twips) { m_defaultInterval = twips; }
  // Tab stops in twips from the left, in increasing order.
  CDynArrayOf<int32_t>& Stops() { return m_stops; }
  bool IsDecimal() const { return m_decimal != 0; }
  void SetDecimal(bool decimal) { m_decimal = decimal ? 1 : 0; }

 private:
  CTabNode(CLayoutNodeList* owner, int32_t tabs) : CTextRunNode(owner), m_tabs(tabs) {}
  ~CTabNode() = default;

  // The tab's width from x on, without the bullet and decimal rules; the
  // stop reached in stop.
  int32_t StopWidth(hostabi::IGraphicsContext* context, int32_t x, int32_t* stop);
  // 1 when the line so far holds only a list bullet ('-' or U+00B7), after
  // at most a line-feed item.
  static bool FollowsBullet(const CDynArrayOf<hostabi::LineItem>* items);
  // The width of the next node's text before its decimal point, or 0.
  static int32_t WidthBeforePoint(hostabi::IGraphicsContext* context, CLayoutNode* next);
  bool IsHighlighted() const;

  int32_t m_tabs;
  int32_t m_defaultInterval = kDefaultInterval;
  CDynArrayOf<int32_t> m_stops{4};
  uint32_t m_decimal = 0;
};

}  // namespace vl
