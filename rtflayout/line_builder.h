// CLineBuilder: fills a line list with the nodes of a list, one layout at
// a time. It keeps the position state (x on the current line, y of the
// current line's top), places each node part by part (LayOutNode,
// PlaceNode), applies line-start indents and list bullets, starts new lines
// and finishes each line (trailing spaces, right-to-left order, alignment:
// line_finish.h) before the next one starts.
//
// Every call to PlaceNode either places at least one position of the node
// or starts a new line on which the next call must place one, so no node
// can keep the builder from ending.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"
#include "rtflayout/line_context.h"
#include "rtflayout/layout_node.h"
#include "rtflayout/line_list.h"

namespace vl {

class CLayoutNode;

class CLineBuilder {
 public:
  // Over a line list that holds its first (empty) line.
  CLineBuilder(CLineList& lines, hostabi::IGraphicsContext* context, int32_t width);

  // Prepares the node and places it from position 0 until it is done.
  void LayOutNode(CLayoutNode* node, CLayoutNode* next);
  // Places what fits of the node from the position on the current line;
  // answers the node's result code (kLayoutRetry: try again on the new
  // line) and the positions placed.
  int32_t PlaceNode(CLayoutNode* node, CLayoutNode* next, int32_t position, int32_t* placed);
  // Finishes the last line.
  void Finish();
  // False once memory ran short; the builder then places nothing more.
  bool Ok() const { return m_ok; }

 private:
  CLayoutLine* Current() const { return m_line; }
  // The indent the node asks for at the position when it applies on the
  // current line, else -1.
  int32_t ApplicableIndent(CLayoutNode* node, int32_t position);
  // Lays the node's bullet out and appends it; true when it was appended.
  bool AppendBullet(CLayoutNode* node, const LineContext& line);
  // Appends an item of the node at the current x and moves x past it.
  void Append(CLayoutNode* node, int32_t start, int32_t count, const NodeSize& size);
  // Appends exactly one position of the node, measured on its own.
  void AppendOnePosition(CLayoutNode* node, int32_t position);
  void StartNewLine();

  CLineList& m_lines;
  hostabi::IGraphicsContext* m_context;
  int32_t m_width;
  CLayoutLine* m_line;  // the current line: the list's last
  int32_t m_x = 0;
  int64_t m_y = 0;
  bool m_ok = true;
};

}  // namespace vl
