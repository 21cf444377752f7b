// The walks over laid-out lines (CLineList::Walk): drawing the items,
// counting the positions that fit in a height, finding the n-th hit of a
// text, collecting the rectangles of a hit and making the display
// elements. Each places items by the one item rectangle rule
// (line_geometry.h).
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "hostabi/layout.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_geometry.h"

namespace vl {

// Draws each item into its rectangle moved by the drawing origin; stops at
// the first item whose top lies below the bottom limit.
class CDrawVisitor final : public ILineVisitor {
 public:
  CDrawVisitor(hostabi::IGraphicsContext* context, int32_t originX, int32_t originY, int32_t bottom)
      : m_context(context), m_originX(originX), m_originY(originY), m_bottom(bottom) {}
  int32_t Visit(const LineGeometry* line, const hostabi::LineItem* item) override;

 private:
  hostabi::IGraphicsContext* m_context;
  int32_t m_originX;
  int32_t m_originY;
  int32_t m_bottom;
};

// Counts the positions of the items whose bottom is at or above the limit,
// up to the first that is not; a line feed that does not fit still counts
// when something before it did (it belongs to the page that ends there).
class CFitCountVisitor final : public ILineVisitor {
 public:
  explicit CFitCountVisitor(int32_t limit) : m_limit(limit) {}
  int32_t Visit(const LineGeometry* line, const hostabi::LineItem* item) override;
  int32_t Count() const { return m_count; }

 private:
  int32_t m_limit;
  int32_t m_count = 0;
};

// Where a search hit lies: found, its first position and the position
// after it, both in the one node that holds it.
struct FindResult {
  int32_t found = 0;
  NodePosition start{nullptr, 0};
  NodePosition end{nullptr, 0};
  int32_t occurrences = 0;  // hits counted so far
};

// Searches each node once (from its first item) and stops at the wanted
// occurrence of the query (the first for 0 and 1).
class CFindVisitor final : public ILineVisitor {
 public:
  // The context is not needed: nodes search their own text.
  CFindVisitor(const hostabi::FindTextQuery* query, hostabi::IGraphicsContext*) : m_query(query) {}
  int32_t Visit(const LineGeometry* line, const hostabi::LineItem* item) override;
  const FindResult& Result() const { return m_result; }

 private:
  const hostabi::FindTextQuery* m_query;
  FindResult m_result;
};

// Appends to a RECT array the rectangles covering a hit: one per item the
// hit spans, each from the hit's part of the item, with the item's top and
// bottom.
class CMatchRectVisitor final : public ILineVisitor {
 public:
  CMatchRectVisitor(const FindResult& match, hostabi::IGraphicsContext* context, CDynArray* rects)
      : m_match(match), m_context(context), m_rects(rects) {}
  int32_t Visit(const LineGeometry* line, const hostabi::LineItem* item) override;
  hostabi::IGraphicsContext* Context() const override { return m_context; }
  bool Inside() const { return m_inside; }

 private:
  const FindResult& m_match;
  hostabi::IGraphicsContext* m_context;
  CDynArray* m_rects;
  bool m_inside = false;
};

// Makes the display element of every item (one reference each for the
// array) and lets each node add the elements of its own content; with a
// height limit above 0 it stops at the first item whose vertical middle
// the limit does not pass.
class CElementVisitor final : public ILineVisitor {
 public:
  CElementVisitor(CDynArrayOf<hostabi::ILayoutElement*>* elements, hostabi::IGraphicsContext* context,
                  int32_t originX, int32_t originY, int32_t limit)
      : m_elements(elements), m_context(context), m_originX(originX), m_originY(originY), m_limit(limit) {}
  int32_t Visit(const LineGeometry* line, const hostabi::LineItem* item) override;

 private:
  CDynArrayOf<hostabi::ILayoutElement*>* m_elements;
  hostabi::IGraphicsContext* m_context;
  int32_t m_originX;
  int32_t m_originY;
  int32_t m_limit;
};

}  // namespace vl
