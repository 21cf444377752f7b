// The paragraph rules the text run, tab, line-break and picture nodes
// share: indents, spaces before and after, alignment, justification, the
// right-to-left test and the line-feed item, read from a node's paragraph
// record and text. Lengths come back in device units of the context.
#pragma once
#include <cstdint>

#include "hostabi/layout.h"
#include "rtflayout/paragraph_record.h"

namespace vl {

// The left indent, plus the first-line indent at position 0 (horizontal).
int32_t ParagraphIndent(const ParagraphRecord& paragraph, hostabi::IGraphicsContext* context, int32_t start);
// The space before the paragraph (vertical), whatever the position.
int32_t ParagraphSpaceBefore(const ParagraphRecord& paragraph, hostabi::IGraphicsContext* context);
// The space after the paragraph (vertical) when the part (count -1: to the
// end) reaches the end of a text of that length, else 0.
int32_t ParagraphSpaceAfter(const ParagraphRecord& paragraph, hostabi::IGraphicsContext* context, int32_t length,
                            int32_t start, int32_t count);
// 0 for a text that begins with a line feed, else the paragraph's.
uint16_t ParagraphAlignment(const ParagraphRecord& paragraph, const char16_t* text);
// 1 when the part may be spread: justified, not the text's end, no line
// feed at its start, inside it or right after it.
int32_t PartCanJustify(const ParagraphRecord& paragraph, const char16_t* text, int32_t length, int32_t start,
                       int32_t count);
// 1 when some character lies strictly between 0x590 and 0x5FF or between
// 0x600 and 0x6FF (Hebrew and Arabic letters).
int32_t TextHasRightToLeft(const char16_t* text, int32_t length);
// 1 when the item covers exactly one position and it holds a line feed.
int32_t CoversOneLineFeed(const hostabi::LineItem& item, const char16_t* text, int32_t length);

// The part [start, start + count) of a text of that length, cut to it:
// start in 0..length, count (-1: to the end) in 0..length - start.
struct TextPart {
  int32_t start;
  int32_t count;
};
TextPart ClampPart(int32_t length, int32_t start, int32_t count);

}  // namespace vl
