// CTextRunNode: a run of text in one character format. It measures itself
// through the painter of the context it is laid out on, with the font its
// character record gives at the context's resolution (taken from the font
// cache the node holds), breaks at word boundaries or, on an empty line,
// between characters, draws its text, searches it, copies parts of itself
// and makes text elements.
//
// The tab and line-break nodes are text runs of their own kind: they keep
// the run's text rules (searching, copying, justification, part texts) and
// change how they are laid out, drawn and counted.
#pragma once
#include <cstdint>

#include "platform/win_types.h"
#include "rtflayout/layout_node.h"

namespace vl {

class CTextRunNode : public CLayoutNode {
 public:
  // A new run with one reference for the caller; null when memory is short.
  static CTextRunNode* New(CLayoutNodeList* owner);

  void* DeletingDestructor(uint32_t flags) override;
  int32_t Layout(const LineContext* context, NodeSize* size, int32_t* placed) override;
  void Draw(hostabi::IGraphicsContext* context, const RECT* rect, int32_t start, int32_t count) override;
  int32_t GetLength(int32_t start, int32_t count) override;
  CLayoutNode* CopyPart(int32_t skipFront, int32_t cutBack) override;
  int32_t Find(const hostabi::FindTextQuery* query, const NodePosition* from, NodePosition* found) override;
  hostabi::ILayoutElement* MakeElement(const hostabi::LineItem* item, const LineGeometry* line,
                                       hostabi::IGraphicsContext* context, int32_t originX,
                                       int32_t originY) override;
  int32_t IsSplittable() override { return 1; }
  int32_t CanJustify(int32_t start, int32_t count) override;
  void SplitWords(const hostabi::LineItem* item, CDynArrayOf<hostabi::LineItem>* items) override;
  int32_t IsEmpty() override;
  int32_t IsBlank() override;
  CLayoutNode* GetPrefix() override;
  int32_t IsBullet() override;
  int32_t IsLineFeedItem(const hostabi::LineItem* item) override;
  // The out rectangle spans the part horizontally: its left is the item's
  // x plus the width of the item's text before `start`, its right that
  // left plus the part's width; top 0, bottom the part's height. Positions
  // are the node's.
  void MeasureRange(hostabi::IGraphicsContext* context, const hostabi::LineItem* item, int32_t start,
                    int32_t length, RECT* out) override;
  int32_t GetSpaceBefore(hostabi::IGraphicsContext* context, int32_t start, int32_t count) override;
  int32_t GetSpaceAfter(hostabi::IGraphicsContext* context, int32_t start, int32_t count) override;
  uint16_t GetAlignment() override;
  int32_t GetIndent(hostabi::IGraphicsContext* context, int32_t start) override;
  int32_t HasRightToLeft() override;
  const char16_t* GetPartText(int32_t start, int32_t count, CPlainString* scratch) override;
  const char16_t* GetText() override { return Text().CStr(); }
  int32_t IsListItem() override { return ParaFormat().listItem == 1 ? 1 : 0; }

  // The LOGFONTW the run is measured with on the context: its character
  // record at the context's resolution, quality 3 on a printer or a
  // plotter (technology 2 or 4), then the context's font adjuster. False
  // without a context.
  bool MakeLogFont(hostabi::IGraphicsContext* context, LOGFONTW* font);
  // The run's font on the context, from the node's font cache (borrowed),
  // or null.
  hostabi::IHostFont* FontOn(hostabi::IGraphicsContext* context);
  // The extent of count characters of a text in the run's font, before
  // line spacing: (0, 0) for no text or no context.
  SIZE MeasureText(hostabi::IGraphicsContext* context, const char16_t* text, int32_t count);
  // The size of a part of the run's text with the paragraph's line
  // spacing and the font's descent.
  NodeSize MeasurePart(hostabi::IGraphicsContext* context, int32_t start, int32_t count);
  // How many characters from start (at most count) fit in the width: in
  // word mode (flags & 2) up to the last word boundary that fits, again
  // between characters when not even the first word fits on an empty line
  // (flags & 8 clear); between characters otherwise.
  int32_t FindBreak(hostabi::IGraphicsContext* context, int32_t start, int32_t count, int32_t width,
                    uint32_t flags);
  int32_t Length() const { return TextLength(); }

 protected:
  explicit CTextRunNode(CLayoutNodeList* owner) : CLayoutNode(owner) {}
  ~CTextRunNode() = default;

  // The width and height of one space in the run's font.
  SIZE SpaceSize(hostabi::IGraphicsContext* context) { return MeasureText(context, u" ", 1); }
  // The painter's device technology (0 without one).
  static int32_t TechnologyOf(hostabi::IGraphicsContext* context);
  // A new text run with this node's owner and formats over that text, or
  // null; a result that is empty or exactly one line feed is none.
  CTextRunNode* NewRunOver(const char16_t* text, int32_t count);
  // The search of Find over a query text of that length.
  int32_t FindText(const char16_t* query, int32_t queryLength, int32_t matchCase, int32_t wholeWord,
                   int32_t from) const;

 private:
  // The width of count characters from start, measured only as far as it
  // can be told whether they fit in `limit`: the exact width when it is
  // at most the limit, else some width above it.
  int32_t WidthUpTo(hostabi::IGraphicsContext* context, int32_t start, int32_t count, int32_t limit);
  int32_t BreakByCharacters(hostabi::IGraphicsContext* context, int32_t start, int32_t count, int32_t width);
};

}  // namespace vl
