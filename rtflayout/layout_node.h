// CLayoutNode: the base of the units an RTF text is laid out from (runs of
// text with one character format, tabs, line breaks, pictures, table rows).
// Each node is reference counted (1 after construction), belongs to the
// node list it was made for (whose font cache it measures with), keeps its
// character and paragraph formats and its text, and answers the line builder, the drawing
// and the display elements through the operations below, in this slot
// order. The defaults answer 0, nothing or the empty string (WalkInner 1:
// there is nothing inside to walk); each kind overrides what it does.
#pragma once
#include <atomic>
#include <cstdint>

#include "foundation/dyn_array.h"
#include "foundation/plain_string.h"
#include "hostabi/layout.h"
#include "platform/win_types.h"
#include "rtflayout/paragraph_record.h"

namespace vl {

class CFormatRecordSet;
class CLayoutNodeList;
struct LineContext;
struct LineGeometry;

// What a node's Layout measured: the part's size in device units.
struct NodeSize {
  int32_t width;
  int32_t height;
  int32_t descent;
};

// A position inside a node (a search's start or hit).
struct NodePosition {
  class CLayoutNode* node;
  int32_t position;
};

// What a walk over laid-out lines calls for every item: 1 goes on, 0 stops.
struct ILineVisitor {
  virtual int32_t Visit(const LineGeometry* line, const hostabi::LineItem* item) = 0;
  // The context the walk measures on, or null: nodes with lines of their
  // own (table rows) lay them out on it first when they were laid out on
  // another device.
  virtual hostabi::IGraphicsContext* Context() const { return nullptr; }
};

class CLayoutNode {
 public:
  CLayoutNode(const CLayoutNode&) = delete;
  CLayoutNode& operator=(const CLayoutNode&) = delete;

  // 0: runs the destructor; frees the object when flags bit 0 is set.
  virtual void* DeletingDestructor(uint32_t flags) = 0;
  // 1: drops one reference; destroys the node at 0. Answers the new count.
  virtual uint32_t Release();
  // 2: how much of the node fits on the line the context describes: the
  // part's size, the positions placed, and a line-builder result code.
  virtual int32_t Layout(const LineContext* context, NodeSize* size, int32_t* placed);
  // 3: draws the part into the rectangle.
  virtual void Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t start, int32_t count);
  // 4: the number of positions of the part (count -1: to the end).
  virtual int32_t GetLength(int32_t start, int32_t count);
  // 5: a node for what remains without skipFront positions at the front and
  // cutBack at the back, or null.
  virtual CLayoutNode* CopyPart(int32_t skipFront, int32_t cutBack);
  // 6: 1 with the hit in found, 0 when the query's text is not found after `from`.
  virtual int32_t Find(const hostabi::FindTextQuery* query, const NodePosition* from, NodePosition* found);
  // 7: the display element of the item (count 0, holding a reference to
  // this node), or null. `line` is the item's line; the origin moves it.
  virtual hostabi::ILayoutElement* MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                               hostabi::IGraphicsContext* context, int32_t originX,
                                               int32_t originY);
  // 8: appends the elements of the node's own content (each with one
  // reference for the array); x, y: where the node sits.
  virtual void AddInnerElements(hostabi::IGraphicsContext* context, CDynArrayOf<hostabi::ILayoutElement*>* elements,
                                int32_t x, int32_t y);
  virtual int32_t IsSplittable();                            // 9
  virtual int32_t CanJustify(int32_t start, int32_t count);  // 10
  // 11: appends one copy of the item per word of its part.
  virtual void SplitWords(const hostabi::LineItem* item, CDynArrayOf<hostabi::LineItem>* items);
  virtual int32_t IsEmpty();  // 12: the text is empty or only line feeds
  virtual int32_t IsBlank();  // 13: ... or only line feeds and spaces
  virtual CLayoutNode* GetPrefix();  // 14: a new node for the list bullet
  virtual int32_t IsBullet();        // 15
  virtual int32_t IsLineFeedItem(const hostabi::LineItem* item);  // 16
  // 17: before the node is placed at (x, y) on a line list of that width.
  virtual void Prepare(hostabi::IGraphicsContext* context, int32_t width, int32_t x, int32_t y);
  // 18: the rectangle of `length` positions from `start` of the item.
  virtual void MeasureRange(hostabi::IGraphicsContext* context, const hostabi::LineItem* item, int32_t start,
                            int32_t length, RECT* out);
  virtual int32_t GetSpaceBefore(hostabi::IGraphicsContext* context, int32_t start, int32_t count);  // 19
  virtual int32_t GetSpaceAfter(hostabi::IGraphicsContext* context, int32_t start, int32_t count);   // 20
  virtual uint16_t GetAlignment();  // 21
  // 22: walks the node's own lines with the visitor; 1 go on, 0 stop.
  virtual int32_t WalkInner(ILineVisitor* visitor, int32_t descend);
  virtual int32_t GetIndent(hostabi::IGraphicsContext* context, int32_t start);  // 23
  virtual int32_t HasRightToLeft();  // 24
  // 25: the part's text, possibly built in scratch; never null.
  virtual const char16_t* GetPartText(int32_t start, int32_t count, CPlainString* scratch);
  virtual const char16_t* GetText();  // 26: the whole text, never null
  virtual int32_t IsListItem();       // 27
  virtual int32_t IsLineBreakNode();  // 28
  virtual int32_t IsTab();            // 29

  // One more reference (interlocked). Answers the new count.
  uint32_t AddRef();
  uint32_t RefCount() const;

  CLayoutNodeList* Owner() const { return m_owner; }
  // Moves the node to another list: it measures through that list's font
  // cache from now on (the old cache's reference is released).
  void SetOwner(CLayoutNodeList* owner);
  // The font cache the node measures and draws with (the node holds a
  // reference, so the cache outlives a list the node has left); or null.
  CFormatRecordSet* FontCache() const { return m_fontCache; }
  const hostabi::CharacterRecord& CharFormat() const { return m_charFormat; }
  hostabi::CharacterRecord& CharFormat() { return m_charFormat; }
  const ParagraphRecord& ParaFormat() const { return m_paraFormat; }
  ParagraphRecord& ParaFormat() { return m_paraFormat; }
  const CPlainString& Text() const { return m_text; }
  // The text := n characters (-1: up to the terminator; null or 0: empty).
  // False, the text unchanged, when memory is short.
  bool SetText(const char16_t* text, int32_t n = -1);
  // The text's length in characters, kept with it.
  int32_t TextLength() const { return m_textLength; }
  // The first position after start holding a line feed or a carriage
  // return, else the text's length. The last answer is kept, so a layout
  // walking a long text forward scans it once, not once per line; a node
  // shared by documents on two threads keeps it consistent (one atomic word).
  int32_t NextLineEnd(int32_t start) const;
  // 1 when the text holds a Hebrew or Arabic character; found once per
  // text, since every line the text reaches asks.
  int32_t TextIsRightToLeft() const;

 protected:
  explicit CLayoutNode(CLayoutNodeList* owner);
  ~CLayoutNode();

 private:
  uint32_t m_refCount = 1;
  CLayoutNodeList* m_owner;
  CFormatRecordSet* m_fontCache = nullptr;  // one reference, or null
  hostabi::CharacterRecord m_charFormat;
  ParagraphRecord m_paraFormat;
  CPlainString m_text;  // null: empty
  int32_t m_textLength = 0;
  // The last NextLineEnd: its start (high word) and its answer (low word);
  // 0 when there is none.
  mutable std::atomic<uint64_t> m_lineEndHint{0};
  // TextIsRightToLeft's answer, -1 before it is known.
  mutable std::atomic<int32_t> m_rightToLeft{-1};
};

}  // namespace vl
