// CLayoutLine: one laid-out line of a line list. It holds the items placed
// on it (parts of nodes, each with its size and x), the line values an
// item's rectangle depends on (its LineGeometry base: top, space before,
// item height, largest descent, origin) and what the line builder keeps
// while it fills and finishes the line: the space after, the total width
// of the items, the width the line was made for and the largest line-start
// indent used on it. The line holds a reference to every node it made for
// itself (list bullets), so its items never outlive their nodes.
#pragma once
#include <cstdint>

#include "foundation/dyn_array.h"
#include "hostabi/layout.h"
#include "rtflayout/line_geometry.h"

namespace vl {

class CLayoutNode;

class CLayoutLine : public LineGeometry {
 public:
  CLayoutLine() = default;
  ~CLayoutLine();
  CLayoutLine(const CLayoutLine&) = delete;
  CLayoutLine& operator=(const CLayoutLine&) = delete;

  CDynArrayOf<hostabi::LineItem>& Items() { return m_items; }
  const CDynArrayOf<hostabi::LineItem>& Items() const { return m_items; }
  int32_t ItemCount() const { return m_items.Count(); }
  bool IsEmpty() const { return m_items.Count() == 0; }

  // Appends a copy of the item. The array grows geometrically, so a line
  // of any number of items is filled in linear time. False when memory is
  // short (the line is unchanged).
  bool AppendItem(const hostabi::LineItem& item);
  // Inserts a copy of the item at index (0..count).
  bool InsertItem(int32_t index, const hostabi::LineItem& item);
  // Keeps the node (with the caller's reference) until the line is
  // destroyed. False when memory is short (the reference stays the caller's).
  bool KeepNode(CLayoutNode* node);

  // The height the line occupies: item height + space before + space
  // after, saturated.
  int32_t OccupiedHeight() const;
  // Where the last item ends (x + width), 0 on an empty line.
  int32_t ContentEnd() const;

  int32_t spaceAfter = 0;
  int32_t totalWidth = 0;      // the sum of the items' widths
  int32_t availableWidth = 0;  // the line list's width when the line was made
  int32_t indent = 0;          // the largest line-start indent applied on this line

 private:
  bool MakeRoom();

  CDynArrayOf<hostabi::LineItem> m_items{1};
  CDynArrayOf<CLayoutNode*> m_keptNodes{1};
};

}  // namespace vl

namespace vl {

// The number of positions an item covers, with a count of -1 (to the
// node's end) resolved through the item's text; 0 without a node.
int32_t ItemPositions(const hostabi::LineItem& item);

}  // namespace vl
