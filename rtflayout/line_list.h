// CLineList: the lines a list of layout nodes was laid out into at a width
// on a graphics context (one per RTF document, one per table cell, and
// temporary ones for layouts at another width or on another device). The
// list owns its lines and holds one reference to the context of its last
// layout. Its origin (0, 0 for a document, the cell's position inside its
// row for a cell) is copied into every line it makes.
//
// Walk visits every item of every line in order; the visitors that draw,
// count, search, collect match rectangles and make elements are in
// line_visitors.h.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "hostabi/layout.h"
#include "rtflayout/layout_line.h"
#include "rtflayout/line_context.h"

namespace vl {

class CLayoutNode;
struct ILineVisitor;

class CLineList {
 public:
  CLineList() = default;
  ~CLineList();
  CLineList(const CLineList&) = delete;
  CLineList& operator=(const CLineList&) = delete;

  // Lays the nodes out at that width on the context: every line made
  // before is destroyed, one empty line is made at top 0, and the context
  // replaces the one held. With a width above 0 every node is placed in
  // order and the last line is finished. False only when memory ran short
  // (the lines made so far stay).
  bool LayOut(const CDynArrayOf<CLayoutNode*>& nodes, hostabi::IGraphicsContext* context, int32_t width);

  // The bottom of the content: the last line's top + its occupied height,
  // where a last line holding only a line-feed item (after at least one
  // other line) gives way to the line before it; 0 without lines.
  int32_t GetContentHeight() const;

  // Visits every item of every line in order; with descend, every item's
  // node then walks its own lines with the same visitor. 1 when everything
  // was visited, 0 when a visitor (or a node's walk) stopped.
  int32_t Walk(ILineVisitor* visitor, int32_t descend) const;

  // Destroys every line (the context stays).
  void Clear();

  int32_t LineCount() const { return m_lines.Count(); }
  // The line at the index, or null outside the list.
  CLayoutLine* Line(int32_t index) const;
  // Appends an empty line at that top with the list's origin and width;
  // null when memory is short.
  CLayoutLine* AppendLine(int32_t top);

  hostabi::IGraphicsContext* Context() const { return m_context; }
  int32_t Width() const { return m_width; }
  uint32_t Flags() const { return m_flags; }
  void SetFlags(uint32_t flags) { m_flags = flags; }
  int32_t OriginX() const { return m_originX; }
  int32_t OriginY() const { return m_originY; }
  void SetOrigin(int32_t x, int32_t y) {
    m_originX = x;
    m_originY = y;
  }

 private:
  void SetContext(hostabi::IGraphicsContext* context);

  CDynArrayOf<CLayoutLine*> m_lines{20};
  hostabi::IGraphicsContext* m_context = nullptr;  // one reference
  int32_t m_width = -1;                            // -1 before any layout
  uint32_t m_flags = kLineBreakWords;
  int32_t m_originX = 0;
  int32_t m_originY = 0;
};

}  // namespace vl
